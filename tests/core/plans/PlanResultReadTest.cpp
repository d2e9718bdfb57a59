#include <gtest/gtest.h>

#include <QDateTime>

#include "core/plans/PlanStore.h"
#include "support/DrawFixtures.h"

using namespace Qt::Literals::StringLiterals;
using plans::PlanRecord;
using plans::PlanStore;

namespace {

const QDateTime kNow(QDate(2014, 3, 25), QTime(21, 40, 3));

/// A bets text of `lines` different lines with CR LF, holding a Chinese note so that a cut could split a character.
QString betsText(int lines)
{
    QString text;
    for (int i = 0; i < lines; ++i)
        text += u"%1 05 12 20 23 31|07\r\n"_s.arg(i % 33 + 1, 2, 10, QLatin1Char('0'));
    return text + u"备注：一行说明\r\n"_s;
}

/// Everything readPlanResult hands over, piece by piece.
QByteArray readAll(PlanStore& store, const QString& id, qsizetype chunk, bool* ok = nullptr)
{
    QByteArray all;
    const bool read = store.readPlanResult(
        id,
        [&](const char* data, qsizetype size) {
            EXPECT_LE(size, chunk);
            all.append(data, size);
            return true;
        },
        chunk);
    if (ok)
        *ok = read;
    return all;
}

} // namespace

TEST(PlanStore, ReadsResultsPieceByPieceWhicheverWayTheyWereStored)
{
    testsupport::TempDataRoot root;
    PlanStore store(root.paths, kNow);
    const QString text = betsText(500);
    const QByteArray utf8 = text.toUtf8();

    PlanRecord plan{0, u"针对2014035期预测方案"_s, u"2014-3-25-21:40:3"_s, u"2014035"_s, 3, text};
    ASSERT_TRUE(store.insertPlan(plan)); // stored as TEXT
    const QString textId = QString::number(store.lastInsertId());
    ASSERT_TRUE(store.insertPlanStreamed(plan, utf8.size(), [&](const PlanStore::ChunkWriter& write) {
        return write(utf8.constData(), utf8.size());
    })); // stored as a BLOB
    const QString blobId = QString::number(store.lastInsertId());
    ASSERT_TRUE(store.insertPlan({0, u"空方案"_s, u"2014-3-25-21:40:3"_s, u"2014035"_s, 3, QString()}));
    const QString emptyId = QString::number(store.lastInsertId());

    for (const QString& id : {textId, blobId}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(store.planResultBytes(id), utf8.size());
        for (qsizetype chunk : {qsizetype(7), qsizetype(1024 * 1024)})
            EXPECT_EQ(readAll(store, id, chunk), utf8);
    }
    EXPECT_EQ(store.planResultBytes(emptyId), 0);
    bool ok = false;
    EXPECT_TRUE(readAll(store, emptyId, 16, &ok).isEmpty());
    EXPECT_TRUE(ok);

    EXPECT_EQ(store.planResultBytes(u"99"_s), -1);
    readAll(store, u"99"_s, 16, &ok);
    EXPECT_FALSE(ok);
    readAll(store, u"x"_s, 16, &ok);
    EXPECT_FALSE(ok);
}

TEST(PlanStore, ResultHeadKeepsWholeLinesOnly)
{
    testsupport::TempDataRoot root;
    PlanStore store(root.paths, kNow);
    const QString text = betsText(100);
    ASSERT_TRUE(store.insertPlan({0, u"p"_s, u"2014-3-25-21:40:3"_s, u"2014035"_s, 3, text}));
    const QString id = QString::number(store.lastInsertId());
    const qint64 total = text.toUtf8().size();

    const auto whole = store.planResultHead(id, total);
    EXPECT_TRUE(whole.complete);
    EXPECT_EQ(whole.text, text);
    EXPECT_EQ(whole.totalBytes, total);

    // 22 bytes a line: 100 bytes hold four whole lines.
    const auto head = store.planResultHead(id, 100);
    EXPECT_FALSE(head.complete);
    EXPECT_EQ(head.totalBytes, total);
    EXPECT_EQ(head.text, text.left(4 * 22));

    // A cut inside the Chinese note drops the note, never half a character.
    const auto beforeNote = store.planResultHead(id, total - 3);
    EXPECT_EQ(beforeNote.text, betsText(100).left(100 * 22));

    EXPECT_EQ(store.planResultHead(u"0"_s, 100).totalBytes, -1);
    EXPECT_TRUE(store.planResultHead(u"0"_s, 100).text.isEmpty());
}
