#include "gui/prize/PrizeController.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QThread>
#include <QTimer>

#include "core/draws/DrawStore.h"
#include "core/plans/PlanStore.h"
#include "core/prize/PrizeChecker.h"
#include "gui/app/AppContext.h"
#include "gui/app/PictureButton.h"
#include "gui/app/Prompter.h"
#include "gui/plans/PlanTextForBox.h"
#include "gui/prize/PrizePage.h"

namespace gui {

namespace {

constexpr int ISSUE_COUNT = 20;
constexpr int PROGRESS_DELAY_MS = 500;
constexpr int PROGRESS_MAX = 1000;
/// Result lines one check puts into "编辑框3" at most: a text box takes about half a second for 100,000
/// lines, while the largest plan (17.7 million bets) wins 1.19 million lines, which would freeze the
/// window for several seconds and take most of a GB. The lines left out are counted in a closing note.
constexpr quint64 MAX_LISTED_RESULT_LINES = 100'000;

} // namespace

PrizeController::PrizeController(AppContext& context, PrizePage* page, QObject* parent, qint64 boxLimitBytes)
    : QObject(parent), m_context(context), m_page(page),
      m_boxLimitBytes(boxLimitBytes < 0 ? PLAN_BOX_LIMIT_BYTES : boxLimitBytes)
{
    m_progressDelay = new QTimer(this);
    m_progressDelay->setSingleShot(true);
    connect(m_progressDelay, &QTimer::timeout, this, [this] {
        if (m_checking)
            m_context.statusTitle().showProgress(true);
    });
    // activated: only a user's choice, never a current item set from code.
    connect(m_page->issueCombo(), &QComboBox::activated, this, &PrizeController::showChosenDraw);
    connect(m_page->planCombo(), &QComboBox::activated, this, &PrizeController::showChosenPlan);
    connect(m_page->checkButton(), &QAbstractButton::clicked, this, &PrizeController::runCheck);
}

PrizeController::~PrizeController()
{
    m_cancel->store(true);
    if (auto* worker = qobject_cast<QThread*>(m_worker.data()))
        worker->wait();
}

void PrizeController::preparePage()
{
    fillIssues();
    fillPlans();
}

void PrizeController::fillIssues()
{
    draws::DrawStore store(m_context.paths());
    store.loadHistory(ISSUE_COUNT, true);
    QComboBox* issues = m_page->issueCombo();
    issues->clear();
    for (int i = 1; i <= store.historyCount(); ++i)
        issues->addItem(store.historyAt(i).qihao, i);
    if (store.historyCount() == 0) {
        m_page->redLabel()->clear();
        m_page->blueLabel()->clear();
        return;
    }
    issues->setCurrentIndex(0);
    m_page->redLabel()->setText(store.historyAt(1).hong);
    m_page->blueLabel()->setText(store.historyAt(1).lan);
}

void PrizeController::fillPlans()
{
    QComboBox* combo = m_page->planCombo();
    combo->clear();
    combo->addItem(QStringLiteral("请选择历史方案"), 0);
    plans::PlanStore store(m_context.paths(), m_context.now());
    for (const auto& row : store.planRows())
        combo->addItem(row.comboText(), row.id);
    combo->setCurrentIndex(0);
}

void PrizeController::showChosenDraw()
{
    const draws::DrawStore store(m_context.paths());
    const QStringList parts = store.numbersOfIssue(m_page->issueCombo()->currentText()).split(u'|');
    if (parts.size() != 2)
        return;
    m_page->redLabel()->setText(parts[0]);
    m_page->blueLabel()->setText(parts[1]);
}

void PrizeController::showChosenPlan()
{
    const QComboBox* combo = m_page->planCombo();
    if (combo->currentIndex() < 0)
        return;
    const QString id = QString::number(combo->currentData().toLongLong());
    const PlanBoxText shown = planTextForBox(m_context.planStore(), id, m_boxLimitBytes);
    m_previewPlanId = shown.complete ? QString() : id;
    m_page->betsBox()->setReadOnly(!shown.complete);
    m_page->betsBox()->setPlainText(shown.text);
}

void PrizeController::appendResults(const QString& results)
{
    if (results.isEmpty())
        return;
    QTextCursor cursor(m_page->resultsBox()->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QString(results).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void PrizeController::endCheck()
{
    m_checking = false;
    m_progressDelay->stop();
    m_context.statusTitle().showProgress(false);
    m_page->checkButton()->setEnabled(true);
    emit checkFinished();
}

void PrizeController::runCheck()
{
    if (m_checking)
        return;
    m_checking = true;
    m_page->checkButton()->setEnabled(false);
    const QString reds = m_page->redLabel()->text();
    const QString blue = m_page->blueLabel()->text();
    QWidget* window = m_page->window();
    if (reds.isEmpty() || blue.isEmpty()) {
        Prompter::instance().inform(window, Prompter::defaultCaption(), QString::fromUtf16(prize::MESSAGE_NO_DRAW));
        endCheck();
        return;
    }
    if (m_page->planCombo()->currentIndex() < 0) {
        Prompter::instance().inform(window, Prompter::defaultCaption(), QString::fromUtf16(prize::MESSAGE_NO_PLAN));
        endCheck();
        return;
    }
    if (m_previewPlanId.isEmpty()) {
        prize::PrizeChecker checker(reds, blue);
        checker.setResultLineLimit(MAX_LISTED_RESULT_LINES);
        checker.checkText(m_page->betsBox()->toPlainText());
        appendResults(checker.resultText());
        m_context.statusTitle().setText(checker.summary());
        endCheck();
        return;
    }

    // A plan too large for the box: its stored text is read piece by piece on a worker thread.
    struct Outcome
    {
        QString resultText;
        QString summary;
    };
    auto outcome = std::make_shared<Outcome>();
    const app::AppPaths paths = m_context.paths();
    const QDateTime now = m_context.now();
    const QString id = m_previewPlanId;
    StatusTitle* status = &m_context.statusTitle();
    auto cancel = m_cancel;
    status->setProgressMax(PROGRESS_MAX);
    status->setProgressPos(0);
    m_progressDelay->start(PROGRESS_DELAY_MS);
    QThread* thread = QThread::create([outcome, paths, now, id, reds, blue, status, cancel] {
        plans::PlanStore store(paths, now); // a connection of its own for this thread
        const qint64 total = store.planResultBytes(id);
        prize::PrizeChecker checker(reds, blue);
        checker.setResultLineLimit(MAX_LISTED_RESULT_LINES);
        qint64 read = 0;
        int shownPermille = 0;
        store.readPlanResult(id, [&](const char* data, qsizetype size) {
            if (cancel->load())
                return false;
            checker.feed({data, static_cast<std::size_t>(size)});
            read += size;
            const int permille = total > 0 ? static_cast<int>(read * PROGRESS_MAX / total) : PROGRESS_MAX;
            if (permille != shownPermille) {
                shownPermille = permille;
                status->setProgressPos(permille);
            }
            return true;
        });
        checker.finish();
        outcome->resultText = checker.resultText();
        outcome->summary = checker.summary();
    });
    m_worker = thread;
    connect(thread, &QThread::finished, this, [this, thread, outcome] {
        thread->deleteLater();
        appendResults(outcome->resultText);
        m_context.statusTitle().setText(outcome->summary);
        endCheck();
    });
    thread->start();
}

} // namespace gui
