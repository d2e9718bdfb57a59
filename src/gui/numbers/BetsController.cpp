#include "gui/numbers/BetsController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>

#include "core/numbers/BetCost.h"
#include "core/draws/DrawStore.h"
#include "core/draws/NextDraw.h"
#include "core/numbers/NumberAdvisor.h"
#include "core/numbers/NumberFilter.h"
#include "core/numbers/PlanBets.h"
#include "gui/app/Job.h"
#include "gui/app/Prompter.h"
#include "gui/app/StatusTitle.h"
#include "gui/app/StoreFailure.h"
#include "gui/numbers/BetListView.h"

namespace gui {

BetsController::BetsController(const BetsWidgets& widgets, app::AppPaths paths, QString productUrl, StatusTitle* status,
                               QObject* parent)
    : QObject(parent), m_w(widgets), m_paths(std::move(paths)), m_productUrl(std::move(productUrl)), m_status(status)
{
    m_job = new Job(this);
    m_job->showProgressIn(m_status);
    connect(m_job, &Job::finished, this, &BetsController::onJobFinished);
    if (m_w.costButton)
        connect(m_w.costButton, &QAbstractButton::clicked, this, &BetsController::expandAndPrice);
    if (m_w.filterButton)
        connect(m_w.filterButton, &QAbstractButton::clicked, this, &BetsController::filterBets);
}

BetsController::~BetsController()
{
    m_pendingSave.reset();
    m_job->cancelAndWait();
}

void BetsController::inform(const QString& message)
{
    QWidget* parent = m_w.betList ? m_w.betList->window() : nullptr;
    Prompter::instance().inform(parent, Prompter::defaultCaption(), message);
}

void BetsController::setBusy(bool busy)
{
    // Disabling the focused button would hand the focus to the first control of the window: it comes back
    // to where the user was when the work ends.
    if (busy)
        m_focusBefore = QApplication::focusWidget();
    m_busy = busy;
    if (m_w.costButton)
        m_w.costButton->setEnabled(!busy);
    if (m_w.filterButton)
        m_w.filterButton->setEnabled(!busy);
    if (m_w.betList)
        m_w.betList->setBusy(busy);
    if (!busy && m_focusBefore && m_focusBefore->isEnabled() && m_focusBefore->isVisible())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
}

template <typename Work, typename Done> void BetsController::runWork(const QString& title, Work work, Done done)
{
    setBusy(true);
    m_job->setTitle(title);
    m_job->start(std::move(work), std::move(done));
}

void BetsController::onJobFinished(bool cancelled)
{
    m_saving = false;
    setBusy(false);
    emit workFinished();
    // Only closing the window cancels bet work: a save waiting for it goes too.
    if (cancelled)
        m_pendingSave.reset();
    if (m_pendingSave) {
        // Started from the event loop, after every other handler of this end has run.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_pendingSave || m_busy)
                    return;
                PendingSave save = std::move(*m_pendingSave);
                m_pendingSave.reset();
                savePlan(save.planPaths, save.now, save.plan, std::move(save.done), save.busyTimeoutMs);
            },
            Qt::QueuedConnection);
    }
}

void BetsController::showBetsPage()
{
    if (!m_w.guaJia)
        return;
    for (int i = 0; i < m_w.guaJia->count(); ++i) {
        if (m_w.guaJia->widget(i)->objectName() == QStringLiteral("zouhao"))
            m_w.guaJia->setCurrentIndex(i);
    }
}

