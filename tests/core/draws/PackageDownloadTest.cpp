/*
 * Runs PackageDownload against HTTP servers inside the test process and checks how a transfer ends
 * when the server is slow, oversized, malformed or redirecting. Each test sets up its routes,
 * starts the server and calls download(), which runs one transfer in a local event loop and
 * returns a Transfer. The assertions then read the order of events, the value sent with Finished
 * and the failure text. Server callbacks run on other threads, so the slow tests share an atomic
 * flag with them to end the sending early.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include "core/draws/PackageDownload.h"
#include "support/HeaderFlood.h"
#include "support/LoopbackHttp.h"

namespace {

using draws::PackageDownload;

struct Transfer
{
    // Holds event kinds in order of arrival, without Progress.
    QList<int> events;
    // Stays -1 if Finished never arrives, which sets a hang apart from a download that finished
    // with 0 bytes.
    qint64 finishedWith = -1;
    QString failure;
};

Transfer download(const QString& url, const QString& savePath, int deadlineBaseMs,
                  int maxDeadlineMs = PackageDownload::MAX_DEADLINE_MS)
{
    PackageDownload d(30000);
    d.setDeadlineBaseMs(deadlineBaseMs);
    d.setMaxDeadlineMs(maxDeadlineMs);
    Transfer t;
    QEventLoop loop;
    QObject::connect(&d, &PackageDownload::transferEvent, &loop, [&](int kind, qint64 value) {
        // The number of Progress events depends on how the data happens to be split, so recording
        // them would make an exact comparison of the list unstable.
        if (kind != PackageDownload::Progress)
            t.events << kind;
        if (kind == PackageDownload::Finished) {
            t.finishedWith = value;
            loop.quit();
        }
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit); // a hang fails below instead of blocking the run
    d.start(QUrl(url), savePath);
    loop.exec();
    // Must be read here, because the downloader is destroyed when this function returns.
    t.failure = d.failure();
    return t;
}

} // namespace

TEST(PackageDownload, ATricklingServerIsCutOffAtTheDeadline)
{
    testsupport::LoopbackHttp http;
    // The route handler lives in the server, which outlasts this local, so both share ownership.
    // It is atomic because the test thread sets it while a server thread reads it.
    auto closing = std::make_shared<std::atomic<bool>>(false);
    // 2,000 bytes announced, one sent every 50 ms: the idle timeout never fires, the whole would take
    // 100 s; the deadline is 300 ms plus what 2,000 bytes take at the minimum rate (61 ms).
    http.server.Get("/ssqdata/ssq.zip", [closing](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(2000, "application/zip", [closing](size_t, size_t, httplib::DataSink& sink) {
            for (int i = 0; i < 2000; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                // The flag is looked at after every 50 ms sleep, so the sender stops soon after
                // the test sets it instead of running through the remaining bytes.
                if (*closing || !sink.write("P", 1))
                    return false;
            }
            return true;
        });
    });
    http.serve("/whole.zip", std::string(5000, 'Z'), "application/zip");
    http.start();
    QTemporaryDir dir;

    const auto cut =
        download(http.url() + QStringLiteral("/ssqdata/ssq.zip"), dir.filePath(QStringLiteral("a.zip")), 300);
    *closing = true;
    // Finished comes last even after Failed, which is why download() can wait for Finished alone.
    EXPECT_EQ(cut.events, (QList<int>{PackageDownload::Started, PackageDownload::SizeKnown, PackageDownload::Failed,
                                      PackageDownload::Finished}));
    EXPECT_GE(cut.finishedWith, 0);
    // With about 361 ms at 50 ms a byte, only some seven bytes can arrive.
    EXPECT_LT(cut.finishedWith, 2000);
    EXPECT_TRUE(cut.failure.startsWith(QStringLiteral("下载超时"))) << cut.failure.toStdString();

    // A whole download at a normal pace is not affected by the same short base.
    const auto whole = download(http.url() + QStringLiteral("/whole.zip"), dir.filePath(QStringLiteral("b.zip")), 300);
    EXPECT_EQ(whole.finishedWith, 5000);
    EXPECT_TRUE(whole.events.contains(PackageDownload::Ended));
    EXPECT_TRUE(whole.failure.isEmpty());
}

TEST(PackageDownload, AHugeAnnouncedSizeDoesNotStretchTheDeadlinePastItsCap)
{
    testsupport::LoopbackHttp http;
    auto closing = std::make_shared<std::atomic<bool>>(false);
    // 400 MB announced, a byte every 50 ms: at the minimum rate the size alone would allow 3.5 hours.
    constexpr size_t announced = 400u * 1024 * 1024;
    http.server.Get("/ssqdata/ssq.zip", [closing](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(announced, "application/zip", [closing](size_t, size_t, httplib::DataSink& sink) {
            for (int i = 0; i < 2000; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (*closing || !sink.write("P", 1))
                    return false;
            }
            // At most 2,000 of the announced bytes are ever sent, so the body is reported as
            // incomplete.
            return false;
        });
    });
    http.start();
    QTemporaryDir dir;
    QElapsedTimer clock;
    clock.start();
    // The last argument caps the deadline at 600 ms, which overrides the hours that the announced
    // size would add to the 300 ms base.
    const auto cut =
        download(http.url() + QStringLiteral("/ssqdata/ssq.zip"), dir.filePath(QStringLiteral("a.zip")), 300, 600);
    *closing = true;
    EXPECT_TRUE(cut.failure.startsWith(QStringLiteral("下载超时"))) << cut.failure.toStdString();
    EXPECT_TRUE(cut.events.contains(PackageDownload::Failed));
    // Well above the 600 ms cap to allow for slow machines, yet below the 20 s bailout in
    // download(), so a hang still fails here.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(PackageDownload::MAX_DEADLINE_MS, 600000);
}

TEST(PackageDownload, AHeaderOverItsLimitsOrWithoutEndBringsNothing)
{
    testsupport::LoopbackHttp http;
    http.server.Get("/ssqdata/ssq.zip", [](const httplib::Request&, httplib::Response& res) {
        // 60 values of 2,048 bytes make 122,880 bytes: over the 64 KB limit while the count stays
        // under 100, so it is the size that is refused.
        for (int i = 0; i < 60; ++i)
            res.set_header("X-Pad-" + std::to_string(i), std::string(2048, 'p'));
        res.set_content(std::string(5000, 'Z'), "application/zip");
    });
    http.start();
    QTemporaryDir dir;
    const auto padded =
        download(http.url() + QStringLiteral("/ssqdata/ssq.zip"), dir.filePath(QStringLiteral("a.zip")), 5000);
    EXPECT_EQ(padded.failure, QStringLiteral("服务器的响应头超过上限（至多100项、64 KB）或无法读取"));
    EXPECT_EQ(padded.finishedWith, 0);
    EXPECT_TRUE(padded.events.contains(PackageDownload::Failed));

    // A header that never ends: the deadline ends it.
    testsupport::HeaderFlood flood(testsupport::HeaderFlood::Kind::ManyLines);
    // Without a port there is nothing to connect to, so the test stops here.
    ASSERT_NE(flood.port(), 0);
    const auto flooded =
        download(flood.url() + QStringLiteral("/ssqdata/ssq.zip"), dir.filePath(QStringLiteral("b.zip")), 300);
    EXPECT_TRUE(flooded.failure.startsWith(QStringLiteral("下载超时"))) << flooded.failure.toStdString();
    EXPECT_EQ(flooded.finishedWith, 0);
    // Shows that the server was really reached and sending, so the timeout was not just a failed
    // connection.
    EXPECT_GT(flood.bytesSent(), 0);
}

TEST(PackageDownload, RedirectsAreFollowedToOtherWebHostsAtMostThreeTimes)
{
    // The file is on another server (another origin); /hop/N redirects N more times before it.
    testsupport::LoopbackHttp files;
    files.serve("/files/ssq.zip", std::string(3000, 'Z'), "application/zip");
    files.start();
    testsupport::LoopbackHttp http;
    const std::string file = files.url().toStdString() + "/files/ssq.zip";
    http.server.Get(R"(/hop/(\d+))", [file](const httplib::Request& req, httplib::Response& res) {
        const int left = std::stoi(req.matches[1]);
        // /hop/3 leads to /hop/2, /hop/1 and then the file, three redirects in all; /hop/4 needs
        // one more. The hops stay on this server, and only the last one changes origin.
        res.set_redirect(left > 1 ? "/hop/" + std::to_string(left - 1) : file, 302);
    });
    http.server.Get("/ftp", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("ftp://127.0.0.1/ssq.zip", 302);
    });
    http.start();
    QTemporaryDir dir;
    // The long 30 s base keeps the deadline from being the reason that a case fails.
    const auto saved = [&](const char* path) {
        return download(http.url() + QString::fromLatin1(path), dir.filePath(QStringLiteral("p.zip")), 30000);
    };
    const auto three = saved("/hop/3");
    EXPECT_EQ(three.finishedWith, 3000) << three.failure.toStdString();
    EXPECT_TRUE(three.events.contains(PackageDownload::Ended));
    const auto four = saved("/hop/4");
    EXPECT_EQ(four.finishedWith, 0);
    EXPECT_TRUE(four.failure.startsWith(QStringLiteral("转向次数过多"))) << four.failure.toStdString();
    const auto ftp = saved("/ftp");
    EXPECT_EQ(ftp.finishedWith, 0);
    // The refused target must appear in the failure text.
    EXPECT_TRUE(ftp.failure.contains(QStringLiteral("ftp://127.0.0.1/ssq.zip"))) << ftp.failure.toStdString();
}
