#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>
#include <mutex>

#include "core/app/AppInfo.h"
#include "gui/GuiFixtures.h"
#include "gui/app/UpdateNoticeWindow.h"
#include "gui/app/VersionCheckController.h"
#include "support/LoopbackHttp.h"

namespace {

struct VersionCheckControllerTest : ::testing::Test
{
    // Destroyed in reverse order: the window first, then the server, then the state its handler reads.
    std::mutex fileMutex;
    std::string versionFile;
    bool online = true;
    testsupport::LoopbackHttp http;
    std::unique_ptr<testsupport::MainWindowFixture> f;

    void SetUp() override
    {
        http.server.Get("/ssq.txt", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(fileMutex);
            res.set_content(versionFile, "text/plain");
        });
        http.start();
        f = std::make_unique<testsupport::MainWindowFixture>(
            [this](common::Settings& s) { s.versionUrl = http.url(); });
    }

    void setFile(const QString& text)
    {
        std::lock_guard lock(fileMutex);
        versionFile = text.toStdString();
    }

    /// A check with short intervals, scheduled at once; waits for its first answer.
    gui::VersionCheckController* checkOnce()
    {
        gui::VersionCheckController::Options o;
        o.checkDelayMs = 10;
        o.offlineRetryMs = 1111;
        o.malformedRetryMs = 2222;
        o.dayRetryMs = 3333;
        o.noticeDelayMs = 20;
        o.httpTimeoutMs = 5000;
        o.connected = [this] { return online; };
        auto* check = new gui::VersionCheckController(*f->window, o);
        EXPECT_TRUE(check->updateTimer()->isActive());
        EXPECT_TRUE(QTest::qWaitFor([check] { return check->checksDone() == 1; }, 5000));
        return check;
    }
};

} // namespace

TEST_F(VersionCheckControllerTest, RetriesOrStopsByWhatTheFileSays)
{
    const QString running = app::runningVersion();
    struct Case
    {
        const char* name;
        QString file;
        bool online;
        int retryMs; ///< 0: no further check
        int requests;
    };
    const Case cases[] = {
        {"same version", QStringLiteral("ver=") + running + QStringLiteral("\r\nurl=http://dl.example.net/a.exe\r\n"),
         true, 0, 1},
        {"three lines", QStringLiteral("ver=9.5.0.1\r\nurl=http://dl.example.net/a.exe\r\nmore=1"), true, 2222, 1},
        {"url= alone", QStringLiteral("ver=9.5.0.1\r\nurl="), true, 3333, 1},
        {"offline", QStringLiteral("ver=9.5.0.1\r\nurl=http://dl.example.net/a.exe"), false, 1111, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setFile(c.file);
        online = c.online;
        const auto before = http.paths().size();
        auto* check = checkOnce();
        EXPECT_EQ(http.paths().size() - before, c.requests);
        EXPECT_EQ(check->updateTimer()->isActive(), c.retryMs != 0);
        if (c.retryMs) {
            EXPECT_EQ(check->updateTimer()->interval(), c.retryMs);
        }
        // Only the notice timer opens the notice.
        EXPECT_FALSE(check->noticeTimer()->isActive());
        EXPECT_EQ(check->noticeWindow(), nullptr);
        delete check;
    }
}

TEST_F(VersionCheckControllerTest, ANewVersionOpensTheNotice)
{
    setFile(QStringLiteral("ver=9.5.0.1\r\nurl=http://dl.example.net/yaolan-9.5.0.1.exe?a=1&b=2"));
    auto* check = checkOnce();
    EXPECT_FALSE(check->updateTimer()->isActive());
    EXPECT_TRUE(check->noticeTimer()->isActive());
    ASSERT_TRUE(QTest::qWaitFor([check] { return check->noticeWindow() != nullptr; }, 5000));
    QPointer<gui::UpdateNoticeWindow> notice = check->noticeWindow();
    EXPECT_FALSE(check->noticeTimer()->isActive());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(notice));
    // 300 wide, at least 268 high and as high as the text needs: its last line, the sender, shows whole.
    EXPECT_EQ(notice->width(), 300);
    EXPECT_GE(notice->height(), 268);
    const QRect screen = notice->screen()->geometry();
    EXPECT_EQ(notice->pos(), QPoint(screen.width() - 320, screen.height() - 310 - (notice->height() - 268)));
    {
        auto* text = notice->findChild<QTextBrowser*>(QStringLiteral("tBox"));
        ASSERT_NE(text, nullptr);
        EXPECT_LE(text->document()->size().height(), text->viewport()->height() + 1);
        EXPECT_EQ(text->verticalScrollBar()->maximum(), 0) << "nothing to scroll for";
    }
    EXPECT_EQ(notice->findChild<QLabel*>(QStringLiteral("m_title"))->text(), QStringLiteral("自动更新"));

    auto* box = notice->findChild<QTextBrowser*>(QStringLiteral("tBox"));
    ASSERT_NE(box, nullptr);
    const QString shown = box->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("您当前版本号为：") + app::runningVersion())) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("官方发布版本号为：9.5.0.1")));
    EXPECT_TRUE(shown.contains(QStringLiteral("     青屿软件开发工作室温馨提醒您本软件已发")));

    // Clicking the link opens the address through the window's opener.
    QTextCursor link = box->document()->find(QStringLiteral("单击这里立即下载使用新版本"));
    ASSERT_FALSE(link.isNull());
    link.setPosition(link.selectionStart() + 3);
    const QPoint at = box->cursorRect(link).center();
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(f->openedUrls.size(), 1);
    EXPECT_EQ(f->openedUrls[0], QUrl(QStringLiteral("http://dl.example.net/yaolan-9.5.0.1.exe?a=1&b=2")));

    QTest::mouseClick(notice->findChild<QWidget*>(QStringLiteral("CloseupWinButton")), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return notice.isNull(); }, 2000));
}

TEST_F(VersionCheckControllerTest, TheMainWindowTakesTheNoticeAlong)
{
    setFile(QStringLiteral("ver=9.5.0.1\r\nurl=http://dl.example.net/a.exe"));
    auto* check = checkOnce();
    ASSERT_TRUE(QTest::qWaitFor([check] { return check->noticeWindow() != nullptr; }, 5000));
    QPointer<gui::UpdateNoticeWindow> notice = check->noticeWindow();
    f->window.reset();
    EXPECT_TRUE(notice.isNull());
}

TEST(VersionCheckSchedule, TheWindowSchedulesTheCheckTenSecondsAfterCreation)
{
    testsupport::MainWindowFixture f;
    QTimer* timer = f.window->versionCheck()->updateTimer();
    EXPECT_EQ(timer->objectName(), QStringLiteral("UpdateTime"));
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 10000);
    timer->stop();
}