void BetsController::recommend(int castingMethod, std::optional<quint64> seed)
{
    const auto out = numbers::runRecommendation(castingMethod, m_paths, m_productUrl, seed);
    if (out.storeError)
        logStoreFailure(*out.storeError);
    if (m_status) {
        for (const auto& text : out.statusTexts)
            m_status->setText(text);
    }
    if (!out.hasHistory)
        return;
    m_w.redBox->setText(out.redText);
    m_w.blueBox->setText(out.blueText);
    m_w.betsBox->setPlainText(QString(out.betsText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Which draw the numbers were worked out from; the status area says when the history is behind.
    draws::DrawStore store(m_paths);
    if (store.readLatest()) {
        const QString endsAt =
            QStringLiteral("推荐号码") + draws::NextDraw::at(store.latestDraw(), QDateTime()).endsAtText();
        for (QWidget* box : {static_cast<QWidget*>(m_w.redBox), static_cast<QWidget*>(m_w.blueBox),
                             static_cast<QWidget*>(m_w.betsBox)})
            box->setToolTip(endsAt);
    }
}

void BetsController::expandAndPrice()
{
    if (m_busy)
        return;
    if (m_status)
        m_status->acknowledge();
    // "，" typed by a Chinese input method reads as ",": the boxes show what is priced.
    const QString reds = numbers::BetCost::normaliseSeparators(m_w.redBox->text());
    const QString blues = numbers::BetCost::normaliseSeparators(m_w.blueBox->text());
    if (reds != m_w.redBox->text())
        m_w.redBox->setText(reds);
    if (blues != m_w.blueBox->text())
        m_w.blueBox->setText(blues);
    const QString message = numbers::BetCost::validateInput(reds, blues);
    if (!message.isEmpty()) {
        if (m_w.costButton)
            m_w.costButton->setEnabled(false);
        inform(message);
        showBetsPage();
        if (m_w.costButton)
            m_w.costButton->setEnabled(true);
        return;
    }
    // A number out of range or given twice would be priced as bets no one can buy: the message names it,
    // and the box holding it takes the focus with the number selected; the bets page is not shown.
    if (const QString refused = numbers::BetCost::checkNumbers(reds, blues); !refused.isEmpty()) {
        const bool inBlue = numbers::BetCost::checkNumbers(reds, QStringLiteral("01")).isEmpty();
        inform(refused);
        focusRefusedPiece(inBlue ? m_w.blueBox : m_w.redBox);
        return;
    }
    struct Result
    {
        numbers::BetCost::Expansion expansion;
        QString text; ///< the text of a short list, built on the worker
    };
    runWork(
        QStringLiteral("正在组号算钱…"),
        [reds, blues](const common::TaskControl&) {
            Result result;
            result.expansion = numbers::BetCost::expandAndPrice(reds, blues);
            if (result.expansion.bets.count() <= BetListView::EDITABLE_LIMIT)
                result.text = result.expansion.bets.text();
            return result;
        },
        [this](const Result& result) {
            const auto& e = result.expansion;
            if (e.bets.count() <= BetListView::EDITABLE_LIMIT)
                m_w.betList->setText(result.text);
            else
                m_w.betList->setBets(e.bets);
            m_w.resultLabel->setText(e.label);
            showBetsPage();
            if (e.tooMany)
                inform(QString::fromUtf16(numbers::MESSAGE_TOO_MANY_BETS));
        });
}

void BetsController::focusRefusedPiece(QLineEdit* box)
{
    if (!box)
        return;
    // The first piece that is not a distinct ball of the box is selected, so typing replaces it.
    const bool blue = box == m_w.blueBox;
    const QStringList pieces = box->text().split(u',');
    int start = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QStringList upTo = pieces.mid(0, i + 1);
        const QString head = upTo.join(u',');
        const bool bad = blue ? !numbers::BetCost::checkNumbers(QString(), head).isEmpty()
                              : !numbers::BetCost::checkNumbers(head, QString()).isEmpty();
        if (bad) {
            box->setFocus(Qt::OtherFocusReason);
            box->setSelection(start, static_cast<int>(pieces[i].size()));
            return;
        }
        start += static_cast<int>(pieces[i].size()) + 1;
    }
    box->setFocus(Qt::OtherFocusReason);
}

void BetsController::filterBets()
{
    if (m_busy)
        return;
    if (m_status)
        m_status->acknowledge();
    if (!m_w.betList->hasBets()) {
        if (m_w.filterButton)
            m_w.filterButton->setEnabled(false);
        inform(QString::fromUtf16(numbers::MESSAGE_NO_BETS));
        if (m_w.filterButton)
            m_w.filterButton->setEnabled(true);
        return;
    }
    struct Result
    {
        numbers::BetList bets; ///< a long list
        QString text;          ///< or the text of a short one
        quint64 count = 0;
    };
    const bool isVirtual = m_w.betList->isVirtual();
    const numbers::BetList bets = isVirtual ? m_w.betList->bets() : numbers::BetList();
    const QString text = isVirtual ? QString() : m_w.betList->text();
    const app::AppPaths paths = m_paths;
    runWork(
        QStringLiteral("正在过滤…"),
        [isVirtual, bets, text, paths](const common::TaskControl& control) {
            Result result;
            std::optional<common::Error> storeError;
            const auto filter = numbers::NumberFilter::fromDraws(paths, &storeError);
            if (storeError)
                logStoreFailure(*storeError); // qWarning may be called from any thread
            if (!isVirtual) {
                result.text = filter.filterBets(text, &result.count, control);
                return result;
            }
            result.bets = filter.filterBets(bets, control);
            result.count = result.bets.count();
            if (result.count <= BetListView::EDITABLE_LIMIT && !control.stopRequested())
                result.text = result.bets.text();
            return result;
        },
        [this](const Result& result) {
            if (result.count <= BetListView::EDITABLE_LIMIT)
                m_w.betList->setText(result.text);
            else
                m_w.betList->setBets(result.bets);
            m_w.resultLabel->setText(numbers::NumberFilter::resultLabel(result.count));
        });
}

bool BetsController::replaceList(const numbers::BetList& bets, const QString& label)
{
    if (m_busy)
        return false;
    m_listBefore.emplace(m_w.betList->bets(), m_w.resultLabel->text());
    m_w.betList->setBets(bets);
    m_w.resultLabel->setText(label);
    return true;
}

bool BetsController::restoreListBefore()
{
    if (m_busy || !m_listBefore)
        return false;
    m_w.betList->setBets(m_listBefore->first);
    m_w.resultLabel->setText(m_listBefore->second);
    m_listBefore.reset();
    return true;
}

void BetsController::savePlan(const app::AppPaths& planPaths, const QDateTime& now, const plans::PlanRecord& plan,
                              std::function<void(const common::Status& saved)> done, int busyTimeoutMs)
{
    if (m_busy) {
        // Another bet job runs: the save follows it (a later save replaces one still waiting).
        m_pendingSave = PendingSave{planPaths, now, plan, std::move(done), busyTimeoutMs};
        return;
    }
    const numbers::BetList bets = m_w.betList->bets();
    m_saving = true;
    runWork(
        QStringLiteral("正在保存方案…"),
        [bets, planPaths, now, plan, busyTimeoutMs](const common::TaskControl& control) {
            // A store of its own: the worker's transaction never mixes with the UI thread's statements.
            plans::PlanStore store(planPaths, now, busyTimeoutMs);
            return numbers::insertPlanWithBets(store, plan, bets, control);
        },
        [done = std::move(done)](const common::Status& saved) { done(saved); });
}

} // namespace gui
