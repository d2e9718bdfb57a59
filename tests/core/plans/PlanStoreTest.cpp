#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

#include "core/common/OleDateTime.h"
#include "core/common/SqliteDb.h"
#include "core/plans/PlanStore.h"
#include "support/DrawFixtures.h"

using plans::PlanRecord;
using plans::PlanStore;
using testsupport::TempDataRoot;

namespace {

const QDateTime kNow(QDate(2014, 3, 25), QTime(21, 40, 3));

PlanRecord plan(const QString& issue, const QString& bets)
{
    PlanRecord r;
    r.pqhao = issue;
    r.pname = QStringLiteral("针对") + issue + QStringLiteral("期预测方案");
    r.ptime = plans::formatStoreTime(kNow);
    r.pfs = 3;
    r.presult = bets;
    return r;
}

QStringList sysRows(const QString& file)
{
    common::SqliteDb db;
    db.open(file);
    auto q = db.prepare("SELECT updatetime, opentime FROM sysTable");
    QStringList rows;
    while (q.next())
        rows << q.columnText(0) + u'|' + q.columnText(1);
    return rows;
}

QByteArray fileHash(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

TEST(PlanStore, FreshFolderGetsBothTablesAndOneSystemRow)
{
    TempDataRoot root;
    {
        PlanStore store(root.paths, kNow);
        EXPECT_TRUE(store.isOpen());
        EXPECT_EQ(store.updateTime(), common::zeroDateTime());
    }
    const QString file = root.paths.planDir + QStringLiteral("plan.db");
    EXPECT_EQ(sysRows(file), QStringList{QStringLiteral("2014-3-17-21:40:3|2014-3-25-21:40:3")});

    common::SqliteDb db;
    db.open(file);
    auto q = db.prepare("SELECT sql FROM sqlite_master WHERE name = 'planTable'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.columnText(0),
              QStringLiteral("CREATE TABLE planTable (id INTEGER PRIMARY KEY, pname TEXT(40), ptime TEXT, "
                             "pqhao TEXT(7), pfs INTEGER, presult TEXT)"));
    db.close();

    // Opening the existing file again creates nothing and adds no row; updateTime stays the zero date-time.
    PlanStore again(root.paths, kNow.addDays(30));
    EXPECT_EQ(sysRows(file).size(), 1);
    EXPECT_EQ(again.updateTime(), common::zeroDateTime());
}

TEST(PlanStore, InsertsListsDeletesAndClears)
{
    TempDataRoot root;
    PlanStore store(root.paths, kNow);
    EXPECT_TRUE(store.deleteAllPlans()); // on an empty table
    for (const char* issue : {"2014035", "2014036", "2014037"})
        ASSERT_TRUE(store.insertPlan(plan(QString::fromLatin1(issue), QStringLiteral("01 02 03 04 05 06|07\r\n"))));

    auto rows = store.planRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].id, 3);
    EXPECT_EQ(rows[2].id, 1);
    EXPECT_EQ(rows[0].comboText(), QStringLiteral("针对2014037期预测方案|2014-3-25-21:40:3|2014037期"));

    const PlanRecord first = store.planById(QStringLiteral("1"));
    EXPECT_EQ(first.pqhao, QStringLiteral("2014035"));
    EXPECT_EQ(first.pfs, 3);
    EXPECT_EQ(store.planResult(QStringLiteral("1")), QStringLiteral("01 02 03 04 05 06|07\r\n"));
    EXPECT_EQ(store.planResult(QStringLiteral("0")), QString());
    EXPECT_EQ(store.planById(QStringLiteral("9")), PlanRecord{});
    EXPECT_EQ(store.planResult(QStringLiteral("1 OR 1=1")), QString());

    PlanRecord changed = first;
    changed.presult = QStringLiteral("changed");
    changed.ptime = QStringLiteral("2014-03-07 09:05:00");
    EXPECT_TRUE(store.updatePlan(changed));
    EXPECT_EQ(store.planById(QStringLiteral("1")).ptime, QStringLiteral("2014-3-7-9:5:0"));

    EXPECT_TRUE(store.deletePlan(QStringLiteral("2")));
    rows = store.planRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].id, 3);
    EXPECT_EQ(rows[1].id, 1);

    EXPECT_TRUE(store.deleteAllPlans());
    EXPECT_TRUE(store.planRows().isEmpty());
    EXPECT_EQ(store.planResult(QStringLiteral("3")), QString());
}

TEST(PlanStore, HostileAndHugeTextsRoundTripUnchanged)
{
    TempDataRoot root;
    PlanStore store(root.paths, kNow);
    QString huge;
    huge.reserve(1100000);
    while (huge.size() < 1048576)
        huge += QStringLiteral("01 02 03 04 05 06|07\r\n");
    const QString hostile[] = {
        QStringLiteral("it's a 'quoted' text\\ with \\' backslashes"),
        QStringLiteral("'); DROP TABLE planTable; --"),
        QStringLiteral("中文，全角：；“引号”"),
        huge,
    };
    for (const auto& text : hostile) {
        PlanRecord r = plan(QStringLiteral("2014'01"), text);
        r.pname = text.left(200);
        ASSERT_TRUE(store.insertPlan(r));
        const QString id = QString::number(store.lastInsertId());
        EXPECT_EQ(store.planResult(id), text);
        EXPECT_EQ(store.planById(id).pname, text.left(200));
    }
    EXPECT_EQ(store.planRows().size(), 4);
}

TEST(PlanStore, ForeignOrLockedFileFailsWithoutLosingAnything)
{
    TempDataRoot root;
    const QString file = root.paths.planDir + QStringLiteral("plan.db");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    const QByteArray before = fileHash(file);
    {
        PlanStore store(root.paths, kNow);
        EXPECT_FALSE(store.insertPlan(plan(QStringLiteral("2014035"), QStringLiteral("x"))));
        EXPECT_FALSE(store.deleteAllPlans());
        EXPECT_TRUE(store.planRows().isEmpty());
        EXPECT_EQ(store.planResult(QStringLiteral("1")), QString());
    }
    EXPECT_EQ(fileHash(file), before);

    // A locked database: the write waits for the busy timeout, then rolls back and answers false.
    QFile::remove(file);
    PlanStore store(root.paths, kNow, 200);
    ASSERT_TRUE(store.insertPlan(plan(QStringLiteral("2014035"), QStringLiteral("kept"))));
    common::SqliteDb other;
    ASSERT_TRUE(other.open(file));
    ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE"));
    EXPECT_FALSE(store.insertPlan(plan(QStringLiteral("2014036"), QStringLiteral("lost"))));
    EXPECT_FALSE(store.deletePlan(QStringLiteral("1")));
    other.exec("ROLLBACK");
    other.close();
    const auto rows = store.planRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(store.planResult(QString::number(rows[0].id)), QStringLiteral("kept"));
    EXPECT_TRUE(store.insertPlan(plan(QStringLiteral("2014036"), QStringLiteral("now"))));
}

TEST(PlanStore, UnwritableFolderGivesFalseAndEmptyAnswers)
{
    app::AppPaths paths;
    paths.planDir = QStringLiteral("/proc/no-such-folder/");
    PlanStore store(paths, kNow);
    EXPECT_FALSE(store.isOpen());
    EXPECT_FALSE(store.insertPlan(plan(QStringLiteral("2014035"), QStringLiteral("x"))));
    EXPECT_FALSE(store.setUpdateTime(kNow));
    EXPECT_TRUE(store.planRows().isEmpty());
    EXPECT_EQ(store.planById(QStringLiteral("1")), PlanRecord{});
}
