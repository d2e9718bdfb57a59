#include "gui/numbers/ShrinkLauncher.h"

#include <QAbstractButton>
#include <QWidget>

#include "core/numbers/NumberFilter.h"
#include "gui/app/Prompter.h"
#include "gui/numbers/BetsController.h"
#include "gui/numbers/ShrinkDialog.h"

namespace gui {

ShrinkLauncher::ShrinkLauncher(BetsController* bets, QAbstractButton* saveButton, app::AppPaths paths, QWidget* parent)
    : QObject(parent), m_bets(bets), m_saveButton(saveButton), m_paths(std::move(paths)), m_parent(parent)
{
}

ShrinkDialog* ShrinkLauncher::dialog() const
{
    return m_dialog;
}

void ShrinkLauncher::openFor(const numbers::BetList& source)
{
    if (m_bets->isBusy())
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
    dialog->setRestorable(m_bets->hasListBefore());
    connect(dialog, &ShrinkDialog::applied, this, [this, dialog](const numbers::BetList& bets, const QString& label) {
        m_bets->replaceList(bets, label);
        dialog->setRestorable(m_bets->hasListBefore());
    });
    connect(dialog, &ShrinkDialog::restoreRequested, this, [this, dialog] {
        m_bets->restoreListBefore();
        dialog->setRestorable(m_bets->hasListBefore());
    });
    connect(dialog, &ShrinkDialog::saveRequested, this, [this] {
        if (m_saveButton && m_saveButton->isEnabled())
            m_saveButton->click();
    });
    m_dialog = dialog;
    dialog->show();
}

} // namespace gui
