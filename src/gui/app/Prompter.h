#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace gui {

/// The one seam through which the program asks the user something or tells them in a message box.
/// Tests install answers in advance (setAnswer) and read what was asked.
class Prompter
{
public:
    virtual ~Prompter() = default;

    /// A Yes/No question with a question icon; true only for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& caption, const QString& text) = 0;
    /// A plain message box with an OK button.
    virtual void inform(QWidget* parent, const QString& caption, const QString& text) = 0;

    /// The caption of a message box that has none of its own.
    static QString defaultCaption() { return QStringLiteral("信息："); }

    /// The process-wide prompter (message boxes unless replaced).
    static Prompter& instance();
    /// Replaces the process-wide prompter (nullptr restores the message boxes). Not owned.
    static void install(Prompter* prompter);
};

/// The real prompter: QMessageBox.
class MessageBoxPrompter : public Prompter
{
public:
    bool askYesNo(QWidget* parent, const QString& caption, const QString& text) override;
    void inform(QWidget* parent, const QString& caption, const QString& text) override;
};

} // namespace gui
