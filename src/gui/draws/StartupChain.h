#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <functional>

#include "core/app/Connectivity.h"
#include "core/common/HttpFetch.h"
#include "core/common/Result.h"
#include "core/draws/DrawCheck.h"
#include "core/draws/DrawStore.h"
#include "core/draws/OnlineUpdate.h"
#include "core/draws/PackageDownload.h"

class QTimer;
class QWidget;

namespace gui {

class AppContext;
class BalloonTip;
class Job;

/// The start-up network chain of the main window, one timer per step:
/// "检测网络时钟" waits for a connection; then the draw database is judged. A missing or broken database
/// brings the draw package (downloaded with progress), which "数据替换时钟" installs. A database another
/// program holds locked is neither: it is judged in a job that waits for it, the window answering and
/// the status line saying so meanwhile. "gxtime" judges
/// freshness and, when draws are missing, fetches them issue by issue, handing back through "oktime". At
/// the end ready() asks the window to enable the feature buttons and the balloon "qq" says so.
///
/// The download, the installs and the online update are jobs (gui::Job, children of this object): their
/// work runs on threads of its own and reports only through the job's queued signals; closing the window
/// cancels them. The chain reaches the window only through AppContext, the widget it is given (parent of
/// the balloon and the question box) and its signals.
///
/// Without a usable history and without a way to fetch one (no network within a few seconds, or a
/// package download that brings nothing whole), the history the program carries is installed instead and
/// the buttons open at once; "补数据时钟" then waits for the network and fetches the newer draws in the
/// background, trying again while the results site cannot be reached.
class StartupChain : public QObject
{
    Q_OBJECT

public:
    /// Installs a downloaded package over the draw database; an error leaves the old database as it was.
    /// Runs on a job's thread; a stop asked through `control` ends it early with nothing replaced.
    using PackageInstall =
        std::function<common::Status(const QString& packagePath, const common::TaskControl& control)>;
    /// Installs the history the program carries (on a job's thread, like PackageInstall).
    using BuiltinInstall = std::function<common::Result<draws::ImportSummary>(const common::TaskControl& control)>;

    /// The program's intervals and seams; tests give shorter intervals, a fixed connection answer and,
    /// when they need one, their own installer.
    struct Options
    {
        int networkPollMs = 1000;
        int downloadRetryMs = 5000;
        int replaceDelayMs = 1000;
        int freshnessDelayMs = 1000;
        int freshnessAfterInstallMs = 2000;
        int readyDelayMs = 1000;
        int packageTipMs = 10000;
        int readyTipMs = 3000;
        int httpTimeoutMs = common::HTTP_TRANSFER_TIMEOUT_MS;
        int offlineFallbackMs = 5000; ///< no network this long with no usable history: install the built-in one
        int catchUpRetryMs = 60000;   ///< a background update that found no site tries again after this
        int downloadDeadlineBaseMs = draws::PackageDownload::DEADLINE_BASE_MS;
        int busyRetryMs = 250; ///< how long one look at a draw database another program holds locked waits
        app::ConnectionProbe connected = app::systemReportsConnection;
        PackageInstall install; ///< empty: the draw package installer
        /// Empty: the draw package installer's built-in history. Tests may switch the fallback off with
        /// `withoutBuiltin`.
        BuiltinInstall installBuiltin;
        bool withoutBuiltin = false;
    };

    /// `window` is the main window: the balloon's parent, the anchor of its texts and the parent of the
    /// question box. The timers and jobs are children of this object, which is a child of `window`.
    StartupChain(AppContext& context, QWidget* window, Options options);
    StartupChain(AppContext& context, QWidget* window) : StartupChain(context, window, Options{}) {}
    ~StartupChain() override;

    /// Starts "检测网络时钟" (the main window does so when it is first shown).
    void start();

    /// Where the package is fetched from and saved to.
    QString packageAddress() const;
    QString packageFile() const;

    BalloonTip* balloon() const { return m_balloon; }
    QTimer* timer(const QString& objectName) const;
    /// True while the online update runs.
    bool isUpdating() const;
    /// The jobs: judging the draw database, the package download, the installs (package and built-in
    /// history), the online update.
    Job* judgeJob() const { return m_judgeJob; }
    Job* downloadJob() const { return m_downloadJob; }
    Job* installJob() const { return m_installJob; }
    Job* updateJob() const { return m_updateJob; }
    /// True once the built-in history was installed at this start.
    bool usedBuiltin() const { return m_usedBuiltin; }

signals:
    /// The history is usable: the window enables its feature buttons. The readiness balloon follows.
    void ready();
    /// Draws may have been added to the history: a package or the built-in history was installed, or an
    /// online update ended. Whoever shows the newest draw reads it again.
    void drawsAdded();
    /// The user declined to download again after a failed install: the window closes without asking.
    void quitRequested();

private:
    void onNetworkTick();
    /// Judges the draw database in a job, so the window keeps answering while another program holds it
    /// locked (the status line says so meanwhile; it is waited for, never judged broken); `then` gets
    /// the verdict.
    void judge(std::function<void(const draws::DrawStore&)> then);
    void decide(const draws::DrawStore& store);
    void downloaded(const draws::PackageDownload::Fetched& fetched);
    void onReplaceTick();
    void installed(const common::Status& status);
    void onFreshnessTick();
    void freshnessJudged(const draws::DrawStore& store);
    void onReadyTick();
    void onCatchUpTick();
    /// Starts installing the built-in history; `otherwise` runs when that cannot be done or fails.
    void installBuiltin(std::function<void()> otherwise);
    void startUpdate(bool inBackground);
    void announceReady(const QString& text);
    void showBalloon(int durationMs, const QString& anchorName, int dx, const QString& text, bool above);

    AppContext& m_context;
    QWidget* m_window;
    Options m_options;
    QTimer* m_networkTimer = nullptr;
    QTimer* m_replaceTimer = nullptr;
    QTimer* m_freshnessTimer = nullptr;
    QTimer* m_readyTimer = nullptr;
    QTimer* m_catchUpTimer = nullptr;
    BalloonTip* m_balloon = nullptr;
    Job* m_judgeJob = nullptr;
    Job* m_downloadJob = nullptr;
    Job* m_installJob = nullptr;
    Job* m_updateJob = nullptr;
    QElapsedTimer m_waitingSince;
    bool m_usedBuiltin = false;
    QString m_readyText;   ///< what "oktime" announces
    QString m_builtinText; ///< the status text after the built-in history was installed
};

} // namespace gui
