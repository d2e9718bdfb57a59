#include <gtest/gtest.h>

#include <QDateTime>

#include "core/plans/PlanStore.h"
#include "support/DrawFixtures.h"

using namespace Qt::Literals::StringLiterals;
using plans::PlanRecord;
using plans::PlanStore;

namespace {

PlanRecord planFor(const QString& issue)
{
    PlanRecord p;
    p.pname = u"针对"_s + issue + u"期预测方案"_s;
    p.ptime = u"2014-3-7-9:5:0"_s;
    p.pqhao = issue;
    p.pfs = 3;
    return p;
}

/// Streams `text` in pieces of `chunk` bytes.
auto streamOf(const QByteArray& text, qsizetype chunk)
{
    return [text, chunk](const PlanStore::ChunkWriter& write) {
        for (qsizetype pos = 0; pos < text.size(); pos += chunk) {
            if (!write(text.constData() + pos, std::min(chunk, text.size() - pos)))
                return false;
        }
        return true;
    };
}

} // namespace

TEST(PlanStore, StreamedResultReadsBackAsText)
{
    testsupport::TempDataRoot root;
    PlanStore store(root.paths, QDateTime(QDate(2014, 3, 7), QTime(9, 5)));

    const QByteArray small = u"01 02 03 04 05 06|07\r\n它's 08|09\r\n"_s.toUtf8();
    ASSERT_TRUE(store.insertPlanStreamed(planFor(u"2014036"_s), small.size(), streamOf(small, 7)));
    const QString id = QString::number(store.lastInsertId());
    EXPECT_EQ(store.planResult(id), QString::fromUtf8(small));
    const PlanRecord back = store.planById(id);
    EXPECT_EQ(back.pname, u"针对2014036期预测方案"_s);
    EXPECT_EQ(back.ptime, u"2014-3-7-9:5:0"_s);
    EXPECT_EQ(back.presult, QString::fromUtf8(small));

    QByteArray big;
    for (int i = 0; i < 250000; ++i)
        big += QByteArray::number(100000 + i) + " 02 03 04 05 06|07\r\n";
    ASSERT_GT(big.size(), 5 * 1024 * 1024);
    ASSERT_TRUE(store.insertPlanStreamed(planFor(u"2014037"_s), big.size(), streamOf(big, 256 * 1024)));
    EXPECT_EQ(store.planResult(QString::number(store.lastInsertId())).toUtf8(), big);
    EXPECT_EQ(store.planRows().size(), 2);
}

TEST(PlanStore, StreamedInsertIsAllOrNothing)
{
    testsupport::TempDataRoot root;
    PlanStore store(root.paths, QDateTime(QDate(2014, 3, 7), QTime(9, 5)));
    const QByteArray text = "01 02 03 04 05 06|07\r\n";
    EXPECT_FALSE(store.insertPlanStreamed(planFor(u"1"_s), text.size() + 1, streamOf(text, 4)));  // too short
    EXPECT_FALSE(store.insertPlanStreamed(planFor(u"2"_s), text.size() - 1, streamOf(text, 4)));  // too long
    EXPECT_FALSE(store.insertPlanStreamed(planFor(u"3"_s), text.size(), [](const auto&) { return false; }));
    EXPECT_TRUE(store.planRows().isEmpty());
    EXPECT_TRUE(store.insertPlanStreamed(planFor(u"4"_s), 0, streamOf({}, 4)));
    EXPECT_EQ(store.planResult(QString::number(store.lastInsertId())), QString());
    EXPECT_EQ(store.planRows().size(), 1);
}
