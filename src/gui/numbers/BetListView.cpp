/*
 * Keeps the bets in one of two stacked widgets, and which one is on top is the only record of the
 * mode: text(), bets() and hasBets() ask isVirtual() before they read. Both setters empty the
 * widget they hide, so one copy of the list remains, then raise the other, move the focus proxy to
 * it and emit betsReplaced().
 */
#include "gui/numbers/BetListView.h"

#include <QPlainTextEdit>
#include <QStackedLayout>

#include "core/numbers/NumberFilter.h"
#include "gui/numbers/BetLinesView.h"

namespace gui {

BetListView::BetListView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("haolist"));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_editor = new QPlainTextEdit(this);
    m_editor->setObjectName(QStringLiteral("haolistText"));
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_view = new BetLinesView(this);
    m_view->setObjectName(QStringLiteral("haolistView"));
    m_stack->addWidget(m_editor);
    m_stack->addWidget(m_view);
    setFocusProxy(m_editor);
}

void BetListView::setBets(const numbers::BetList& bets)
{
    // The limit is inclusive: 100,000 bets still become text, 100,001 go to the view without their
    // text being built here.
    if (bets.count() <= EDITABLE_LIMIT) {
        setText(bets.text());
        return;
    }
    m_editor->clear();
    m_view->setBets(bets);
    m_stack->setCurrentWidget(m_view);
    setFocusProxy(m_view);
    emit betsReplaced();
}

void BetListView::setText(const QString& text)
{
    m_view->setBets({});
    QString shown = text;
    // text() reverses this, turning each LF of the editor back into CR LF.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_editor->setPlainText(shown);
    m_stack->setCurrentWidget(m_editor);
    setFocusProxy(m_editor);
    emit betsReplaced();
}

void BetListView::clear()
{
    setText(QString());
}

bool BetListView::isVirtual() const
{
    return m_stack->currentWidget() == m_view;
}

QString BetListView::text() const
{
    if (isVirtual())
        return m_view->bets().text();
    QString text = m_editor->toPlainText();
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

numbers::BetList BetListView::bets() const
{
    return isVirtual() ? m_view->bets() : numbers::BetList::fromText(text());
}

bool BetListView::hasBets() const
{
    return isVirtual() ? !m_view->bets().isEmpty() : numbers::NumberFilter::hasBets(m_editor->toPlainText());
}

void BetListView::setBusy(bool busy)
{
    // The other widget needs no switch, being read-only already.
    m_editor->setReadOnly(busy);
}

} // namespace gui
