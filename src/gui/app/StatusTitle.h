#pragma once

#include <QPointer>
#include <QString>

class QLabel;
class QProgressBar;

namespace gui {

/// The status line at the bottom of the main window and its progress bar. Every call may come from any
/// thread: work off the UI thread is posted to it.
class StatusTitle
{
public:
    /// Binds the status label and the progress bar (which the window places inside the label) and sets the
    /// bar's minimum and position to 0. False when either is missing.
    bool attach(QLabel* label, QProgressBar* bar);

    void setText(const QString& text);
    void setProgressMax(int maximum);
    void setProgressPos(int position);
    /// Shows or hides the bar; while it shows, the label's text stops short of it.
    void showProgress(bool visible);

    QString text() const;

private:
    QPointer<QLabel> m_label;
    QPointer<QProgressBar> m_bar;
};

} // namespace gui
