#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/common/GbkText.h"
#include "core/common/OleDateTime.h"
#include "core/draws/DrawStore.h"
#include "core/draws/OnlineUpdate.h"
#include "core/draws/ResultsPage.h"
#include "support/DrawFixtures.h"
#include "support/LoopbackHttp.h"

namespace {

using testsupport::makeDraw;

/// A results page in GB2312 with the given date text (after "开奖日期") and the digits of the ball block.
std::string resultsPage(const QString& dateText, const QStringList& numbers)
{
    QString block = QStringLiteral("<div class=\"ball_box01\"><ul>");
    for (const auto& n : numbers)
        block += QStringLiteral("<li class=\"ball\">") + n + QStringLiteral("</li>");
    block += QStringLiteral("</ul></div>");
    const QString html = QStringLiteral("<html><body><p>开奖日期") + dateText
                         + QStringLiteral(" 兑奖截止日期：2011年3月4日</p>") + block + QStringLiteral("</body></html>");
    return common::encodeText(html, "GB2312").toStdString();
}

std::string resultsPage(const QString& dateText, const QString& numbers)
{
    return resultsPage(dateText, numbers.split(u' '));
}

struct OnlineUpdateTest : ::testing::Test
{
    testsupport::TempDataRoot root;
    testsupport::LoopbackHttp http;
    QStringList statusTexts;

    void storeNewest(const QString& issue, const QString& date)
    {
        testsupport::writeDrawDatabase(
            root.paths, {makeDraw(1, issue, date, QStringLiteral("01 02 03 04 05 06"), QStringLiteral("07"))});
    }

    draws::DrawRecord run(int currentYear, int timeoutMs = 5000)
    {
        http.start();
        draws::DrawStore store(root.paths);
        EXPECT_EQ(store.readLatest(), 0);
        draws::OnlineUpdate update(root.paths, http.url(), currentYear);
        update.setTimeoutMs(timeoutMs);
        update.setStatusSink([this](const QString& t) { statusTexts << t; });
        const auto last = update.run(store.latestDraw());
        stopReason = update.stopReason();
        return last;
    }

    QList<draws::DrawRecord> stored() const { return draws::DrawStore(root.paths).allDraws(); }

    QString stopReason;
};

} // namespace

TEST_F(OnlineUpdateTest, SavesMissingDrawsInIssueOrderUntilTheNextPageIsMissing)
{
    storeNewest(QStringLiteral("2010152"), QStringLiteral("2010-12-23"));
    http.serve("/shtml/ssq/10153.shtml", resultsPage(QStringLiteral("：2010年12月26日"), QStringLiteral("01 05 12 20 23 31 07")));
    http.serve("/shtml/ssq/10154.shtml", resultsPage(QStringLiteral("：2010年12月28日"), QStringLiteral("02 06 13 21 24 32 08")));

    const auto last = run(2010);

    EXPECT_EQ(http.paths(), (QStringList{QStringLiteral("/shtml/ssq/10153.shtml"), QStringLiteral("/shtml/ssq/10154.shtml"),
                                         QStringLiteral("/shtml/ssq/10155.shtml")}));
    for (const auto& agent : http.userAgents())
        EXPECT_EQ(agent, QString::fromLatin1(draws::RESULTS_USER_AGENT));
    EXPECT_EQ(statusTexts, (QStringList{QStringLiteral("第：2010153数据保存成功！"), QStringLiteral("第：2010154数据保存成功！")}));
    EXPECT_EQ(stopReason, QStringLiteral("http-404"));

    const auto rows = stored();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].qihao, QStringLiteral("2010153"));
    EXPECT_EQ(rows[1].hong, QStringLiteral("01 05 12 20 23 31"));
    EXPECT_EQ(rows[1].lan, QStringLiteral("07"));
    EXPECT_EQ(common::fromOleDate(rows[1].riqi), QDateTime(QDate(2010, 12, 26), QTime(20, 30, 1)));
    EXPECT_EQ(rows[2].qihao, QStringLiteral("2010154"));
    EXPECT_EQ(rows[2].hong, QStringLiteral("02 06 13 21 24 32"));
    EXPECT_EQ(last.qihao, QStringLiteral("2010154"));
    EXPECT_EQ(last.lan, QStringLiteral("08"));
    EXPECT_EQ(common::fromOleDate(last.riqi), QDateTime(QDate(2010, 12, 28), QTime(20, 30, 1)));
}

