#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "core/common/GbkText.h"
#include "core/common/OleDateTime.h"
#include "core/draws/DrawStore.h"
#include "core/draws/OnlineUpdate.h"
#include "core/draws/ResultsPage.h"
#include "support/DrawFixtures.h"
#include "support/LoopbackHttp.h"
#include "support/ResultCheck.h"

using testsupport::isOk;
using testsupport::valueOf;

namespace {

using testsupport::makeDraw;

/// A results page in GB2312 for `issue` with the given date text (after "开奖日期") and the digits of the
/// ball block.
std::string resultsPage(const QString& issue, const QString& dateText, const QStringList& numbers)
{
    QString block = QStringLiteral("<div class=\"ball_box01\"><ul>");
    for (const auto& n : numbers)
        block += QStringLiteral("<li class=\"ball\">") + n + QStringLiteral("</li>");
    block += QStringLiteral("</ul></div>");
    const QString html = QStringLiteral("<html><body><h1>双色球第") + issue + QStringLiteral("期</h1><p>开奖日期") +
                         dateText + QStringLiteral(" 兑奖截止日期：2011年3月4日</p>") + block +
                         QStringLiteral("</body></html>");
    return common::encodeText(html, "GB2312").toStdString();
}

std::string resultsPage(const QString& issue, const QString& dateText, const QString& numbers)
{
    return resultsPage(issue, dateText, numbers.split(u' '));
}

struct OnlineUpdateTest : ::testing::Test
{
    testsupport::TempDataRoot root;
    testsupport::LoopbackHttp http;
    QStringList statusTexts;
    QList<common::Error> saveErrors;

    void storeNewest(const QString& issue, const QString& date)
    {
        testsupport::writeDrawDatabase(
            root.paths, {makeDraw(1, issue, date, QStringLiteral("01 02 03 04 05 06"), QStringLiteral("07"))});
    }

    draws::DrawRecord run(const QDate& today,
                          common::HttpLimits limits = {5000, 5000, common::RESULTS_PAGE_LIMIT_BYTES})
    {
        http.start();
        draws::DrawStore store(root.paths);
        EXPECT_TRUE(isOk(store.readLatest()));
        draws::OnlineUpdate update(root.paths, http.url(), today);
        update.setLimits(limits);
        update.setStatusSink([this](const QString& t) { statusTexts << t; });
        update.setSaveFailedSink([this](const common::Error& e) { saveErrors << e; });
        update.setFetchSink([this](const QString& issue) { fetched << issue; });
        const auto last = update.run(store.latestDraw());
        stopReason = update.stopReason();
        end = update.end();
        message = update.message();
        return last;
    }

    QList<draws::DrawRecord> stored() const { return valueOf(draws::DrawStore(root.paths).allDraws()); }

    QString stopReason;
    draws::OnlineUpdate::End end = draws::OnlineUpdate::End::Cancelled;
    QString message;
    QStringList fetched;
};

/// Stored draws compared with the real history: same issues, dates and numbers, in the same order.
void expectRealHistory(const QList<draws::DrawRecord>& rows, qsizetype count)
{
    const auto& real = testsupport::realDraws();
    ASSERT_EQ(rows.size(), count);
    for (qsizetype i = 0; i < count; ++i) {
        SCOPED_TRACE(real[i].qihao.toStdString());
        ASSERT_EQ(rows[i].qihao, real[i].qihao);
        ASSERT_EQ(common::fromOleDate(rows[i].riqi), common::fromOleDate(real[i].riqi));
        ASSERT_EQ(rows[i].hong, real[i].hong);
        ASSERT_EQ(rows[i].lan, real[i].lan);
    }
}

qsizetype indexOfIssue(const QString& issue)
{
    const auto& real = testsupport::realDraws();
    for (qsizetype i = 0; i < real.size(); ++i)
        if (real[i].qihao == issue)
            return i;
    return -1;
}

} // namespace

TEST_F(OnlineUpdateTest, SavesMissingDrawsInIssueOrderUntilTheNextPageIsMissing)
{
    storeNewest(QStringLiteral("2010152"), QStringLiteral("2010-12-23"));
    http.serve("/shtml/ssq/10153.shtml", resultsPage(QStringLiteral("2010153"), QStringLiteral("：2010年12月26日"),
                                                     QStringLiteral("01 05 12 20 23 31 07")));
    http.serve("/shtml/ssq/10154.shtml", resultsPage(QStringLiteral("2010154"), QStringLiteral("：2010年12月28日"),
                                                     QStringLiteral("02 06 13 21 24 32 08")));

    const auto last = run(QDate(2010, 12, 31));

    EXPECT_EQ(http.paths(),
              (QStringList{QStringLiteral("/shtml/ssq/10153.shtml"), QStringLiteral("/shtml/ssq/10154.shtml"),
                           QStringLiteral("/shtml/ssq/10155.shtml")}));
    for (const auto& agent : http.userAgents())
        EXPECT_EQ(agent, QString::fromLatin1(draws::RESULTS_USER_AGENT));
    EXPECT_EQ(statusTexts,
              (QStringList{QStringLiteral("第：2010153数据保存成功！"), QStringLiteral("第：2010154数据保存成功！")}));
    EXPECT_EQ(stopReason, QStringLiteral("no-page"));
    EXPECT_EQ(end, draws::OnlineUpdate::End::UpToDate);
    EXPECT_TRUE(message.isEmpty());
    EXPECT_EQ(fetched, (QStringList{QStringLiteral("2010153"), QStringLiteral("2010154"), QStringLiteral("2010155")}));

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
    const auto last = run(QDate(2010, 12, 31));
    EXPECT_EQ(http.paths(), QStringList{QStringLiteral("/shtml/ssq/10155.shtml")});
    EXPECT_TRUE(statusTexts.isEmpty());
    EXPECT_EQ(stored().size(), 1);
    EXPECT_EQ(last.qihao, QStringLiteral("2010154"));
}

