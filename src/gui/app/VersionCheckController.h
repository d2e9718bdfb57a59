#pragma once

#include <QObject>
#include <QPointer>

#include "core/app/Connectivity.h"
#include "core/app/VersionCheck.h"
#include "gui/app/UpdateNoticeWindow.h"

class QTimer;

namespace gui {

class Job;
class MainWindow;

/// The version check of the main window: "UpdateTime" starts a check as a job, which answers
/// with a retry (the timer again), nothing more (same version), or the notice, opened by "openupWinTime".
class VersionCheckController : public QObject
{
    Q_OBJECT

public:
    /// The program's intervals; tests give shorter ones.
    struct Options
    {
        int checkDelayMs = app::VERSION_CHECK_DELAY_MS;
        int offlineRetryMs = app::VERSION_RETRY_OFFLINE_MS;
        int malformedRetryMs = app::VERSION_RETRY_MALFORMED_MS;
        int dayRetryMs = app::VERSION_RETRY_DAY_MS;
        int noticeDelayMs = app::VERSION_NOTICE_DELAY_MS;
        int httpTimeoutMs = common::HTTP_TRANSFER_TIMEOUT_MS;
        app::ConnectionProbe connected = app::systemReportsConnection;
    };

    /// Schedules the first check (see schedule()). The timers are children of this object, which is a child
    /// of `parent`, else of the window.
    VersionCheckController(MainWindow& window, Options options, QObject* parent = nullptr);
    explicit VersionCheckController(MainWindow& window) : VersionCheckController(window, Options{}) {}
    ~VersionCheckController() override;

    /// Starts "UpdateTime" when the plan store's update time lies more than 7 days back (always, as the
    /// store answers the zero date-time).
    void schedule();

    QTimer* updateTimer() const { return m_updateTimer; }
    QTimer* noticeTimer() const { return m_noticeTimer; }
    /// The open notice, or null.
    UpdateNoticeWindow* noticeWindow() const { return m_noticeWindow; }
    const app::UpdateNotice& updateNotice() const { return m_notice; }
    /// Checks run so far (finished on the worker).
    int checksDone() const { return m_checksDone; }

signals:
    /// A check has been judged (after its retry or notice timer was started).
    void checked(app::VersionDecision::Kind kind);

private:
    void startCheck();
    void apply(const app::VersionDecision& decision);
    void openNotice();

    MainWindow& m_window;
    Options m_options;
    QTimer* m_updateTimer = nullptr;
    QTimer* m_noticeTimer = nullptr;
    QPointer<UpdateNoticeWindow> m_noticeWindow;
    app::UpdateNotice m_notice;
    int m_checksDone = 0;
    Job* m_job = nullptr;
};

} // namespace gui
