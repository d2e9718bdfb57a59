#include <gtest/gtest.h>

#include <QFile>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "core/common/GbkText.h"
#include "core/draws/DrawStore.h"
#include "gui/GuiFixtures.h"
#include "gui/app/BalloonTip.h"
#include "gui/draws/StartupChain.h"
#include "support/LoopbackHttp.h"
#include "support/TestEnv.h"

namespace {

using testsupport::makeDraw;

const QString kZipPath = QStringLiteral("/ssqdata/ssq.zip");
const QString kNoNetwork =
    QStringLiteral("您未连接网络,数据不能更新,没有最新的数据系统将不能进行本次预测,请您连接互联网...");
const QString kRetryText = QStringLiteral(
    "因远程服务不可用,或您未连接网络,数据未能下载成功;稍候5秒后系统将继续尝试下载,或单击退出按钮退出本系统...");
const QString kQuestion =
    QStringLiteral("数据下载更新失败,是否重新下载数据?选是将立即进行重新下载更新,否将退出本次运行;");
const QString kReadyTip = QStringLiteral("亲!系统已为您准备好了!现在就单击这里进行预测吧!");

std::string readFile(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll().toStdString();
}

std::string resultsPage(const QString& date, const QString& numbers)
{
    QString html = QStringLiteral("<p>开奖日期：") + date + QStringLiteral(" 兑奖截止日期：略</p><div class=\"ball_box01\">");
    for (const auto& n : numbers.split(u' '))
        html += QStringLiteral("<li>") + n + QStringLiteral("</li>");
    html += QStringLiteral("</div>");
    return common::encodeText(html, "GB2312").toStdString();
}

struct StartupChainTest : ::testing::Test
{
    testsupport::LoopbackHttp http;
    std::unique_ptr<testsupport::MainWindowFixture> f;
    gui::StartupChain* chain = nullptr;
    bool online = true;
    int installs = 0;

    /// Starts the server and builds the window and a chain with short intervals.
    void make(int networkPollMs = 20)
    {
        http.start();
        f = std::make_unique<testsupport::MainWindowFixture>([this](common::Settings& s) {
            s.productUrl = http.url();
            s.resultsUrl = http.url() + QStringLiteral("/");
        });
        gui::StartupChain::Options o;
        o.networkPollMs = networkPollMs;
        o.downloadRetryMs = 60;
        o.replaceDelayMs = 20;
        o.freshnessDelayMs = 20;
        o.freshnessAfterInstallMs = 30;
        o.readyDelayMs = 20;
        o.httpTimeoutMs = 5000;
        o.connected = [this] { return online; };
        chain = new gui::StartupChain(*f->window, o);
    }

    QString status() const { return f->context->statusTitle().text(); }
    QTimer* timer(const char16_t* name) const { return chain->timer(QString::fromUtf16(name)); }
    bool featuresEnabled() const { return f->find<QWidget>(QStringLiteral("s_zyycButton"))->isEnabled(); }
    int zipRequests() const { return static_cast<int>(http.paths().count(kZipPath)); }
};

} // namespace