TEST_F(OnlineUpdateTest, AnUnreadablePageEndsTheRunWithoutSaving)
{
    storeNewest(QStringLiteral("2010154"), QStringLiteral("2010-12-28"));
    // 15 digits: an extra number in the block.
    http.serve("/shtml/ssq/10155.shtml", resultsPage(QStringLiteral("2010155"), QStringLiteral("：2010年12月30日"),
                                                     QStringLiteral("01 05 12 20 23 31 07 1")));
    http.serve("/shtml/ssq/10156.shtml", resultsPage(QStringLiteral("2010156"), QStringLiteral("：2011年1月4日"),
                                                     QStringLiteral("01 05 12 20 23 31 07")));
    run(QDate(2010, 12, 31));
    EXPECT_EQ(stopReason, QStringLiteral("digit-count"));
    EXPECT_EQ(end, draws::OnlineUpdate::End::Refused);
    EXPECT_TRUE(message.startsWith(QStringLiteral("第2010155期开奖页面无法读取"))) << message.toStdString();
    EXPECT_EQ(http.paths().size(), 1);
    EXPECT_EQ(stored().size(), 1);
}

TEST_F(OnlineUpdateTest, AChangeOfYearLosesNoDraw)
{
    // The history ends at 2025100; 2025101..2025151 and 2026001..2026096 are on the site.
    const auto& real = testsupport::realDraws();
    const qsizetype kept = indexOfIssue(QStringLiteral("2025100")) + 1;
    const qsizetype firstOf2026 = indexOfIssue(QStringLiteral("2026001"));
    ASSERT_GT(kept, 0);
    testsupport::writeDrawDatabase(root.paths, real.mid(0, kept));
    http.serveResultsPages(real.mid(kept));

    const auto last = run(QDate(2026, 8, 21));

    EXPECT_EQ(end, draws::OnlineUpdate::End::UpToDate) << message.toStdString();
    expectRealHistory(stored(), real.size());
    EXPECT_EQ(last.qihao, QStringLiteral("2026096"));
    // 2025152 does not exist, so 2025 is complete; 2026097 does not exist yet, which ends the update.
    const QStringList paths = http.paths();
    const qsizetype yearEnd = paths.indexOf(QStringLiteral("/shtml/ssq/25152.shtml"));
    ASSERT_GE(yearEnd, 0);
    EXPECT_EQ(paths.value(yearEnd + 1), QStringLiteral("/shtml/ssq/26001.shtml"));
    EXPECT_EQ(paths.last(), QStringLiteral("/shtml/ssq/26097.shtml"));
    EXPECT_EQ(statusTexts.size(), real.size() - kept);
    EXPECT_EQ(firstOf2026 - kept, 51);
}

TEST_F(OnlineUpdateTest, AHistoryEndingInTheFirstYearIsBroughtToTheNewestDraw)
{
    // The 30 draws of the sample package, and a site whose newest draw is the last of 2004. (The whole
    // way to 2026 is the command line's test: every draw is one saved transaction, which takes time.)
    const auto& real = testsupport::realDraws();
    const qsizetype newest = indexOfIssue(QStringLiteral("2005001"));
    testsupport::writeDrawDatabase(root.paths, real.mid(0, 30));
    http.serveResultsPages(real.mid(30, newest - 30));
    const auto last = run(QDate(2005, 1, 1));
    EXPECT_EQ(end, draws::OnlineUpdate::End::UpToDate) << message.toStdString();
    expectRealHistory(stored(), newest);
    EXPECT_EQ(last.qihao, real[newest - 1].qihao);
    // One missing page closes 2003, one 2004, and the missing 2005001 ends the run.
    EXPECT_EQ(http.paths().size(), newest - 30 + 3);
    EXPECT_EQ(fetched.last(), QStringLiteral("2005001"));
}

