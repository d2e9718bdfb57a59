#pragma once

#include <QDialog>
#include <array>
#include <vector>

#include "core/app/AppPaths.h"
#include "core/numbers/BetList.h"
#include "core/numbers/ShrinkFilter.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
class QTimer;

namespace gui {

class Job;

/// The 缩水 panel: every condition with its range, and for each the bets of the list it removes and how
/// often it held in the stored draws, worked out again (off the UI thread) a moment after every edit; the
/// bets kept and their cost. The result replaces the list it was opened on (applied()), the list before can
/// be brought back (restoreRequested()), and the result can be saved as a plan (saveRequested() after
/// applied()). The conditions last used come back next time, and sets of them can be kept under a name.
class ShrinkDialog : public QDialog
{
    Q_OBJECT

public:
    /// `source`: the list to cut. `paths`: where the draw history is. `settingsFile`: the INI file of the
    /// remembered conditions and presets (empty: the user's yaolan/shrink.ini).
    ShrinkDialog(numbers::BetList source, const app::AppPaths& paths, const QString& settingsFile = {},
                 QWidget* parent = nullptr);
    ~ShrinkDialog() override;

    QCheckBox* enabledBox(numbers::ShrinkKind kind) const { return m_rows[index(kind)].enabled; }
    QLineEdit* rangeBox(numbers::ShrinkKind kind) const { return m_rows[index(kind)].range; }
    /// "淘汰 N 注 · 历史 a/b 期 (p%)", or why the range cannot be read.
    QLabel* tallyLabel(numbers::ShrinkKind kind) const { return m_rows[index(kind)].tally; }
    QLabel* keptLabel() const { return m_kept; }
    QComboBox* presetBox() const { return m_presets; }
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* restoreButton() const { return m_restore; }
    QPushButton* saveButton() const { return m_save; }

    /// True while the figures for the latest edit are being worked out (or wait for their turn).
    bool isComputing() const;
    /// The bets the current conditions keep (valid once isComputing() is false).
    const numbers::BetList& result() const { return m_result; }
    /// Whether a list before the last applied result can be brought back.
    void setRestorable(bool restorable);

    /// Keeps the current conditions under `name` (replacing one of that name) and lists it.
    void savePreset(const QString& name);
    /// Sets the conditions kept under `name`.
    void loadPreset(const QString& name);

signals:
    /// New figures are on screen.
    void computed();
    /// The result is to become the current list; `label` is its count and price.
    void applied(const numbers::BetList& bets, const QString& label);
    void restoreRequested();
    /// The applied result is to be saved as a plan.
    void saveRequested();

private:
    struct Row
    {
        QCheckBox* enabled = nullptr;
        QLineEdit* range = nullptr;
        QLabel* tally = nullptr;
    };
    static std::size_t index(numbers::ShrinkKind kind) { return static_cast<std::size_t>(kind); }

    void scheduleCompute();
    void compute();
    void apply();
    void askPresetName();
    void deletePreset();
    void fillPresets();
    /// The conditions of the form as "option=text" lines (disabled ones marked), for the settings.
    QStringList conditionTexts() const;
    void setConditionTexts(const QStringList& texts);
    void remember();

    numbers::BetList m_source;
    std::vector<numbers::DrawnBet> m_history;
    std::array<Row, numbers::SHRINK_KIND_COUNT> m_rows{};
    QLabel* m_kept = nullptr;
    QComboBox* m_presets = nullptr;
    QPushButton* m_savePreset = nullptr;
    QPushButton* m_deletePreset = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_restore = nullptr;
    QPushButton* m_save = nullptr;
    QSettings* m_settings = nullptr;
    QTimer* m_timer = nullptr;
    Job* m_job = nullptr;
    bool m_dirty = false;       ///< an edit came while a computation ran
    bool m_resultValid = false; ///< m_result belongs to the conditions on screen
    bool m_loading = false;     ///< conditions are being set from the settings
    numbers::BetList m_result;
};

} // namespace gui
