#include "gui/plans/PlansController.h"

#include <QPlainTextEdit>
#include <QTreeWidget>

#include "core/common/OleDateTime.h"
#include "core/draws/DrawStore.h"
#include "core/plans/NextIssue.h"
#include "gui/app/AppContext.h"
#include "gui/app/PictureButton.h"
#include "gui/app/Prompter.h"
#include "gui/casting/CastingPage.h"
#include "gui/numbers/BetsController.h"
#include "core/plans/PlanTextForBox.h"
#include "gui/plans/PlansPage.h"

namespace gui {

PlansController::PlansController(AppContext& context, CastingPage* castingPage, PlansPage* plansPage, QObject* parent)
    : QObject(parent), m_context(context), m_castingPage(castingPage), m_plansPage(plansPage)
{
    connect(m_castingPage->saveButton(), &QAbstractButton::clicked, this, &PlansController::savePlan);
    connect(m_plansPage->planList(), &QTreeWidget::itemClicked, this, &PlansController::showSelectedPlan);
    connect(m_plansPage->deleteButton(), &QAbstractButton::clicked, this, &PlansController::deleteSelectedPlan);
    connect(m_plansPage->clearButton(), &QAbstractButton::clicked, this, &PlansController::clearPlans);
}

void PlansController::savePlan()
{
    if (m_castingPage->reportBox()->toPlainText().isEmpty()) {
        m_context.statusTitle().setText(noPredictionText());
        emit saveFinished(false);
        return;
    }
    draws::DrawStore draws(m_context.paths());
    draws.readLatest();
    const draws::DrawRecord latest = draws.latestDraw();
    // Without a draw there is no issue the plan could be for: nothing is stored.
    const auto issue =
        latest.isEmpty() ? std::nullopt : plans::nextIssueAfter(latest.qihao, common::fromOleDate(latest.riqi).date());
    if (!issue) {
        m_context.statusTitle().setText(noDrawText());
        emit saveFinished(false);
        return;
    }
    plans::PlanRecord plan;
    plan.pqhao = *issue;
    plan.pname = plans::planNameFor(*issue);
    plan.pfs = m_context.cast().castingMethod;
    const QDateTime now = m_context.now();
    plan.ptime = plans::formatStoreTime(now);

    PictureButton* save = m_castingPage->saveButton();
    save->setEnabled(false);
    m_castingPage->betsController()->savePlan(m_context.paths(), now, plan, [this, save](bool ok) {
        save->setEnabled(true);
        m_context.statusTitle().setText(ok ? QStringLiteral("方案保存成功！") : QStringLiteral("方案保存失败！"));
        emit saveFinished(ok);
    });
}

void PlansController::fillPlanList()
{
    QTreeWidget* list = m_plansPage->planList();
    list->clear();
    for (const auto& row : m_context.planStore().planRows()) {
        auto* item = new QTreeWidgetItem(list);
        item->setText(0, QString::number(row.id));
        item->setText(1, row.pname);
        item->setText(2, row.ptime);
        item->setText(3, row.pqhao);
    }
}

namespace {

QTreeWidgetItem* selectedRow(QTreeWidget* list)
{
    const auto selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

} // namespace

void PlansController::showSelectedPlan()
{
    const QTreeWidgetItem* row = selectedRow(m_plansPage->planList());
    if (!row)
        return;
    m_plansPage->resultBox()->setPlainText(plans::planTextForBox(m_context.planStore(), row->text(0)).text);
}

void PlansController::deleteSelectedPlan()
{
    QTreeWidgetItem* row = selectedRow(m_plansPage->planList());
    if (!row)
        return;
    if (!Prompter::instance().askYesNo(m_plansPage->window(), QStringLiteral("方案删除？"),
                                       QStringLiteral("确定删除当前选择的历史方案嘛？删除后无法恢复！！")))
        return;
    if (!m_context.planStore().deletePlan(row->text(0)))
        return;
    delete row;
    m_plansPage->resultBox()->clear();
    emit plansDeleted();
}

void PlansController::clearPlans()
{
    if (!Prompter::instance().askYesNo(m_plansPage->window(), QStringLiteral("是否清除方案？"),
                                       QStringLiteral("是否清除当前全部历史方案？清除将无法恢复！！")))
        return;
    if (!m_context.planStore().deleteAllPlans())
        return;
    m_plansPage->planList()->clear();
    m_plansPage->resultBox()->clear();
    emit plansDeleted();
}

} // namespace gui