TEST_F(OnlineUpdateTest, EndsAtOnceWhenTheNextIssueHasNoPage)
{
    storeNewest(QStringLiteral("2010154"), QStringLiteral("2010-12-28"));
    const auto last = run(2010);
    EXPECT_EQ(http.paths(), QStringList{QStringLiteral("/shtml/ssq/10155.shtml")});
    EXPECT_TRUE(statusTexts.isEmpty());
    EXPECT_EQ(stored().size(), 1);
    EXPECT_EQ(last.qihao, QStringLiteral("2010154"));
}

TEST_F(OnlineUpdateTest, AnUnreadablePageEndsTheRunWithoutSaving)
{
    storeNewest(QStringLiteral("2010154"), QStringLiteral("2010-12-28"));
    // 15 digits: an extra number in the block.
    http.serve("/shtml/ssq/10155.shtml",
               resultsPage(QStringLiteral("：2010年12月30日"), QStringLiteral("01 05 12 20 23 31 07 1")));
    http.serve("/shtml/ssq/10156.shtml",
               resultsPage(QStringLiteral("：2011年1月4日"), QStringLiteral("01 05 12 20 23 31 07")));
    run(2010);
    EXPECT_EQ(stopReason, QStringLiteral("digit-count"));
    EXPECT_EQ(http.paths().size(), 1);
    EXPECT_EQ(stored().size(), 1);
}

TEST_F(OnlineUpdateTest, NewestDrawFromAnEarlierYearStartsAtTheCurrentYearsFirstIssue)
{
    storeNewest(QStringLiteral("2009153"), QStringLiteral("2009-12-31"));
    http.serve("/shtml/ssq/11001.shtml",
               resultsPage(QStringLiteral("：2011年1月4日"), QStringLiteral("01 05 12 20 23 31 07")));
    const auto last = run(2011);
    EXPECT_EQ(http.paths().value(0), QStringLiteral("/shtml/ssq/11001.shtml"));
    EXPECT_EQ(http.paths().value(1), QStringLiteral("/shtml/ssq/11002.shtml"));
    EXPECT_EQ(last.qihao, QStringLiteral("2011001"));
    EXPECT_EQ(common::fromOleDate(last.riqi), QDateTime(QDate(2011, 1, 4), QTime(20, 30, 1)));
}

TEST_F(OnlineUpdateTest, AFailedInsertIsReportedAndTheRunGoesOn)
{
    // 2010154 is stored already (out of order), so its insert fails on the unique issue.
    testsupport::writeDrawDatabase(
        root.paths, {makeDraw(1, QStringLiteral("2010154"), QStringLiteral("2010-12-28"), QStringLiteral("01 02 03 04 05 06"),
                              QStringLiteral("07")),
                     makeDraw(2, QStringLiteral("2010152"), QStringLiteral("2010-12-23"), QStringLiteral("01 02 03 04 05 06"),
                              QStringLiteral("07"))});
    http.serve("/shtml/ssq/10153.shtml", resultsPage(QStringLiteral("：2010年12月26日"), QStringLiteral("01 05 12 20 23 31 07")));
    http.serve("/shtml/ssq/10154.shtml", resultsPage(QStringLiteral("：2010年12月28日"), QStringLiteral("02 06 13 21 24 32 08")));
    const auto last = run(2010);
    ASSERT_EQ(statusTexts.size(), 2);
    EXPECT_EQ(statusTexts[0], QStringLiteral("第：2010153数据保存成功！"));
    EXPECT_TRUE(statusTexts[1].startsWith(QStringLiteral("第：2010154数据保存失败！"))) << statusTexts[1].toStdString();
    EXPECT_EQ(last.qihao, QStringLiteral("2010154"));
    EXPECT_EQ(http.paths().last(), QStringLiteral("/shtml/ssq/10155.shtml"));
}

TEST_F(OnlineUpdateTest, NoServerOrAHangingServerEndsTheRun)
{
    storeNewest(QStringLiteral("2010154"), QStringLiteral("2010-12-28"));
    http.server.Get("/shtml/ssq/10155.shtml", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        res.set_content("late", "text/html");
    });
    // The answer comes after the timeout: had the request waited, the late body would stop the run as
    // an unreadable page instead.
    run(2010, 300);
    EXPECT_EQ(stopReason, QStringLiteral("http-0"));

    // Nothing listening at all.
    http.stop();
    draws::OnlineUpdate update(root.paths, http.url(), 2010);
    update.run(draws::DrawStore(root.paths).allDraws().value(0));
    EXPECT_EQ(update.stopReason(), QStringLiteral("http-0"));
    EXPECT_EQ(stored().size(), 1);
}
