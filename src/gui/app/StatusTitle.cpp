#include "gui/app/StatusTitle.h"

#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QThread>

namespace gui {

namespace {

/// Runs `fn` on `target`'s thread: at once when already there, else queued.
template <typename Fn> void onOwnerThread(QObject* target, Fn fn)
{
    if (!target)
        return;
    if (QThread::currentThread() == target->thread())
        fn();
    else
        QMetaObject::invokeMethod(target, fn, Qt::QueuedConnection);
}

} // namespace

bool StatusTitle::attach(QLabel* label, QProgressBar* bar)
{
    m_label = label;
    m_bar = bar;
    if (!m_label || !m_bar)
        return false;
    m_bar->setMinimum(0);
    m_bar->setValue(0);
    return true;
}

void StatusTitle::setText(const QString& text)
{
    QPointer<QLabel> label = m_label;
    onOwnerThread(label, [label, text] {
        if (label)
            label->setText(text);
    });
}

void StatusTitle::setProgressMax(int maximum)
{
    QPointer<QProgressBar> bar = m_bar;
    onOwnerThread(bar, [bar, maximum] {
        if (bar)
            bar->setMaximum(maximum);
    });
}

void StatusTitle::setProgressPos(int position)
{
    QPointer<QProgressBar> bar = m_bar;
    onOwnerThread(bar, [bar, position] {
        if (bar)
            bar->setValue(position);
    });
}

void StatusTitle::showProgress(bool visible)
{
    QPointer<QProgressBar> bar = m_bar;
    QPointer<QLabel> label = m_label;
    onOwnerThread(bar, [bar, label, visible] {
        if (!bar)
            return;
        bar->setVisible(visible);
        if (label && bar->parentWidget() == label)
            label->setContentsMargins(0, 0, visible ? bar->width() + 8 : 0, 0);
    });
}

QString StatusTitle::text() const
{
    return m_label ? m_label->text() : QString();
}

} // namespace gui
