/*
 * Narrows a bet list by range conditions and shows, beside each ticked one, how many bets it drops
 * and how many past draws meet it. An edit goes through scheduleCompute(), which waits for a
 * pause, to compute(), which reads the form, stores it in the settings and starts the job; the
 * job's callback fills the labels and m_result. m_resultValid and the two apply buttons are
 * switched off at the first change and come back only with figures for the current form. The
 * dialog changes no list itself: it emits signals with the result.
 */
#include "gui/numbers/ShrinkDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "core/numbers/NumberFilter.h"
#include "gui/app/Job.h"
#include "gui/app/StoreFailure.h"

namespace gui {

namespace {

/// What a range box holds before the user has set it: wide ranges that most draws fall in.
constexpr std::array<const char*, numbers::SHRINK_KIND_COUNT> DEFAULT_TEXTS = {
    "70-140", "2-4", "2-4", "1-3", "15-30", "0-1", "4-10", "1-3,1-3,1-3", "1-3,1-3,1-3", "4-6", "0-2", "", "", "",
};

// Presets live in a group of their own, so a preset named "last" cannot overwrite the conditions
// kept under this key.
const QString LAST_KEY = QStringLiteral("last");
const QString PRESETS_GROUP = QStringLiteral("presets");
// The timer restarts at each change, so keys typed less than 150 ms apart lead to one computation.
constexpr int EDIT_PAUSE_MS = 150;

// A total of 0 gives a dash instead of a division by zero; 1 of 3 gives "33.3%".
QString percent(int passed, int total)
{
    return total == 0 ? QStringLiteral("—") : QString::number(100.0 * passed / total, 'f', 1) + u'%';
}

// What the worker hands to the UI thread. The tallies follow the order of the conditions passed to
// the filter, not the rows of the form.
struct Outcome
{
    numbers::BetList kept;
    std::vector<numbers::ShrinkTally> tallies;
};

} // namespace

ShrinkDialog::ShrinkDialog(numbers::BetList source, const app::AppPaths& paths, const QString& settingsFile,
                           QWidget* parent)
    : QDialog(parent), m_source(std::move(source))
{
    setObjectName(QStringLiteral("shrinkDialog"));
    setWindowTitle(QStringLiteral("缩水"));
    m_settings = settingsFile.isEmpty() ? new QSettings(QSettings::IniFormat, QSettings::UserScope,
                                                        QStringLiteral("yaolan"), QStringLiteral("shrink"), this)
                                        : new QSettings(settingsFile, QSettings::IniFormat, this);
    // A failed read is only logged: the dialog still opens and filters, just without past draws to
    // compare with.
    if (auto history = numbers::loadDrawnBets(paths))
        m_history = std::move(*history);
    else
        logStoreFailure(history.error());

    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral(
            "共 %1 注。勾选条件并填写范围（如 90-120 或 3）；每个条件旁是它淘汰的注数和历史开奖中符合它的期数。")
            .arg(numbers::groupedNumber(m_source.count())),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* grid = new QGridLayout;
    for (const auto& info : numbers::shrinkKinds()) {
        // One index serves m_rows, DEFAULT_TEXTS and the grid row, so the default texts must stay
        // in the order of the kinds.
        const std::size_t i = index(info.kind);
        const int row = static_cast<int>(i);
        Row& r = m_rows[i];
        r.enabled = new QCheckBox(QString::fromUtf16(info.name), this);
        // The first two characters of the option are left out of the object name, while
        // conditionTexts() stores the option whole.
        r.enabled->setObjectName(QString(QString::fromLatin1(info.option + 2) + QStringLiteral("Enabled")));
        r.range = new QLineEdit(QString::fromLatin1(DEFAULT_TEXTS[i]), this);
        r.range->setObjectName(QString(QString::fromLatin1(info.option + 2) + QStringLiteral("Range")));
        // Zero parts means a list of numbers, three parts a range for each of three sections,
        // anything else a single range. In the list hint the minimum is padded to two digits, so 1
        // reads "01".
        const QString hint =
            info.parts == 0
                ? QStringLiteral("号码 %1–%2，用逗号分开").arg(info.minValue, 2, 10, QChar(u'0')).arg(info.maxValue)
            : info.parts == 3 ? QStringLiteral("三段各 %1–%2").arg(info.minValue).arg(info.maxValue)
                              : QStringLiteral("%1–%2").arg(info.minValue).arg(info.maxValue);
        // The range box is narrow: a list's placeholder is an example, the full hint stands beside it.
        r.range->setPlaceholderText(info.parts != 0      ? hint
                                    : info.maxValue > 16 ? QStringLiteral("如 04,19")
                                                         : QStringLiteral("如 05,12"));
        r.range->setToolTip(hint);
        r.tally = new QLabel(this);
        r.tally->setMinimumWidth(300);
        grid->addWidget(r.enabled, row, 0);
        grid->addWidget(r.range, row, 1);
        grid->addWidget(new QLabel(hint, this), row, 2);
        grid->addWidget(r.tally, row, 3);
        connect(r.enabled, &QCheckBox::toggled, this, &ShrinkDialog::scheduleCompute);
        // The lambda keeps a reference into m_rows, so its elements must not move while the dialog
        // lives. Emptying the box leaves the tick as it is.
        connect(r.range, &QLineEdit::textChanged, this, [this, &r] {
            if (!m_loading && !r.range->text().isEmpty() && !r.enabled->isChecked())
                r.enabled->setChecked(true); // typing a range means using it
            scheduleCompute();
        });
    }
    layout->addLayout(grid);

    auto* presetRow = new QHBoxLayout;
    presetRow->addWidget(new QLabel(QStringLiteral("预设:"), this));
    m_presets = new QComboBox(this);
    m_presets->setMinimumWidth(160);
    presetRow->addWidget(m_presets);
    m_savePreset = new QPushButton(QStringLiteral("保存为预设…"), this);
    m_deletePreset = new QPushButton(QStringLiteral("删除预设"), this);
    presetRow->addWidget(m_savePreset);
    presetRow->addWidget(m_deletePreset);
    presetRow->addStretch();
    layout->addLayout(presetRow);
    // activated comes only from a choice by the user, so refilling the box or selecting a name in
    // code loads nothing. Entry 0 is the prompt, not a preset.
    connect(m_presets, &QComboBox::activated, this, [this](int i) {
        if (i > 0)
            loadPreset(m_presets->itemText(i));
    });
    connect(m_savePreset, &QPushButton::clicked, this, &ShrinkDialog::askPresetName);
    connect(m_deletePreset, &QPushButton::clicked, this, &ShrinkDialog::deletePreset);

    m_kept = new QLabel(this);
    m_kept->setObjectName(QStringLiteral("shrinkKept"));
    layout->addWidget(m_kept);

    auto* buttons = new QHBoxLayout;
    m_apply = new QPushButton(QStringLiteral("应用到投注列表"), this);
    m_restore = new QPushButton(QStringLiteral("还原缩水前的列表"), this);
    m_save = new QPushButton(QStringLiteral("应用并保存方案"), this);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    for (QPushButton* b : {m_apply, m_restore, m_save, close})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    m_restore->setEnabled(false);
    connect(m_apply, &QPushButton::clicked, this, &ShrinkDialog::apply);
    // applied goes out before saveRequested, so the narrowed list is announced before the request
    // to save it.
    connect(m_save, &QPushButton::clicked, this, [this] {
        apply();
        emit saveRequested();
    });
    connect(m_restore, &QPushButton::clicked, this, &ShrinkDialog::restoreRequested);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(EDIT_PAUSE_MS);
    connect(m_timer, &QTimer::timeout, this, &ShrinkDialog::compute);
    m_job = new Job(this);
    // A run that compute() cancelled ends here, and m_dirty then starts the one for the newer
    // form.
    connect(m_job, &Job::finished, this, [this](bool) {
        if (m_dirty)
            compute();
    });

    fillPresets();
    // This needs the timer made above, since it ends in scheduleCompute(). With nothing stored the
    // default texts stay.
    setConditionTexts(m_settings->value(LAST_KEY).toStringList());
    // Calling it directly stops the timer just started, so the first figures don't wait for the
    // pause.
    compute();
}

ShrinkDialog::~ShrinkDialog()
{
    // The job's callbacks use the labels and m_result, so the work must have ended before these
    // are destroyed.
    m_job->cancelAndWait();
}

// True through the typing pause, the run itself and the gap between a cancelled run and its
// successor, which m_dirty covers.
bool ShrinkDialog::isComputing() const
{
    return m_timer->isActive() || m_job->isRunning() || m_dirty;
}

void ShrinkDialog::setRestorable(bool restorable)
{
    m_restore->setEnabled(restorable);
}

void ShrinkDialog::scheduleCompute()
{
    if (m_loading)
        return;
    // Done at once rather than after the pause, so a result of the older form can't be applied to
    // the newer one.
    m_resultValid = false;
    m_apply->setEnabled(false);
    m_save->setEnabled(false);
    m_timer->start();
}

void ShrinkDialog::compute()
{
    // A direct call may find the timer still running; left alone, it would cancel this run and
    // start the same one again.
    m_timer->stop();
    m_resultValid = false;
    m_apply->setEnabled(false);
    m_save->setEnabled(false);
    if (m_job->isRunning()) {
        // The figures on their way are for an older form: they are dropped, and these follow.
        m_dirty = true;
        // The form is read only once the old run has ended, so several changes made meanwhile lead
        // to a single new run.
        m_job->cancel();
        return;
    }
    m_dirty = false;

    std::vector<numbers::ShrinkCondition> conditions;
    std::vector<std::size_t> rows; // the row of each condition
    bool allValid = true;
    for (const auto& info : numbers::shrinkKinds()) {
        const Row& r = m_rows[index(info.kind)];
        r.tally->setStyleSheet(QString());
        if (!r.enabled->isChecked()) {
            r.tally->clear();
            continue;
        }
        // A range that doesn't parse is left out of the filter, yet the valid ones still get their
        // figures; allValid then keeps the result from being applied.
        const auto c = numbers::ShrinkCondition::parse(info.kind, r.range->text().trimmed());
        if (!c) {
            allValid = false;
            r.tally->setStyleSheet(QStringLiteral("color: #c0392b;"));
            r.tally->setText(r.range->text().trimmed().isEmpty()
                                 ? QStringLiteral("请填写范围")
                                 : QStringLiteral("范围无效：应为 %1").arg(r.range->placeholderText()));
            continue;
        }
        r.tally->setText(QStringLiteral("计算中…"));
        conditions.push_back(*c);
        rows.push_back(index(info.kind));
    }
    // Runs for invalid ranges too, so a half-typed form comes back as it was at the next opening.
    remember();
    m_kept->setText(QStringLiteral("计算中…"));

    // The worker gets copies, so it reads no member while the UI thread goes on using the dialog.
    const numbers::BetList source = m_source;
    const std::vector<numbers::DrawnBet> history = m_history;
    m_job->start(
        [source, history, conditions](const common::TaskControl& control) {
            Outcome out;
            // The filter also takes the reds of the last draw in the history, or 0 without one, as
            // back() on an empty vector is undefined.
            const numbers::ShrinkFilter filter(conditions, history.empty() ? 0 : history.back().reds);
            out.kept = filter.filterBets(source, &out.tallies, control);
            filter.tallyHistory(history, out.tallies);
            return out;
        },
        [this, rows, allValid, conditions](const Outcome& out) {
            // With the rows of index 0 and 4 ticked, rows is {0, 4}, and out.tallies[1] belongs to
            // row 4.
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const numbers::ShrinkTally& t = out.tallies[i];
                m_rows[rows[i]].tally->setText(QStringLiteral("淘汰 %1 注 · 历史符合 %2/%3 期 (%4)")
                                                   .arg(numbers::groupedNumber(t.failing),
                                                        numbers::groupedNumber(static_cast<quint64>(t.historyPassed)),
                                                        numbers::groupedNumber(static_cast<quint64>(t.historyTotal)),
                                                        percent(t.historyPassed, t.historyTotal)));
            }
            m_result = out.kept;
            m_resultValid = allValid;
            m_kept->setText(allValid ? numbers::NumberFilter::resultLabel(m_result.count())
                                     : QStringLiteral("有条件的范围无效，改正后才能应用"));
            // With no condition ticked the count is shown, but there is nothing to apply.
            m_apply->setEnabled(allValid && !conditions.empty());
            m_save->setEnabled(allValid && !conditions.empty());
            emit computed();
        });
}

