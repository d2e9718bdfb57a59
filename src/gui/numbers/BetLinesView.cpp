#include "gui/numbers/BetLinesView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace gui {

namespace {

constexpr int MARGIN = 4;

} // namespace

BetLinesView::BetLinesView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(8);
}

void BetLinesView::setBets(numbers::BetList bets)
{
    m_bets = std::move(bets);
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
}

int BetLinesView::lineHeight() const
{
    return fontMetrics().lineSpacing();
}

int BetLinesView::linesInSight() const
{
    return qMax(1, viewport()->height() / qMax(1, lineHeight()));
}

quint64 BetLinesView::firstVisibleLine() const
{
    return static_cast<quint64>(verticalScrollBar()->value());
}

void BetLinesView::updateScrollBars()
{
    const quint64 count = m_bets.count();
    const int inSight = linesInSight();
    // The list never exceeds MAX_LISTED_BETS lines, well inside the scroll bar's int range.
    const qint64 maxTop = qMax<qint64>(0, static_cast<qint64>(count) - inSight);
    verticalScrollBar()->setRange(0, static_cast<int>(maxTop));
    verticalScrollBar()->setPageStep(inSight);
    const int widest = count == 0 ? 0 : fontMetrics().horizontalAdvance(m_bets.line(0)) + 2 * MARGIN;
    horizontalScrollBar()->setRange(0, qMax(0, widest - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

QStringList BetLinesView::linesShown() const
{
    QStringList out;
    const quint64 count = m_bets.count();
    const quint64 first = firstVisibleLine();
    for (quint64 i = first; i < count && i < first + static_cast<quint64>(linesInSight()); ++i)
        out.append(m_bets.line(i));
    return out;
}

void BetLinesView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const int h = lineHeight();
    const int ascent = fontMetrics().ascent();
    const int x = MARGIN - horizontalScrollBar()->value();
    int y = 0;
    for (const QString& line : linesShown()) {
        painter.drawText(x, y + ascent, line);
        y += h;
    }
}

void BetLinesView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void BetLinesView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Home) {
        verticalScrollBar()->setValue(0);
        return;
    }
    if (event->key() == Qt::Key_End) {
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

} // namespace gui
