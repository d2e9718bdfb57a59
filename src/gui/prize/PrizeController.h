#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "core/common/Result.h"

namespace gui {

class AppContext;
class Job;
class PrizePage;

/// The prize-check page: the twenty newest draws in "组合框1" with the chosen draw's numbers in "透明标签5"
/// and "透明标签6", the saved plans in "jg_ListBox", the chosen plan's bets in "编辑框2", and the check
/// ("s_duijiangButton") that appends the winning bets to "编辑框3". Only user choices in the two combo
/// boxes run their handlers; filling them from code does not.
///
/// A plan too large for a text box shows its first lines in "编辑框2" (read-only then); checking it reads
/// the whole stored text piece by piece as a job, with the status line's progress bar; closing the window
/// cancels it.
class PrizeController : public QObject
{
    Q_OBJECT

public:
    /// `page` and `context` must outlive the controller. `boxLimitBytes` is the largest plan shown whole.
    PrizeController(AppContext& context, PrizePage* page, QObject* parent = nullptr, qint64 boxLimitBytes = -1);
    ~PrizeController() override;

    /// Opening the page: fillIssues, then fillPlans.
    void preparePage();
    /// "组合框1" = the issues of the twenty newest draws, newest first and current; the labels show its
    /// numbers. Without any draw the box is empty and both labels are emptied, so a check asks for a draw.
    void fillIssues();
    /// "jg_ListBox" = the heading "请选择历史方案", then the saved plans newest first, read through a plan
    /// store of its own. The plan shown in "编辑框2" stays current; when it is no longer stored the heading
    /// is current and the box is emptied. Also runs whenever plans are deleted.
    void fillPlans();
    /// "组合框1" chosen: the labels show that draw's numbers (unchanged when the issue is unknown).
    void showChosenDraw();
    /// "jg_ListBox" chosen: "编辑框2" = the chosen plan's bets (empty for the heading).
    void showChosenPlan();
    /// "s_duijiangButton": checks the bets against the chosen draw, appending to "编辑框3".
    void runCheck();

    bool isChecking() const { return m_checking; }
    /// The job that checks a plan too large for the box.
    Job* job() const { return m_job; }

signals:
    /// A check (or its refusal with a message) has ended and "s_duijiangButton" is enabled again.
    void checkFinished();

private:
    /// A plan read that failed: the busy text on the status line while another program holds the plan
    /// file; nothing else changes.
    void showPlanStoreFailure(const common::Error& error);
    /// The heading of a check: the plan (or the typed bets), the draw and the time.
    QString runHeading() const;
    /// Appends one check to "编辑框3": a blank line after earlier runs, the heading, the result lines, the
    /// summary and what the winners come to (`money`, empty when nothing won).
    void appendRun(const QString& heading, const QString& results, const QString& summary, const QString& money);
    void endCheck();

    AppContext& m_context;
    PrizePage* m_page = nullptr;
    qint64 m_boxLimitBytes = 0;
    /// The id of the plan whose start "编辑框2" shows; empty when the box holds the whole bets text.
    QString m_previewPlanId;
    QPointer<QWidget> m_focusBefore; ///< where the focus was when the check started
    qint64 m_shownPlanId = 0;        ///< the plan whose bets the bets box shows; 0 none
    bool m_checking = false;
    Job* m_job = nullptr;
};

} // namespace gui