void ShrinkDialog::apply()
{
    if (!m_resultValid)
        return;
    emit applied(m_result, numbers::NumberFilter::resultLabel(m_result.count()));
}

// Unticked rows are written too, with "-" for "+", so their ranges survive. A ticked row holding
// 90-120 gives "+", its option and "=90-120".
QStringList ShrinkDialog::conditionTexts() const
{
    QStringList texts;
    for (const auto& info : numbers::shrinkKinds()) {
        const Row& r = m_rows[index(info.kind)];
        texts << QString((r.enabled->isChecked() ? QStringLiteral("+") : QStringLiteral("-")) +
                         QString::fromLatin1(info.option) + u'=' + r.range->text());
    }
    return texts;
}

// Kinds that the texts don't mention keep their present state, unknown options are ignored, and
// the later of two entries for one kind wins.
void ShrinkDialog::setConditionTexts(const QStringList& texts)
{
    m_loading = true;
    for (const auto& info : numbers::shrinkKinds()) {
        const Row& r = m_rows[index(info.kind)];
        const QString key = QString::fromLatin1(info.option) + u'=';
        for (const QString& t : texts) {
            // The sign is skipped before comparing, and the "=" in the key stops an option from
            // matching a longer one that begins alike.
            if (t.size() > 1 && t.mid(1).startsWith(key)) {
                // Setting the text would tick the row if m_loading were off, and a "-" entry must
                // stay unticked.
                r.range->setText(t.mid(1 + key.size()));
                r.enabled->setChecked(t.startsWith(u'+'));
            }
        }
    }
    // Cleared first, because scheduleCompute() returns early while it is set; the whole load thus
    // costs one computation.
    m_loading = false;
    scheduleCompute();
}

