#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "core/app/Connectivity.h"
#include "core/app/VersionCheck.h"
#include "core/common/OleDateTime.h"
#include "support/LoopbackHttp.h"

namespace {

using Kind = app::VersionDecision::Kind;

} // namespace

TEST(VersionCheck, JudgesTheVersionFile)
{
    const QString running = QStringLiteral("9.5.0.0");
    struct Case
    {
        const char* name;
        bool connected;
        QByteArray file;
        Kind kind;
        int retryMs;
    };
    const Case cases[] = {
        {"same version", true, "ver=9.5.0.0\r\nurl=http://dl.example.net/yl.exe", Kind::UpToDate, 0},
        {"same version, trailing line break", true, "ver=9.5.0.0\r\nurl=http://dl.example.net/yl.exe\r\n",
         Kind::UpToDate, 0},
        {"newer version", true, "ver=9.5.0.1\r\nurl=http://dl.example.net/yl.exe", Kind::Notice, 0},
        {"older version counts as new", true, "ver=9.4.0.0\r\nurl=http://dl.example.net/yl.exe", Kind::Notice, 0},
        {"offline", false, "ver=9.5.0.1\r\nurl=http://dl.example.net/yl.exe", Kind::RetryOffline, 60000},
        {"three lines", true, "ver=9.5.0.1\r\nurl=http://dl.example.net/yl.exe\r\nnote=x", Kind::RetryMalformed,
         300000},
        {"empty line between", true, "ver=9.5.0.1\r\n\r\nurl=http://dl.example.net/yl.exe", Kind::RetryMalformed,
         300000},
        {"two trailing line breaks", true, "ver=9.5.0.1\r\nurl=http://x/\r\n\r\n", Kind::RetryMalformed, 300000},
        {"LF only is one line", true, "ver=9.5.0.1\nurl=http://x/", Kind::RetryMalformed, 300000},
        {"no address", true, "ver=9.5.0.1\r\nurl=", Kind::RetryTomorrow, 86400000},
        {"file address", true, "ver=9.5.0.1\r\nurl=file:///etc/passwd", Kind::RetryTomorrow, 86400000},
        {"script address", true, "ver=9.5.0.1\r\nurl=javascript:alert(1)", Kind::RetryTomorrow, 86400000},
        {"address leaving the link's attribute", true, "ver=9.5.0.1\r\nurl=http://x/\" onclick=\"y",
         Kind::RetryTomorrow, 86400000},
        {"address without a host", true, "ver=9.5.0.1\r\nurl=http:///yl.exe", Kind::RetryTomorrow, 86400000},
        {"https address", true, "ver=9.5.0.1\r\nurl=https://dl.example.net/yl.exe", Kind::Notice, 0},
        {"no url key", true, "ver=9.5.0.1\r\naddress=http://x/", Kind::RetryTomorrow, 86400000},
        {"failed fetch", true, "", Kind::RetryTomorrow, 86400000},
        {"keys are case-sensitive", true, "VER=9.5.0.1\r\nURL=http://x/", Kind::RetryTomorrow, 86400000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto d = app::decideVersion(c.connected, c.file, running);
        EXPECT_EQ(d.kind, c.kind);
        EXPECT_EQ(d.retryMs(), c.retryMs);
    }

    const auto notice = app::decideVersion(true, "ver=9.5.0.1\r\nurl=http://dl.example.net/yl.exe\r\n", running);
    EXPECT_EQ(notice.notice.runningVersion, running);
    EXPECT_EQ(notice.notice.publishedVersion, QStringLiteral("9.5.0.1"));
    EXPECT_EQ(notice.notice.downloadAddress, QStringLiteral("http://dl.example.net/yl.exe"));
    // Every "ver=" goes, wherever it stands; an empty running version differs from any published one.
    EXPECT_EQ(app::decideVersion(true, "ver=9.5ver=.0.0\r\nurl=u", running).kind, Kind::UpToDate);
    EXPECT_EQ(app::decideVersion(true, "ver=\r\nurl=u", QString()).kind, Kind::UpToDate);
}

TEST(VersionCheck, NoticeTextFillsThePlaceholdersInOrder)
{
    const QString text = app::noticeText(QStringLiteral("9.5.0.0"), QStringLiteral("{3}"), QStringLiteral("http://a/"));
    EXPECT_TRUE(text.contains(QStringLiteral("您当前版本号为：9.5.0.0\r\n")));
    // {2} is filled before {3}, so a published version reading "{3}" becomes the address too.
    EXPECT_TRUE(text.contains(QStringLiteral("官方发布版本号为：http://a/\r\n")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("<a href=\"http://a/\" target=\"_blank\">单击这里立即下载使用新版本</a>")));
    EXPECT_TRUE(text.startsWith(QStringLiteral(" <b>亲爱的爻澜 曜衡版用户\r\n\r\n     您好!</b>")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n\r\n                   青屿软件开发工作室-客服部宣")));
    EXPECT_FALSE(text.contains(u'{'));
}

TEST(VersionCheck, TheShownVersionIsPrintableAndShort)
{
    struct Case
    {
        const char* name;
        QString published;
        QString shown;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("9.6.0.0"), QStringLiteral("9.6.0.0")},
        {"control characters", QStringLiteral("9.6\x1b[31m\a\x00.0"), QStringLiteral("9.6[31m.0")},
        {"a right-to-left override and a zero-width joiner", QStringLiteral("9.6\u202e0.0\u200d"),
         QStringLiteral("9.60.0")},
        {"Chinese stays", QStringLiteral("10.0 正式版"), QStringLiteral("10.0 正式版")},
        {"long", QString(100, u'9'), QString(32, u'9')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::shownVersion(c.published), c.shown);
    }
    // What the notice shows is that text, with markup as text.
    const auto notice = app::decideVersion(true, QByteArray("ver=<b>9.6\x07</b>\r\nurl=http://dl.example.net/yl.exe"),
                                           QStringLiteral("9.5.0.0"));
    EXPECT_EQ(notice.notice.publishedVersion, QStringLiteral("<b>9.6</b>"));
    EXPECT_TRUE(app::noticeText(QStringLiteral("9.5.0.0"), notice.notice.publishedVersion, QStringLiteral("http://a/"))
                    .contains(QStringLiteral("官方发布版本号为：&lt;b&gt;9.6&lt;/b&gt;\r\n")));
}

TEST(VersionCheck, DueAfterSevenDays)
{
    const QDateTime now(QDate(2014, 3, 10), QTime(12, 0));
    EXPECT_TRUE(app::versionCheckDue(common::zeroDateTime(), now));
    EXPECT_TRUE(app::versionCheckDue(now.addDays(-7).addSecs(-1), now));
    EXPECT_FALSE(app::versionCheckDue(now.addDays(-7), now));
    EXPECT_FALSE(app::versionCheckDue(now.addDays(-1), now));
}

TEST(VersionCheck, FetchesTheVersionFileFromTheServer)
{
    testsupport::LoopbackHttp http;
    http.serve("/ssq.txt", "ver=9.6.0.0\r\nurl=http://dl.example.net/new.exe\r\n", "text/plain");
    http.start();
    const auto d = app::runVersionCheck(true, http.url() + QStringLiteral("/"), QStringLiteral("9.5.0.0"), 5000);
    EXPECT_EQ(http.paths(), QStringList{QStringLiteral("/ssq.txt")});
    ASSERT_EQ(d.kind, Kind::Notice);
    EXPECT_EQ(d.notice.publishedVersion, QStringLiteral("9.6.0.0"));

    // A server without the file: read as empty, retried tomorrow.
    const auto missing =
        app::runVersionCheck(true, http.url() + QStringLiteral("/other"), QStringLiteral("9.5.0.0"), 5000);
    EXPECT_EQ(missing.kind, Kind::RetryTomorrow);
    // Offline: nothing is asked.
    EXPECT_EQ(app::runVersionCheck(false, http.url(), QStringLiteral("9.5.0.0"), 5000).kind, Kind::RetryOffline);
    EXPECT_EQ(http.paths().size(), 2);
}

TEST(VersionCheck, AnOversizedOrTricklingVersionFileIsAFailedFetch)
{
    testsupport::LoopbackHttp http;
    // A well-formed file whose version alone is 10 MB.
    http.serve("/big/ssq.txt",
               "ver=" + std::string(10 * 1024 * 1024, '9') + "\r\nurl=http://dl.example.net/new.exe\r\n", "text/plain");
    auto closing = std::make_shared<std::atomic<bool>>(false);
    http.server.Get("/slow/ssq.txt", [closing](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [closing](size_t, httplib::DataSink& sink) {
            for (const char c : std::string("ver=9.6.0.0\r\nurl=http://dl.example.net/new.exe\r\n")) {
                for (int i = 0; i < 3 && !*closing; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (*closing || !sink.write(&c, 1))
                    return false;
            }
            sink.done();
            return true;
        });
    });
    http.start();
    EXPECT_EQ(app::runVersionCheck(true, http.url() + QStringLiteral("/big"), QStringLiteral("9.5.0.0"), 5000).kind,
              Kind::RetryTomorrow);
    // 300 ms a byte never idles for the timeout, but the whole file would take 15 s.
    EXPECT_EQ(app::runVersionCheck(true, http.url() + QStringLiteral("/slow"), QStringLiteral("9.5.0.0"), 1000).kind,
              Kind::RetryTomorrow);
    *closing = true;
}

TEST(Connectivity, ARouteOutOfTheMachineCountsAsANetwork)
{
    const QByteArray header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    const QByteArray v6LinkLocal =
        "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 00000000000000000000000000000000 "
        "00000100 00000002 00000000 00000001     eth0\n";
    const QByteArray v6Loopback =
        "00000000000000000000000000000001 80 00000000000000000000000000000000 00 00000000000000000000000000000000 "
        "00000000 00000002 00000000 80200001       lo\n";
    const QByteArray v6Default =
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fd000000000000000000000000000001 "
        "00000400 00000002 00000000 00000003     eth0\n";
    struct Case
    {
        const char* name;
        QByteArray ipv4;
        QByteArray ipv6;
        bool connected;
    };
    const Case cases[] = {
        {"nothing at all", header, {}, false},
        {"loopback and link-local only", header + "lo\t0000007F\t00000000\t0001\t0\t0\t0\t000000FF\t0\t0\t0\n",
         v6LinkLocal + v6Loopback, false},
        {"a default route appears", header + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", {}, true},
        {"a route that is down", header + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", {}, false},
        {"a local network", header + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", {}, true},
        {"IPv6 only", header, v6LinkLocal + v6Default, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::routingTableHasRoute(c.ipv4, c.ipv6), c.connected);
    }
}
