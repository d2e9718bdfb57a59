#include "gui/numbers/ShrinkLauncher.h"

#include <QAbstractButton>
#include <QWidget>

#include "core/numbers/NumberFilter.h"
#include "gui/app/Prompter.h"
#include "gui/numbers/BetsController.h"
#include "gui/numbers/ShrinkDialog.h"

namespace gui {

ShrinkLauncher::ShrinkLauncher(BetsController* bets, QAbstractButton* saveButton, app::AppPaths paths, QWidget* parent)
    : ShrinkLauncher(
          ShrinkTarget{[bets] { return bets->isBusy(); },
                       [bets](const numbers::BetList& list, const QString& label) { bets->replaceList(list, label); },
                       [bets] { return bets->hasListBefore(); }, [bets] { bets->restoreListBefore(); },
                       [saveButton] {
                           if (saveButton && saveButton->isEnabled())
                               saveButton->click();
                       }},
          std::move(paths), parent)
{
}

ShrinkLauncher::ShrinkLauncher(ShrinkTarget target, app::AppPaths paths, QWidget* parent)
    : QObject(parent), m_target(std::move(target)), m_paths(std::move(paths)), m_parent(parent)
{
}

ShrinkDialog* ShrinkLauncher::dialog() const
{
    return m_dialog;
}

void ShrinkLauncher::openFor(const numbers::BetList& source)
{
    if (m_target.busy())
        return;
    if (source.isEmpty()) {
        Prompter::instance().inform(m_parent->window(), Prompter::defaultCaption(),
                                    QString::fromUtf16(numbers::MESSAGE_NO_BETS));
        return;
    }
    if (m_dialog)
        m_dialog->close();
    auto* dialog = new ShrinkDialog(source, m_paths, m_settingsFile, m_parent->window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setRestorable(m_target.hasListBefore());
    connect(dialog, &ShrinkDialog::applied, this, [this, dialog](const numbers::BetList& bets, const QString& label) {
        m_target.replace(bets, label);
        dialog->setRestorable(m_target.hasListBefore());
    });
    connect(dialog, &ShrinkDialog::restoreRequested, this, [this, dialog] {
        m_target.restoreListBefore();
        dialog->setRestorable(m_target.hasListBefore());
    });
    connect(dialog, &ShrinkDialog::saveRequested, this, [this] { m_target.save(); });
    m_dialog = dialog;
    dialog->show();
}

} // namespace gui
