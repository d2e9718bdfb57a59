#include "gui/app/Prompter.h"

#include <QMessageBox>

namespace gui {

namespace {

Prompter* g_installed = nullptr;

} // namespace

Prompter& Prompter::instance()
{
    static MessageBoxPrompter boxes;
    return g_installed ? *g_installed : boxes;
}

void Prompter::install(Prompter* prompter)
{
    g_installed = prompter;
}

bool MessageBoxPrompter::askYesNo(QWidget* parent, const QString& caption, const QString& text)
{
    return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void MessageBoxPrompter::inform(QWidget* parent, const QString& caption, const QString& text)
{
    QMessageBox::information(parent, caption, text, QMessageBox::Ok);
}

} // namespace gui