TEST_F(OnlineUpdateTest, ASiteThatCannotBeTrustedAddsNothing)
{
    const auto& real = testsupport::realDraws();
    const qsizetype kept = indexOfIssue(QStringLiteral("2026060")) + 1;
    testsupport::writeDrawDatabase(root.paths, real.mid(0, kept));
    // Every address answers with the same real page, that of 2026050.
    const std::string onePage = testsupport::resultsPageOf(real[indexOfIssue(QStringLiteral("2026050"))]).toStdString();
    http.server.Get(R"(/.*)", [onePage](const httplib::Request&, httplib::Response& res) {
        res.set_content(onePage, "text/html");
    });
    run(QDate(2026, 8, 21));
    EXPECT_EQ(end, draws::OnlineUpdate::End::Refused);
    EXPECT_EQ(stopReason, QStringLiteral("issue-mismatch"));
    EXPECT_EQ(message, QStringLiteral("第2026061期开奖页面写的是第2026050期，更新已停止"));
    EXPECT_EQ(http.paths().size(), 1);
    EXPECT_EQ(stored().size(), kept);
}

TEST_F(OnlineUpdateTest, RequestsAreBoundedInTimeAndSize)
{
    storeNewest(QStringLiteral("2010154"), QStringLiteral("2010-12-28"));
    auto closing = std::make_shared<std::atomic<bool>>(false);
    // One byte every 100 ms never trips the idle timeout; only the deadline ends the request.
    http.server.Get("/shtml/ssq/10155.shtml", [closing](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/html", [closing](size_t, httplib::DataSink& sink) {
            for (int i = 0; i < 600 && !*closing; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (!sink.write("x", 1))
                    return false;
            }
            sink.done();
            return true;
        });
    });
    std::string huge(common::RESULTS_PAGE_LIMIT_BYTES + 1, ' ');
    http.serve("/shtml/ssq/10156.shtml", huge);
    run(QDate(2010, 12, 31), {5000, 800, common::RESULTS_PAGE_LIMIT_BYTES});
    *closing = true;
    EXPECT_EQ(stopReason, QStringLiteral("deadline"));
    EXPECT_EQ(end, draws::OnlineUpdate::End::Unreachable);

    storeNewest(QStringLiteral("2010155"), QStringLiteral("2010-12-30"));
    draws::OnlineUpdate update(root.paths, http.url(), QDate(2010, 12, 31));
    update.run(valueOf(draws::DrawStore(root.paths).allDraws()).value(0));
    EXPECT_EQ(update.stopReason(), QStringLiteral("too-large"));
    EXPECT_EQ(update.end(), draws::OnlineUpdate::End::Refused);
    EXPECT_EQ(stored().size(), 1);
}

TEST_F(OnlineUpdateTest, AFailedInsertIsReportedAndTheRunGoesOn)
{
    // 2010154 is stored already (out of order), so its insert fails on the unique issue.
    testsupport::writeDrawDatabase(root.paths, {makeDraw(1, QStringLiteral("2010154"), QStringLiteral("2010-12-28"),
                                                         QStringLiteral("01 02 03 04 05 06"), QStringLiteral("07")),
                                                makeDraw(2, QStringLiteral("2010152"), QStringLiteral("2010-12-23"),
                                                         QStringLiteral("01 02 03 04 05 06"), QStringLiteral("07"))});
    http.serve("/shtml/ssq/10153.shtml", resultsPage(QStringLiteral("2010153"), QStringLiteral("：2010年12月26日"),
                                                     QStringLiteral("01 05 12 20 23 31 07")));
    http.serve("/shtml/ssq/10154.shtml", resultsPage(QStringLiteral("2010154"), QStringLiteral("：2010年12月28日"),
                                                     QStringLiteral("02 06 13 21 24 32 08")));
    const auto last = run(QDate(2010, 12, 31));
    ASSERT_EQ(statusTexts.size(), 2);
    EXPECT_EQ(statusTexts[0], QStringLiteral("第：2010153数据保存成功！"));
    EXPECT_TRUE(statusTexts[1].startsWith(QStringLiteral("第：2010154数据保存失败！"))) << statusTexts[1].toStdString();
    // The reason reaches the save-failure sink once, for the failed insert only.
    ASSERT_EQ(saveErrors.size(), 1);
    EXPECT_EQ(saveErrors[0].code, u"sqlite");
    EXPECT_TRUE(saveErrors[0].message.contains(QStringLiteral("UNIQUE constraint failed")))
        << saveErrors[0].message.toStdString();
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
    run(QDate(2010, 12, 31), {300, 5000, common::RESULTS_PAGE_LIMIT_BYTES});
    EXPECT_EQ(stopReason, QStringLiteral("unreachable"));
    EXPECT_EQ(end, draws::OnlineUpdate::End::Unreachable);

    // Nothing listening at all.
    http.stop();
    draws::OnlineUpdate update(root.paths, http.url(), QDate(2010, 12, 31));
    update.run(valueOf(draws::DrawStore(root.paths).allDraws()).value(0));
    EXPECT_EQ(update.stopReason(), QStringLiteral("unreachable"));
    EXPECT_EQ(update.end(), draws::OnlineUpdate::End::Unreachable);
    EXPECT_TRUE(update.message().startsWith(QStringLiteral("无法连接开奖网站"))) << update.message().toStdString();
    EXPECT_EQ(stored().size(), 1);
}