TEST_F(StartupChainTest, WaitsForAConnectionThenDownloadsAndInstallsThePackage)
{
    const std::string package = readFile(testsupport::testDataDir() + QStringLiteral("/access/ssq-small.zip"));
    http.serve(kZipPath.toStdString(), package, "application/zip");
    make();
    online = false;
    chain->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == kNoNetwork; }, 5000));
    QSignalSpy polls(timer(u"检测网络时钟"), &QTimer::timeout);
    ASSERT_TRUE(polls.wait(5000)) << "it goes on polling";
    EXPECT_TRUE(timer(u"检测网络时钟")->isActive());
    EXPECT_EQ(zipRequests(), 0);

    online = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return chain->balloon()->isVisible(); }, 5000));
    EXPECT_EQ(chain->balloon()->text(),
              QStringLiteral("软件初次启动时将自动更新开奖数据，根据您的网络状况可能需要几十秒钟或者更多时间不等！请稍候..."));
    EXPECT_EQ(chain->balloon()->duration(), 10000);
    auto* label = f->find<QWidget>(QStringLiteral("tsLable"));
    EXPECT_EQ(chain->balloon()->pos(), f->window->mapToGlobal(label->pos() + QPoint(10, 0)));

    // Installed, then judged: the package's draws are years old, so the online update runs (the site has
    // no page) and readiness follows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return featuresEnabled(); }, 15000)) << status().toStdString();
    EXPECT_EQ(status(), QStringLiteral("您的数据已更新到最新,请单击【周易预测】进行预测吧!"));
    EXPECT_EQ(draws::DrawStore(f->root.paths).allDraws().size(), 30);
    EXPECT_FALSE(QFile::exists(chain->packageFile()));
    EXPECT_EQ(zipRequests(), 1);
    const QString firstPage = QStringLiteral("/shtml/ssq/") + QString::number(testsupport::fixedNow().date().year()).right(2) + QStringLiteral("001.shtml");
    EXPECT_TRUE(http.paths().contains(firstPage)) << http.paths().join(u' ').toStdString();
    auto* bar = f->find<QProgressBar>(QStringLiteral("进度条1"));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), (static_cast<int>(package.size()) + 512) / 1024);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(chain->balloon()->text(), kReadyTip);
    EXPECT_EQ(chain->balloon()->duration(), 3000);
}

TEST_F(StartupChainTest, AnEmptyDownloadIsRetriedAfterTheRetryDelay)
{
    http.serve(kZipPath.toStdString(), "", "application/zip");
    make();
    chain->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == kRetryText; }, 5000));
    EXPECT_TRUE(timer(u"检测网络时钟")->isActive());
    EXPECT_EQ(timer(u"检测网络时钟")->interval(), 60);
    EXPECT_FALSE(timer(u"数据替换时钟")->isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return zipRequests() >= 2; }, 5000));
    EXPECT_FALSE(featuresEnabled());
}

TEST_F(StartupChainTest, AShortDownloadFailsWithoutRetrying)
{
    http.server.Get(kZipPath.toStdString(), [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(10000, "application/zip", [](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset > 0)
                return false; // the connection drops after the first 4000 of 10000 bytes
            const std::string part(4000, 'P');
            sink.write(part.data(), part.size());
            return true;
        });
    });
    make();
    chain->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == QStringLiteral("数据更新失败,请稍候重新更新..."); }, 5000));
    QTest::qWait(150);
    EXPECT_EQ(status(), QStringLiteral("数据更新失败,请稍候重新更新..."));
    EXPECT_FALSE(timer(u"检测网络时钟")->isActive());
    EXPECT_FALSE(timer(u"数据替换时钟")->isActive());
    EXPECT_EQ(zipRequests(), 1);
    EXPECT_FALSE(f->find<QProgressBar>(QStringLiteral("进度条1"))->isVisible());
    EXPECT_EQ(f->find<QProgressBar>(QStringLiteral("进度条1"))->maximum(), 10);
}

