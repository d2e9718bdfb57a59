#pragma once

#include <QDateTime>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

#include "gui/app/AppContext.h"
#include "gui/app/MainWindow.h"
#include "gui/app/Prompter.h"
#include "support/DrawFixtures.h"

namespace testsupport {

/// A prompter with answers given in advance; it records every question and message.
class ScriptedPrompter : public gui::Prompter
{
public:
    ScriptedPrompter() { gui::Prompter::install(this); }
    ~ScriptedPrompter() override { gui::Prompter::install(nullptr); }

    std::deque<bool> answers; ///< for askYesNo, in order; an empty queue answers No
    QStringList asked;        ///< texts of questions
    QStringList captions;     ///< captions of questions and messages
    QStringList messages;     ///< texts of plain messages

    bool askYesNo(QWidget*, const QString& caption, const QString& text) override
    {
        asked << text;
        captions << caption;
        if (answers.empty())
            return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void inform(QWidget*, const QString& caption, const QString& text) override
    {
        captions << caption;
        messages << text;
    }
};

/// The moment the GUI tests run at, whatever the real date: the day after the newest draw of the test
/// history, 09:00 local time.
inline QDateTime fixedNow()
{
    return QDateTime(QDate(2026, 8, 21), QTime(9, 0));
}

/// A main window on a temporary data root, with the instance lock held, a scripted prompter and the clock
/// standing at fixedNow().
struct MainWindowFixture
{
    /// `adjust` may change the settings before the window is made (endpoints of a loopback server); `clock`
    /// replaces fixedNow().
    explicit MainWindowFixture(const std::function<void(common::Settings&)>& adjust = {},
                               std::function<QDateTime()> clock = {},
                               int planBusyTimeoutMs = plans::PlanStore::BUSY_TIMEOUT_MS);
    ~MainWindowFixture();

    TempDataRoot root;
    ScriptedPrompter prompter;
    std::unique_ptr<gui::AppContext> context;
    std::unique_ptr<gui::MainWindow> window;
    QList<QUrl> openedUrls;

    template <typename T = QWidget> T* find(const QString& name) const { return window->findChild<T*>(name); }
};

/// Closes the fixture's window (Alt+F4 answered Yes) and destroys it; the milliseconds that took.
qint64 closeAndDestroyMs(MainWindowFixture& f);

} // namespace testsupport
