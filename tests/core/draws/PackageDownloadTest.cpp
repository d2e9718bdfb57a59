#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include "core/draws/PackageDownload.h"
#include "support/LoopbackHttp.h"

namespace {

using draws::PackageDownload;

struct Transfer
{
    QList<int> events;
    qint64 finishedWith = -1;
    QString failure;
};

Transfer download(const QString& url, const QString& savePath, int deadlineBaseMs)
{
    PackageDownload d(30000);
    d.setDeadlineBaseMs(deadlineBaseMs);
    Transfer t;
    QEventLoop loop;
    QObject::connect(&d, &PackageDownload::transferEvent, &loop, [&](int kind, qint64 value) {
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
    t.failure = d.failure();
    return t;
}

} // namespace

TEST(PackageDownload, ATricklingServerIsCutOffAtTheDeadline)
{
    testsupport::LoopbackHttp http;
    auto closing = std::make_shared<std::atomic<bool>>(false);
    // 2,000 bytes announced, one sent every 50 ms: the idle timeout never fires, the whole would take
    // 100 s; the deadline is 300 ms plus what 2,000 bytes take at the minimum rate (61 ms).
    http.server.Get("/ssqdata/ssq.zip", [closing](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(2000, "application/zip", [closing](size_t, size_t, httplib::DataSink& sink) {
            for (int i = 0; i < 2000; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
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
    EXPECT_EQ(cut.events, (QList<int>{PackageDownload::Started, PackageDownload::SizeKnown, PackageDownload::Failed,
                                      PackageDownload::Finished}));
    EXPECT_GE(cut.finishedWith, 0);
    EXPECT_LT(cut.finishedWith, 2000);
    EXPECT_TRUE(cut.failure.startsWith(QStringLiteral("下载超时"))) << cut.failure.toStdString();

    // A whole download at a normal pace is not affected by the same short base.
    const auto whole = download(http.url() + QStringLiteral("/whole.zip"), dir.filePath(QStringLiteral("b.zip")), 300);
    EXPECT_EQ(whole.finishedWith, 5000);
    EXPECT_TRUE(whole.events.contains(PackageDownload::Ended));
    EXPECT_TRUE(whole.failure.isEmpty());
}
