#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <chrono>
#include <thread>

#include "CliRunner.h"
#include "core/common/OleDateTime.h"
#include "core/draws/DrawStore.h"
#include "support/AccessFixtures.h"
#include "support/DrawFixtures.h"
#include "support/LoopbackHttp.h"
#include "support/TestEnv.h"
#include "support/ResultCheck.h"

using testsupport::valueOf;

using namespace testsupport;

namespace {

const QString kToday = QStringLiteral("2026-08-21"); // the day after the history's newest draw

class DrawsUpdateCommandTest : public ::testing::Test
{
protected:
    QStringList args(const QString& productUrl, const QStringList& more = {}) const
    {
        return QStringList{QStringLiteral("--data-dir"),    root.paths.runDir,
                           QStringLiteral("--product-url"), productUrl,
                           QStringLiteral("--results-url"), http.url(),
                           QStringLiteral("draws"),         QStringLiteral("update"),
                           QStringLiteral("--today"),       kToday} +
               more;
    }

    QList<draws::DrawRecord> stored() const { return valueOf(draws::DrawStore(root.paths).allDraws()); }

    /// The stored draws are the first rows of the real history, in order.
    void expectPrefixOfRealHistory(const QList<draws::DrawRecord>& rows) const
    {
        const auto& real = realDraws();
        ASSERT_LE(rows.size(), real.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(real[i].qihao.toStdString());
            ASSERT_EQ(rows[i].qihao, real[i].qihao);
            ASSERT_EQ(rows[i].hong, real[i].hong);
            ASSERT_EQ(rows[i].lan, real[i].lan);
            ASSERT_EQ(common::fromOleDate(rows[i].riqi).date(), common::fromOleDate(real[i].riqi).date());
        }
    }

    TempDataRoot root;
    LoopbackHttp http;
};

TEST_F(DrawsUpdateCommandTest, AFirstRunBringsThePackageToTheNewestDraw)
{
    // The sample package ends with the 30th draw of 2003; every later draw is on the results site.
    http.serve("/ssqdata/ssq.zip", fileBytes(testDataDir() + QStringLiteral("/access/ssq-small.zip")).toStdString(),
               "application/zip");
    http.serveResultsPages(realDraws().mid(30));
    http.start();

    // Every draw is its own saved transaction: on a slow disk the 3,463 of them take minutes.
    const auto run = runCli(args(http.url()), {}, {}, 540000);
    ASSERT_EQ(run.exitCode, 0) << run.errText().toStdString();
    const QStringList lines = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2 + (realDraws().size() - 30) + 1);
    EXPECT_EQ(lines[0], QStringLiteral("正在下载数据包：") + http.url() + QStringLiteral("/ssqdata/ssq.zip"));
    EXPECT_EQ(lines[1], QStringLiteral("已导入数据包 30 条开奖记录，期号 2003001 至 2003030"));
    EXPECT_EQ(lines[2], QStringLiteral("2003031 2003-06-08 11 17 20 22 28 32|01"));
    EXPECT_EQ(lines.last(), QStringLiteral("已保存 3463 期新开奖，最新一期 2026096"));
    const auto rows = stored();
    EXPECT_EQ(rows.size(), realDraws().size());
    expectPrefixOfRealHistory(rows);
    EXPECT_FALSE(QFile::exists(root.paths.updateDir + QStringLiteral("ssq.zip")));

    // Nothing newer: a second run saves nothing and says so.
    const auto again = runCli(args(http.url()));
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(again.out), QStringLiteral("没有新的开奖，最新一期 2026096\n"));
}

