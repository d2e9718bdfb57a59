#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <functional>

#include "core/app/Connectivity.h"
#include "core/common/HttpFetch.h"
#include "core/common/Result.h"
#include "core/draws/DrawCheck.h"
#include "core/draws/OnlineUpdate.h"
#include "core/draws/PackageDownload.h"
#include "gui/app/WorkerThread.h"

class QTimer;

namespace gui {

class BalloonTip;
class MainWindow;

/// The start-up network chain of the main window, one timer per step:
/// "检测网络时钟" waits for a connection; then the draw database is judged. A missing or broken database
/// brings the draw package (downloaded with progress), which "数据替换时钟" installs. "gxtime" judges
/// freshness and, when draws are missing, fetches them issue by issue on a worker thread, which hands
/// back through "oktime". At the end the feature buttons are enabled and the balloon "qq" says so.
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
    using PackageInstall = std::function<common::Status(const QString& packagePath)>;
    /// Installs the history the program carries.
    using BuiltinInstall = std::function<common::Result<draws::ImportSummary>()>;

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
        app::ConnectionProbe connected = app::systemReportsConnection;
        PackageInstall install; ///< empty: the draw package installer
        /// Empty: the draw package installer's built-in history. Tests may switch the fallback off with
        /// `withoutBuiltin`.
        BuiltinInstall installBuiltin;
        bool withoutBuiltin = false;
    };

    /// The timers are children of this object, which is a child of `parent`, else of the window.
    StartupChain(MainWindow& window, Options options, QObject* parent = nullptr);
    explicit StartupChain(MainWindow& window) : StartupChain(window, Options{}) {}
    ~StartupChain() override;

    /// Starts "检测网络时钟" (the main window does so when it is first shown).
    void start();

    /// Where the package is fetched from and saved to.
    QString packageAddress() const;
    QString packageFile() const;

    BalloonTip* balloon() const { return m_balloon; }
    QTimer* timer(const QString& objectName) const;
    /// True while the online update's worker runs.
    bool isUpdating() const { return m_worker.isRunning(); }
    /// True once the built-in history was installed at this start.
    bool usedBuiltin() const { return m_usedBuiltin; }

signals:
    /// The feature buttons have been enabled and the readiness balloon shown.
    void ready();

private:
    void onNetworkTick();
    void decide();
    void onDownloadEvent(int kind, qint64 value);
    void onReplaceTick();
    void onFreshnessTick();
    void onReadyTick();
    void onCatchUpTick();
    bool installBuiltin();
    void startUpdate(bool inBackground);
    void announceReady(const QString& text);
    void showBalloon(int durationMs, const QString& anchorName, int dx, const QString& text, bool above);

    MainWindow& m_window;
    Options m_options;
    QTimer* m_networkTimer = nullptr;
    QTimer* m_replaceTimer = nullptr;
    QTimer* m_freshnessTimer = nullptr;
    QTimer* m_readyTimer = nullptr;
    QTimer* m_catchUpTimer = nullptr;
    BalloonTip* m_balloon = nullptr;
    draws::PackageDownload* m_download = nullptr;
    qint64 m_expectedSize = 0;
    QElapsedTimer m_waitingSince;
    bool m_usedBuiltin = false;
    QString m_readyText;   ///< what "oktime" announces
    QString m_builtinText; ///< the status text after the built-in history was installed
    WorkerThread m_worker;
};

} // namespace gui
