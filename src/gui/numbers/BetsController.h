#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

#include "core/app/AppPaths.h"
#include "core/numbers/BetList.h"
#include "core/plans/PlanStore.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
namespace gui {

class BetListView;
class Job;
class StatusTitle;

/// The controls the number features work on.
struct BetsWidgets
{
    QLineEdit* redBox = nullptr;             ///< "电话框"
    QLineEdit* blueBox = nullptr;            ///< "QQ框"
    QPlainTextEdit* betsBox = nullptr;       ///< "编辑框6", the five selected bets
    BetListView* betList = nullptr;          ///< "haolist"
    QLabel* resultLabel = nullptr;           ///< "透明标签24"
    QAbstractButton* costButton = nullptr;   ///< "s_mntzButton"
    QAbstractButton* filterButton = nullptr; ///< "s_zhinengButton"
    QStackedWidget* guaJia = nullptr;        ///< the casting page control; its page "zouhao" holds the bet list
};

/// The handlers of the number features: the recommendation's three boxes, "s_mntzButton" (expand and price
/// into "haolist") and "s_zhinengButton" (filter "haolist"), and saving "haolist" as a plan. The three run as
/// one job at a time off the UI thread, with the status line's progress bar; while one runs both buttons are
/// disabled and "haolist" is read-only. A save asked for during an expansion or a filter waits for it and
/// then stores the list it left.
class BetsController : public QObject
{
    Q_OBJECT

public:
    /// Connects the two buttons. `status` (not owned) takes the status texts and the progress.
    BetsController(const BetsWidgets& widgets, app::AppPaths paths, QString productUrl, StatusTitle* status,
                   QObject* parent = nullptr);
    ~BetsController() override;

    /// The recommendation of a prediction: fills "电话框", "QQ框" and "编辑框6" from the newest draws (the
    /// boxes stay as they are without any draw) and sets the status texts.
    void recommend(int castingMethod, std::optional<quint64> seed = std::nullopt);

    /// "s_mntzButton": checks both boxes, expands them into "haolist" with the count and cost in
    /// "透明标签24", and shows page "zouhao" whatever the outcome.
    void expandAndPrice();
    /// "s_zhinengButton": filters "haolist" against the draw history, with the count and cost in "透明标签24".
    void filterBets();
    /// Stores the current "haolist" as `plan` (its presult is taken from the list) through a plan store of
    /// its own on `planPaths`, streaming the text; `done` gets the outcome (the store's error when it
    /// failed) on the UI thread. While other bet work runs the save waits for it. A save cancelled by
    /// closing the window stores nothing and `done` is not called. The store waits `busyTimeoutMs` for
    /// another program's lock.
    void savePlan(const app::AppPaths& planPaths, const QDateTime& now, const plans::PlanRecord& plan,
                  std::function<void(const common::Status& saved)> done,
                  int busyTimeoutMs = plans::PlanStore::BUSY_TIMEOUT_MS);

    /// Shows `bets` in "haolist" with `label` in "透明标签24" (a 缩水 result), keeping the list and label
    /// before so restoreListBefore() can bring them back. False (nothing changed) while other bet work runs.
    bool replaceList(const numbers::BetList& bets, const QString& label);
    /// Brings back the list before the last replaceList(); false when there is none or work runs.
    bool restoreListBefore();
    bool hasListBefore() const { return m_listBefore.has_value(); }

    bool isBusy() const { return m_busy; }
    /// A plan is being saved, or waits to be saved after the running work.
    bool isSaving() const { return m_saving || m_pendingSave.has_value(); }
    /// The job that runs the expansion, the filter and the saves.
    Job* job() const { return m_job; }

signals:
    /// Work started by a button or savePlan has ended and its results are on screen.
    void workFinished();

private:
    struct PendingSave
    {
        app::AppPaths planPaths;
        QDateTime now;
        plans::PlanRecord plan;
        std::function<void(const common::Status& saved)> done;
        int busyTimeoutMs;
    };

    /// Runs `work` as the bet job, then `done` with its result on this thread (not when cancelled).
    template <typename Work, typename Done> void runWork(const QString& title, Work work, Done done);
    void onJobFinished(bool cancelled);
    void setBusy(bool busy);
    void inform(const QString& message);
    void showBetsPage();
    /// Puts the focus into `box` with its first refused piece selected.
    void focusRefusedPiece(QLineEdit* box);

    BetsWidgets m_w;
    app::AppPaths m_paths;
    QString m_productUrl;
    StatusTitle* m_status = nullptr;
    Job* m_job = nullptr;
    QPointer<QWidget> m_focusBefore; ///< where the focus was when the running work started
    bool m_busy = false;
    std::optional<PendingSave> m_pendingSave;
    std::optional<std::pair<numbers::BetList, QString>> m_listBefore; ///< list and label before a 缩水
    bool m_saving = false;                                            ///< the running work is a save
};

} // namespace gui
