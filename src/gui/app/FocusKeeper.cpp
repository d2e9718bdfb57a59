#include "gui/app/FocusKeeper.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace gui {

FocusKeeper::FocusKeeper(QWidget* window, std::function<QWidget*()> currentPage)
    : QObject(window), m_window(window), m_currentPage(std::move(currentPage))
{
    connect(qApp, &QApplication::focusChanged, this, &FocusKeeper::onFocusChanged);
}

void FocusKeeper::onFocusChanged(QWidget* old, QWidget* now)
{
    if (!old || old->isEnabled() || old->window() != m_window)
        return;
    QWidget* page = m_currentPage ? m_currentPage() : nullptr;
    if (!page || !page->isAncestorOf(old))
        return;
    if (m_parkedFrom)
        m_parkedFrom->removeEventFilter(this);
    m_parkedFrom = old;
    old->installEventFilter(this);
    if (now && page->isAncestorOf(now)) {
        // Qt found the next control on the page: the focus waits there.
        m_parkedOn = now;
        return;
    }
    // The page itself holds the focus: it reacts to no key, so nothing starts by accident.
    if (page->focusPolicy() == Qt::NoFocus)
        page->setFocusPolicy(Qt::ClickFocus);
    m_parkedOn = page;
    page->setFocus(Qt::OtherFocusReason);
}

bool FocusKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && watched == m_parkedFrom && m_parkedFrom->isEnabled()) {
        QWidget* back = m_parkedFrom;
        back->removeEventFilter(this);
        m_parkedFrom = nullptr;
        if (m_parkedOn && m_parkedOn->hasFocus() && back->isVisible())
            back->setFocus(Qt::OtherFocusReason);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace gui
