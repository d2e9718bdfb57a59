/*
 * Sets up a main window over its own data folder, settings and clock for GUI tests, and times its
 * closing and destruction.
 */
#include "gui/GuiFixtures.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace testsupport {

MainWindowFixture::MainWindowFixture(const std::function<void(common::Settings&)>& adjust,
                                     std::function<QDateTime()> clock, int planBusyTimeoutMs)
{
    common::Settings settings;
    settings.dataRoot = root.dir.path();
    settings.productUrl = QStringLiteral("http://127.0.0.1:9/");
    // Runs after the defaults are set, so a test can override the data root or the URL.
    if (adjust)
        adjust(settings);
    // The lock is taken now because info is moved into the context below and is null afterwards.
    auto info = std::make_unique<app::AppInfo>(root.paths);
    info->acquireInstanceLock();
    if (!clock)
        clock = [] { return fixedNow(); };
    context = std::make_unique<gui::AppContext>(settings, std::move(info), std::move(clock), planBusyTimeoutMs);
    window = std::make_unique<gui::MainWindow>(*context);
    window->setUrlOpener([this](const QUrl& url) { openedUrls << url; });
}

MainWindowFixture::~MainWindowFixture()
{
    // The window was built on a reference to the context, so it must go first.
    window.reset();
    context.reset();
}

// Leaves f.window null, which the fixture's destructor tolerates; the context lives on until then.
qint64 closeAndDestroyMs(MainWindowFixture& f)
{
    f.prompter.answers.push_back(true);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(f.window->close());
    f.window.reset();
    return clock.elapsed();
}

} // namespace testsupport