void ShrinkDialog::remember()
{
    m_settings->setValue(LAST_KEY, conditionTexts());
    m_settings->sync();
}

void ShrinkDialog::fillPresets()
{
    m_presets->clear();
    m_presets->addItem(QStringLiteral("（选择预设）"));
    m_settings->beginGroup(PRESETS_GROUP);
    const QStringList names = m_settings->childKeys();
    m_settings->endGroup();
    // Names are stored percent-encoded because QSettings takes "/" in a key as a group separator:
    // "a/b" is kept as "a%2Fb" and decoded here for display.
    for (const QString& name : names)
        m_presets->addItem(QUrl::fromPercentEncoding(name.toUtf8()));
    m_deletePreset->setEnabled(!names.isEmpty());
}

// Blank names are ignored, and an existing name is overwritten without asking.
void ShrinkDialog::savePreset(const QString& name)
{
    if (name.trimmed().isEmpty())
        return;
    m_settings->beginGroup(PRESETS_GROUP);
    m_settings->setValue(QString::fromLatin1(QUrl::toPercentEncoding(name.trimmed())), conditionTexts());
    m_settings->endGroup();
    m_settings->sync();
    // The list is rebuilt first, since the new name can be selected only once it is an entry.
    fillPresets();
    m_presets->setCurrentText(name.trimmed());
}

