#include <gtest/gtest.h>

#include <QDateTime>

#include "core/plans/PlanStore.h"
#include "support/DrawFixtures.h"
#include "support/ResultCheck.h"

using namespace Qt::Literals::StringLiterals;
using plans::PlanRecord;
using plans::PlanStore;
using testsupport::codeOf;
using testsupport::isOk;
using testsupport::valueOf;

namespace {

const QDateTime kReadNow(QDate(2014, 3, 25), QTime(21, 40, 3));

/// A bets text of `lines` different lines with CR LF, holding a Chinese note so that a cut could split a character.
QString betsText(int lines)
{
    QString text;
    for (int i = 0; i < lines; ++i)
        text += u"%1 05 12 20 23 31|07\r\n"_s.arg(i % 33 + 1, 2, 10, QLatin1Char('0'));
    return text + u"备注：一行说明\r\n"_s;
}

/// Everything readPlanResult hands over, piece by piece; `code` gets its error code ("ok" when it succeeded).
QByteArray readAll(PlanStore& store, const QString& id, qsizetype chunk, QString* code = nullptr)
{
    QByteArray all;
    const auto read = store.readPlanResult(
        id,
        [&](const char* data, qsizetype size) {
            EXPECT_LE(size, chunk);
            all.append(data, size);
            return true;
        },
        chunk);
    if (code)
        *code = codeOf(read);
    return all;
}

} // namespace

TEST(PlanStore, ReadsResultsPieceByPieceWhicheverWayTheyWereStored)
{
    testsupport::TempDataRoot root;
    PlanStore store(root.paths, kReadNow);
    const QString text = betsText(500);
    const QByteArray utf8 = text.toUtf8();

    PlanRecord plan{0, u"针对2014035期预测方案"_s, u"2014-3-25-21:40:3"_s, u"2014035"_s, 3, text};
    ASSERT_TRUE(isOk(store.insertPlan(plan))); // stored as TEXT
    const QString textId = QString::number(store.lastInsertId());
    ASSERT_TRUE(isOk(store.insertPlanStreamed(plan, utf8.size(), [&](const PlanStore::ChunkWriter& write) {
        return write(utf8.constData(), utf8.size());
    }))); // stored as a BLOB
    const QString blobId = QString::number(store.lastInsertId());
    ASSERT_TRUE(isOk(store.insertPlan({0, u"空方案"_s, u"2014-3-25-21:40:3"_s, u"2014035"_s, 3, QString()})));
    const QString emptyId = QString::number(store.lastInsertId());

    for (const QString& id : {textId, blobId}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(valueOf(store.planResultBytes(id)), utf8.size());
        for (qsizetype chunk : {qsizetype(7), qsizetype(1024 * 1024)})
            EXPECT_EQ(readAll(store, id, chunk), utf8);
        // A reader that stops is told so, on either form.
        const auto stopped = store.readPlanResult(
            id, [](const char*, qsizetype) { return false; }, 7);
        EXPECT_EQ(codeOf(stopped), u"cancelled");
    }
    EXPECT_EQ(valueOf(store.planResultBytes(emptyId)), 0);
    QString code;
    EXPECT_TRUE(readAll(store, emptyId, 16, &code).isEmpty());
    EXPECT_EQ(code, u"ok");

    EXPECT_EQ(codeOf(store.planResultBytes(u"99"_s)), u"not-found");
    readAll(store, u"99"_s, 16, &code);
    EXPECT_EQ(code, u"not-found");
    readAll(store, u"x"_s, 16, &code);
    EXPECT_EQ(code, u"not-found");
}

TEST(PlanStore, ResultHeadKeepsWholeLinesOnly)
{
    testsupport::TempDataRoot root;
    PlanStore store(root.paths, kReadNow);
    const QString text = betsText(100);
    ASSERT_TRUE(isOk(store.insertPlan({0, u"p"_s, u"2014-3-25-21:40:3"_s, u"2014035"_s, 3, text})));
    const QString id = QString::number(store.lastInsertId());
    const qint64 total = text.toUtf8().size();

    const auto whole = valueOf(store.planResultHead(id, total));
    EXPECT_TRUE(whole.complete);
    EXPECT_EQ(whole.text, text);
    EXPECT_EQ(whole.totalBytes, total);

    // 22 bytes a line: 100 bytes hold four whole lines.
    const auto head = valueOf(store.planResultHead(id, 100));
    EXPECT_FALSE(head.complete);
    EXPECT_EQ(head.totalBytes, total);
    EXPECT_EQ(head.text, text.left(4 * 22));

    // A cut inside the Chinese note drops the note, never half a character.
    const auto beforeNote = valueOf(store.planResultHead(id, total - 3));
    EXPECT_EQ(beforeNote.text, betsText(100).left(100 * 22));

    EXPECT_EQ(codeOf(store.planResultHead(u"0"_s, 100)), u"not-found");
}