TEST_F(DrawsUpdateCommandTest, FailuresExitOneWithTheReason)
{
    // No database and no product site: the built-in history is named as the way out.
    http.start();
    const auto noSite = runCli(args(QStringLiteral("http://127.0.0.1:9")));
    EXPECT_EQ(noSite.exitCode, 1);
    EXPECT_TRUE(noSite.errText().startsWith(QStringLiteral("数据包下载失败（http://127.0.0.1:9/ssqdata/ssq.zip）")))
        << noSite.errText().toStdString();
    EXPECT_TRUE(noSite.errText().contains(QStringLiteral("draws import --builtin")));
    EXPECT_FALSE(QFile::exists(root.drawDatabase()));

    // A results site that answers every address with the page of 2026050: the first new draw is kept,
    // the lie after it is refused.
    writeDrawDatabase(root.paths, realDraws().mid(0, realDraws().size() - 47)); // ends at 2026049
    const std::string page = resultsPageOf(realDraws()[realDraws().size() - 47]).toStdString();
    http.stop();
    LoopbackHttp liar;
    liar.server.Get(R"(/.*)",
                    [page](const httplib::Request&, httplib::Response& res) { res.set_content(page, "text/html"); });
    liar.start();
    QStringList a = args(QStringLiteral("http://127.0.0.1:9"));
    a[5] = liar.url();
    const auto lied = runCli(a);
    EXPECT_EQ(lied.exitCode, 1);
    EXPECT_EQ(QString::fromUtf8(lied.out),
              QStringLiteral("2026050 2026-05-05 06 09 25 27 28 30|03\n已保存 1 期新开奖，最新一期 2026050\n"));
    EXPECT_EQ(lied.errText(), QStringLiteral("第2026051期开奖页面写的是第2026050期，更新已停止\n"));
    EXPECT_EQ(stored().size(), realDraws().size() - 46);
}

TEST_F(DrawsUpdateCommandTest, KilledMidwayLeavesAPrefixThatTheNextRunCompletes)
{
    const auto& real = realDraws();
    writeDrawDatabase(root.paths, real.mid(0, real.size() - 200));
    // Each page answers after a short pause, so the kill lands between and during saves.
    auto pages = std::make_shared<std::map<std::string, std::string>>();
    for (const auto& d : real.mid(real.size() - 200))
        (*pages)[resultsPagePath(d.qihao).toStdString()] = resultsPageOf(d).toStdString();
    http.server.Get(R"(/shtml/ssq/\d+\.shtml)", [pages](const httplib::Request& req, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto found = pages->find(req.path);
        if (found == pages->end()) {
            res.status = 404;
            return;
        }
        res.set_content(found->second, "text/html");
    });
    http.start();

    QProcess process;
    process.start(QStringLiteral(YAOLAN_CLI_PATH), args(QStringLiteral("http://127.0.0.1:9")));
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored().size() >= real.size() - 150; }, 60000));
    process.kill(); // SIGKILL
    process.waitForFinished();
    const auto cut = stored();
    EXPECT_LT(cut.size(), real.size());
    expectPrefixOfRealHistory(cut);

    const auto resumed = runCli(args(QStringLiteral("http://127.0.0.1:9")));
    ASSERT_EQ(resumed.exitCode, 0) << resumed.errText().toStdString();
    const auto rows = stored();
    EXPECT_EQ(rows.size(), real.size());
    expectPrefixOfRealHistory(rows);
}

TEST_F(DrawsUpdateCommandTest, ImportBuiltinInstallsTheCarriedHistory)
{
    const auto run = runCli({QStringLiteral("--data-dir"), root.paths.runDir, QStringLiteral("draws"),
                             QStringLiteral("import"), QStringLiteral("--builtin")});
    ASSERT_EQ(run.exitCode, 0) << run.errText().toStdString();
    EXPECT_EQ(QString::fromUtf8(run.out), QStringLiteral("已导入 3493 条开奖记录，期号 2003001 至 2026096\n"));
    expectPrefixOfRealHistory(stored());
    EXPECT_EQ(stored().size(), realDraws().size());

    for (const QStringList& wrong : {QStringList{}, QStringList{QStringLiteral("--builtin"), QStringLiteral("x.csv")},
                                     QStringList{QStringLiteral("--builtin=yes")}}) {
        SCOPED_TRACE(wrong.join(u' ').toStdString());
        const auto refused = runCli(QStringList{QStringLiteral("--data-dir"), root.paths.runDir,
                                                QStringLiteral("draws"), QStringLiteral("import")} +
                                    wrong);
        EXPECT_EQ(refused.exitCode, 2);
    }
}

} // namespace