void ShrinkDialog::loadPreset(const QString& name)
{
    m_settings->beginGroup(PRESETS_GROUP);
    const QStringList texts = m_settings->value(QString::fromLatin1(QUrl::toPercentEncoding(name))).toStringList();
    m_settings->endGroup();
    // A name with nothing stored leaves the form untouched.
    if (!texts.isEmpty())
        setConditionTexts(texts);
}

void ShrinkDialog::askPresetName()
{
    bool ok = false;
    // The selected preset's name is offered as the default, so accepting it updates that preset.
    const QString name =
        QInputDialog::getText(this, QStringLiteral("保存预设"), QStringLiteral("预设名称："), QLineEdit::Normal,
                              m_presets->currentIndex() > 0 ? m_presets->currentText() : QString(), &ok);
    if (ok)
        savePreset(name);
}

void ShrinkDialog::deletePreset()
{
    // Covers the prompt at 0 and -1 for no selection. Deleting a preset leaves the conditions in
    // the form alone.
    if (m_presets->currentIndex() <= 0)
        return;
    m_settings->beginGroup(PRESETS_GROUP);
    m_settings->remove(QString::fromLatin1(QUrl::toPercentEncoding(m_presets->currentText())));
    m_settings->endGroup();
    m_settings->sync();
    fillPresets();
}

} // namespace gui
