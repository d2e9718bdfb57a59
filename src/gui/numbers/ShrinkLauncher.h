#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "core/app/AppPaths.h"
#include "core/numbers/BetList.h"

class QAbstractButton;
class QWidget;

namespace gui {

class BetsController;
class ShrinkDialog;

/// Where the 缩水 panel's result goes: the list it replaces, with the list before kept for the way back.
struct ShrinkTarget
{
    /// True while the list's own work runs (nothing is opened or replaced then).
    std::function<bool()> busy;
    /// The result becomes the list; `label` is its count and price.
    std::function<void(const numbers::BetList& bets, const QString& label)> replace;
    std::function<bool()> hasListBefore;
    std::function<void()> restoreListBefore;
    /// Saves the list (the applied result) as a plan.
    std::function<void()> save;
};

/// Opens the 缩水 panel on a list (the bets page's own list, the banker list of 走势分析, or a wheel) and
/// carries its result to the target: on the bets page applied results replace "haolist" (with the list before
/// kept for the way back), and saving presses the page's "保存方案", so a result is saved as every plan is.
class ShrinkLauncher : public QObject
{
    Q_OBJECT

public:
    /// `saveButton`: the button that saves "haolist" as a plan.
    ShrinkLauncher(BetsController* bets, QAbstractButton* saveButton, app::AppPaths paths, QWidget* parent);
    ShrinkLauncher(ShrinkTarget target, app::AppPaths paths, QWidget* parent);

    /// Opens the panel on `source` (a panel already open is closed first); a message instead when the list
    /// is empty, nothing while bet work runs.
    void openFor(const numbers::BetList& source);
    /// The open panel, if any.
    ShrinkDialog* dialog() const;
    /// The INI file of the remembered conditions (empty: the user's own).
    void setSettingsFile(const QString& file) { m_settingsFile = file; }

private:
    ShrinkTarget m_target;
    app::AppPaths m_paths;
    QWidget* m_parent;
    QString m_settingsFile;
    QPointer<ShrinkDialog> m_dialog;
};

} // namespace gui
