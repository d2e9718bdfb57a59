#include "gui/app/Prompter.h"

#include <QMessageBox>
#include <QPushButton>

namespace gui {

namespace {

Prompter* g_installed = nullptr;

// The button texts are set here rather than left to Qt's translations, so a box reads Chinese even where
// those translations are not installed.
void setButtonText(QMessageBox& box, QMessageBox::StandardButton which, const QString& text)
{
    if (QAbstractButton* button = box.button(which))
        button->setText(text);
}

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
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    setButtonText(box, QMessageBox::Yes, QStringLiteral("是"));
    setButtonText(box, QMessageBox::No, QStringLiteral("否"));
    return box.exec() == QMessageBox::Yes;
}

void MessageBoxPrompter::inform(QWidget* parent, const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok, parent);
    setButtonText(box, QMessageBox::Ok, QStringLiteral("确定"));
    box.exec();
}

} // namespace gui