TEST_F(StartupChainTest, ABadArchiveAsksYesStartsOverNoCloses)
{
    http.serve(kZipPath.toStdString(), std::string(3000, 'x'), "application/zip");
    make(300);
    f->window->show();
    f->window->startupChain()->timer(QStringLiteral("检测网络时钟"))->stop(); // only the test's chain runs
    f->prompter.answers = {true, false};
    chain->start();

    ASSERT_TRUE(QTest::qWaitFor([&] { return f->prompter.asked.size() == 1; }, 5000));
    EXPECT_EQ(f->prompter.asked[0], kQuestion);
    EXPECT_EQ(status(), QStringLiteral("数据下载更新失败,正根据用户需要重新下载..."));
    EXPECT_TRUE(timer(u"检测网络时钟")->isActive());
    EXPECT_EQ(timer(u"检测网络时钟")->interval(), 300);
    EXPECT_FALSE(QFile::exists(chain->packageFile()));
    EXPECT_TRUE(f->window->isVisible());

    ASSERT_TRUE(QTest::qWaitFor([&] { return f->prompter.asked.size() == 2; }, 5000));
    EXPECT_EQ(zipRequests(), 2);
    EXPECT_FALSE(QFile::exists(chain->packageFile()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->window->isVisible(); }, 2000));
    EXPECT_EQ(f->prompter.asked.size(), 2); // no close question
    EXPECT_FALSE(QFile::exists(f->root.drawDatabase()));
}

TEST_F(StartupChainTest, ACurrentDatabaseIsReadyWithoutFetching)
{
    make();
    const QString today = testsupport::fixedNow().date().toString(Qt::ISODate);
    testsupport::writeDrawDatabase(
        f->root.paths, {makeDraw(1, QStringLiteral("2010001"), today, QStringLiteral("01 02 03 04 05 06"), QStringLiteral("07"))});
    chain->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return featuresEnabled(); }, 5000));
    EXPECT_EQ(status(), QStringLiteral("您的数据为最新数据,无需更新,请单击【周易预测】进行预测吧!"));
    EXPECT_TRUE(http.paths().isEmpty());
    for (const char* name : {"s_sjButton", "s_lsfaButton", "s_mndjButton"})
        EXPECT_TRUE(f->find<QWidget>(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_TRUE(chain->balloon()->isVisible());
    EXPECT_EQ(chain->balloon()->text(), kReadyTip);
    auto* predict = f->find<QWidget>(QStringLiteral("s_zyycButton"));
    EXPECT_EQ(chain->balloon()->pos(), f->window->mapToGlobal(predict->pos() + QPoint(20, 0)));
    EXPECT_FALSE(timer(u"gxtime")->isActive());
}

TEST_F(StartupChainTest, AStaleDatabaseGetsTheMissingDraws)
{
    const int year = testsupport::fixedNow().date().year();
    const auto pagePath = [year](int n) {
        return QStringLiteral("/shtml/ssq/%1%2.shtml").arg(year % 100, 2, 10, QChar(u'0')).arg(n, 3, 10, QChar(u'0')).toStdString();
    };
    const QString date = QStringLiteral("%1年1月2日").arg(year);
    http.serve(pagePath(1), resultsPage(date, QStringLiteral("01 05 12 20 23 31 07")));
    http.serve(pagePath(2), resultsPage(date, QStringLiteral("02 06 13 21 24 32 08")));
    make();
    testsupport::writeDrawDatabase(f->root.paths, {makeDraw(1, QString::number(year - 1) + QStringLiteral("150"),
                                                            QStringLiteral("%1-12-28").arg(year - 1),
                                                            QStringLiteral("01 02 03 04 05 06"), QStringLiteral("07"))});
    chain->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return featuresEnabled(); }, 10000));
    EXPECT_EQ(status(), QStringLiteral("您的数据已更新到最新,请单击【周易预测】进行预测吧!"));
    const auto rows = draws::DrawStore(f->root.paths).allDraws();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].qihao, QString::number(year) + QStringLiteral("002"));
    EXPECT_EQ(f->context->lastKnownDraw().qihao, QString::number(year) + QStringLiteral("002"));
    EXPECT_FALSE(chain->isUpdating());
}

TEST(StartupWiring, FirstShowStartsTheNetworkCheck)
{
    testsupport::MainWindowFixture f;
    QTimer* check = f.window->startupChain()->timer(QStringLiteral("检测网络时钟"));
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->isActive());
    f.window->show();
    EXPECT_TRUE(check->isActive());
    EXPECT_EQ(check->interval(), 1000);
    check->stop();
}
