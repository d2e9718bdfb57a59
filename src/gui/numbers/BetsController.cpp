#include "gui/numbers/BetsController.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <atomic>

#include "core/numbers/BetCost.h"
#include "core/numbers/NumberAdvisor.h"
#include "core/numbers/NumberFilter.h"
#include "core/numbers/PlanBets.h"
#include "gui/app/Prompter.h"
#include "gui/app/StatusTitle.h"
#include "gui/numbers/BetListView.h"

namespace gui {

namespace {

constexpr int PROGRESS_DELAY_MS = 500;
constexpr int PROGRESS_MAX = 1000;

} // namespace

BetsController::BetsController(const BetsWidgets& widgets, app::AppPaths paths, QString productUrl,
                               StatusTitle* status, QObject* parent)
    : QObject(parent), m_w(widgets), m_paths(std::move(paths)), m_productUrl(std::move(productUrl)), m_status(status)
{
    m_progressDelay = new QTimer(this);
    m_progressDelay->setSingleShot(true);
    connect(m_progressDelay, &QTimer::timeout, this, [this] {
        if (m_busy && m_status) {
            m_status->setProgressPos(0);
            m_status->showProgress(true);
        }
    });
    if (m_w.costButton)
        connect(m_w.costButton, &QAbstractButton::clicked, this, &BetsController::expandAndPrice);
    if (m_w.filterButton)
        connect(m_w.filterButton, &QAbstractButton::clicked, this, &BetsController::filterBets);
}

BetsController::~BetsController()
{
    if (auto* worker = qobject_cast<QThread*>(m_worker.data()))
        worker->wait();
}

void BetsController::inform(const QString& message)
{
    QWidget* parent = m_w.betList ? m_w.betList->window() : nullptr;
    Prompter::instance().inform(parent, Prompter::defaultCaption(), message);
}

void BetsController::setBusy(bool busy)
{
    m_busy = busy;
    if (m_w.costButton)
        m_w.costButton->setEnabled(!busy);
    if (m_w.filterButton)
        m_w.filterButton->setEnabled(!busy);
    if (m_w.betList)
        m_w.betList->setBusy(busy);
    if (busy) {
        if (m_status)
            m_status->setProgressMax(0); // a busy bar until the work tells how far it is
        m_progressDelay->start(PROGRESS_DELAY_MS);
    } else {
        m_progressDelay->stop();
        if (m_status)
            m_status->showProgress(false);
    }
}

void BetsController::runWork(std::function<void(const Progress&)> work, std::function<void()> done)
{
    setBusy(true);
    StatusTitle* status = m_status;
    auto lastPermille = std::make_shared<std::atomic<int>>(-1);
    const Progress progress = [status, lastPermille](quint64 doneCount, quint64 total) {
        if (!status || total == 0)
            return;
        const int permille = static_cast<int>(qMin<quint64>(doneCount * PROGRESS_MAX / total, PROGRESS_MAX));
        const int before = lastPermille->exchange(permille);
        if (before == permille)
            return;
        if (before < 0)
            status->setProgressMax(PROGRESS_MAX);
        status->setProgressPos(permille);
    };
    QThread* thread = QThread::create([work = std::move(work), progress] { work(progress); });
    m_worker = thread;
    connect(thread, &QThread::finished, this, [this, thread, done = std::move(done)] {
        thread->deleteLater();
        setBusy(false);
        done();
        emit workFinished();
    });
    thread->start();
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
    if (m_status) {
        for (const auto& text : out.statusTexts)
            m_status->setText(text);
    }
    if (!out.hasHistory)
        return;
    m_w.redBox->setText(out.redText);
    m_w.blueBox->setText(out.blueText);
    m_w.betsBox->setPlainText(QString(out.betsText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void BetsController::expandAndPrice()
{
    if (m_busy)
        return;
    const QString reds = m_w.redBox->text();
    const QString blues = m_w.blueBox->text();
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
    struct Result
    {
        numbers::BetCost::Expansion expansion;
        QString text; ///< the text of a short list, built on the worker
    };
    auto result = std::make_shared<Result>();
    runWork(
        [result, reds, blues](const Progress&) {
            result->expansion = numbers::BetCost::expandAndPrice(reds, blues);
            if (result->expansion.bets.count() <= BetListView::EDITABLE_LIMIT)
                result->text = result->expansion.bets.text();
        },
        [this, result] {
            const auto& e = result->expansion;
            if (e.bets.count() <= BetListView::EDITABLE_LIMIT)
                m_w.betList->setText(result->text);
            else
                m_w.betList->setBets(e.bets);
            m_w.resultLabel->setText(e.label);
            showBetsPage();
            if (e.tooMany)
                inform(QString::fromUtf16(numbers::MESSAGE_TOO_MANY_BETS));
        });
}

void BetsController::filterBets()
{
    if (m_busy)
        return;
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
    auto result = std::make_shared<Result>();
    const bool isVirtual = m_w.betList->isVirtual();
    const numbers::BetList bets = isVirtual ? m_w.betList->bets() : numbers::BetList();
    const QString text = isVirtual ? QString() : m_w.betList->text();
    const app::AppPaths paths = m_paths;
    runWork(
        [result, isVirtual, bets, text, paths](const Progress& progress) {
            const auto filter = numbers::NumberFilter::fromDraws(paths);
            if (!isVirtual) {
                result->text = filter.filterBets(text, &result->count, progress);
                return;
            }
            result->bets = filter.filterBets(bets, progress);
            result->count = result->bets.count();
            if (result->count <= BetListView::EDITABLE_LIMIT)
                result->text = result->bets.text();
        },
        [this, result] {
            if (result->count <= BetListView::EDITABLE_LIMIT)
                m_w.betList->setText(result->text);
            else
                m_w.betList->setBets(result->bets);
            m_w.resultLabel->setText(numbers::NumberFilter::resultLabel(result->count));
        });
}

void BetsController::savePlan(const app::AppPaths& planPaths, const QDateTime& now, const plans::PlanRecord& plan,
                              std::function<void(bool ok)> done)
{
    if (m_busy) {
        done(false);
        return;
    }
    const numbers::BetList bets = m_w.betList->bets();
    auto ok = std::make_shared<bool>(false);
    runWork(
        [ok, bets, planPaths, now, plan](const Progress& progress) {
            // A store of its own: the worker's transaction never mixes with the UI thread's statements.
            plans::PlanStore store(planPaths, now);
            *ok = numbers::insertPlanWithBets(store, plan, bets, progress);
        },
        [ok, done = std::move(done)] { done(*ok); });
}

} // namespace gui
