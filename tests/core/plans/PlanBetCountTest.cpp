#include <gtest/gtest.h>

#include <QDateTime>

#include "core/common/SqliteDb.h"
#include "core/plans/NextIssue.h"
#include "core/plans/PlanStore.h"
#include "core/plans/PlanTextForBox.h"
#include "support/DrawFixtures.h"
#include "support/ResultCheck.h"

using testsupport::codeOf;
using testsupport::isOk;
using testsupport::valueOf;

using namespace Qt::Literals::StringLiterals;
using plans::PlanRecord;
using plans::PlanStore;

namespace {

/// `bets` lines "01 02 03 04 05 06|07" with CR LF.
QByteArray betLines(int bets)
{
    QByteArray out;
    for (int i = 0; i < bets; ++i)
        out += "01 02 03 04 05 06|07\r\n";
    return out;
}

qint64 insert(PlanStore& store, const QByteArray& text)
{
    const PlanRecord plan{0, u"方案"_s, u"2014-3-7-9:5:0"_s, u"2014036"_s, 3, {}};
    EXPECT_TRUE(isOk(store.insertPlanStreamed(
        plan, text.size(), [&](const PlanStore::ChunkWriter& write) { return write(text.constData(), text.size()); })));
    return store.lastInsertId();
}

} // namespace

TEST(PlanBetCount, CountsTheBetLinesOfTextAndLargePlans)
{
    testsupport::TempDataRoot root;
    PlanStore store(root.paths, QDateTime(QDate(2014, 3, 7), QTime(9, 5)));
    // The BLOB form too, without writing 64 MB: anything above 1 KB is stored in place.
    store.setTextLimitBytes(1024);
    struct Case
    {
        const char* name;
        QByteArray text;
        qint64 bets;
    };
    const Case cases[] = {
        {"empty", {}, 0},
        {"a heading is no bet", "针对2014036期预测方案\r\n" + betLines(3), 3},
        {"last line without a line end", "01 02 03 04 05 06|07\r\n01 02 03 04 05 07|08", 2},
        {"LF only, blank lines", "\n01 02 03 04 05 06|07\n\n01 02 03 04 05 07|08\n", 2},
        {"stored as a BLOB", betLines(5000), 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id = insert(store, c.text);
        EXPECT_EQ(valueOf(store.planBetCount(QString::number(id))), c.bets);
    }
    EXPECT_EQ(codeOf(store.planBetCount(u"999"_s)), u"not-found");
}

TEST(PlanBetCount, IsStoredWithThePlanAndCountedOnceForOlderPlans)
{
    testsupport::TempDataRoot root;
    PlanStore store(root.paths, QDateTime(QDate(2014, 3, 7), QTime(9, 5)));
    store.setTextLimitBytes(1024);
    // Every way of saving stores the count: a plain insert, a streamed text, a streamed BLOB.
    ASSERT_TRUE(isOk(store.insertPlan(
        {0, u"方案"_s, u"2014-3-7-9:5:0"_s, u"2014036"_s, 3, QString::fromUtf8("标题\r\n" + betLines(4))})));
    const qint64 plain = store.lastInsertId();
    const qint64 text = insert(store, betLines(7));
    const qint64 blob = insert(store, betLines(2000));
    EXPECT_EQ(store.storedBetCount(plain), 4);
    EXPECT_EQ(store.storedBetCount(text), 7);
    EXPECT_EQ(store.storedBetCount(blob), 2000);

    common::SqliteDb other;
    ASSERT_TRUE(other.open(store.databaseFile()));
    // A plan saved by an older version has no count: counted once, then stored.
    ASSERT_TRUE(other.exec("INSERT INTO planTable (pname, ptime, pqhao, pfs, presult) VALUES "
                           "('旧', '2014-3-7-9:5:0', '2014036', 3, '01 02 03 04 05 06|07' || char(13, 10) || "
                           "'01 02 03 04 05 07|07')"));
    const qint64 older = other.lastInsertRowId();
    EXPECT_EQ(store.storedBetCount(older), std::nullopt);
    EXPECT_EQ(valueOf(store.countMissingBets()), 1);
    EXPECT_EQ(store.storedBetCount(older), 2);
    EXPECT_EQ(valueOf(store.countMissingBets()), 0);

    // A text changed behind the store's back is counted again; a change through it drops the count.
    ASSERT_TRUE(other.exec("UPDATE planTable SET presult = presult || char(13, 10) || '01 02 03 04 05 08|07' "
                           "WHERE id = (SELECT max(id) FROM planTable)"));
    EXPECT_EQ(store.storedBetCount(older), std::nullopt);
    EXPECT_EQ(valueOf(store.planBetCount(QString::number(older))), 3);
    auto changed = valueOf(store.planById(QString::number(text)));
    changed.presult = QString::fromUtf8(betLines(7)).replace(u"06|07"_s, u"06|08"_s); // same length
    ASSERT_TRUE(isOk(store.updatePlan(changed)));
    EXPECT_EQ(store.storedBetCount(text), std::nullopt);
    changed.presult = QString::fromUtf8(betLines(9));
    ASSERT_TRUE(isOk(store.updatePlan(changed)));
    EXPECT_EQ(valueOf(store.planBetCount(QString::number(text))), 9);

    // A deleted plan's count goes with it: a plan that takes its id later is counted afresh.
    ASSERT_TRUE(isOk(store.deletePlan(QString::number(older))));
    ASSERT_TRUE(other.exec("INSERT INTO planTable (pname, ptime, pqhao, pfs, presult) VALUES "
                           "('旧', '2014-3-7-9:5:0', '2014036', 3, '01 02 03 04 05 06|07')"));
    ASSERT_EQ(other.lastInsertRowId(), older);
    EXPECT_EQ(valueOf(store.planBetCount(QString::number(older))), 1);
}

TEST(PlanBetCount, ALargePlanInTheBoxSaysHowManyBetsItHolds)
{
    testsupport::TempDataRoot root;
    PlanStore store(root.paths, QDateTime(QDate(2014, 3, 7), QTime(9, 5)));
    const qint64 id = insert(store, betLines(1000));
    // Larger than the box takes: the first 10 whole lines (22 bytes each) and a note counting bets, not bytes.
    const auto box = valueOf(plans::planTextForBox(store, QString::number(id), 1024, 230));
    EXPECT_FALSE(box.complete);
    EXPECT_TRUE(box.text.endsWith(u"……（方案较大，共 1000 注，这里只显示开头的 10 注）"_s)) << box.text.toStdString();
    EXPECT_FALSE(box.text.contains(u"字节"_s));
}

TEST(NextIssue, DefaultPlanNameHoldsTheIssueAndTheTimeOfSaving)
{
    EXPECT_EQ(plans::defaultPlanName(u"2026097"_s, QDateTime(QDate(2026, 8, 21), QTime(9, 5, 59))),
              u"针对2026097期预测方案 8月21日 09:05"_s);
    EXPECT_EQ(plans::defaultPlanName(u"2027001"_s, QDateTime(QDate(2026, 12, 31), QTime(23, 59))),
              u"针对2027001期预测方案 12月31日 23:59"_s);
}
