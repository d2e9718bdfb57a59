#include "gui/draws/TrendView.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "gui/draws/TrendDelegate.h"
#include "gui/draws/TrendModel.h"

namespace gui {

TrendView::TrendView(QWidget* parent) : QTableView(parent)
{
    m_delegate = new TrendDelegate(this);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(false);
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { m_followNewest = false; });
}

void TrendView::setTrendModel(TrendModel* model)
{
    m_model = model;
    setModel(model);
    fitSections();
}

void TrendView::setShowOmission(bool show)
{
    m_delegate->setShowOmission(show);
    viewport()->update();
}

void TrendView::fitSections()
{
    const QFontMetrics fm(font());
    // A disc holds two digits in bold with a little room: the row height and the ball columns follow the
    // font, so the grid stays readable at any scale.
    const int ball = fm.horizontalAdvance(QStringLiteral("00")) + 8;
    const int rowHeight = std::max(ball, fm.height() + 4);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    verticalHeader()->setMinimumSectionSize(rowHeight);
    if (!m_model)
        return;
    const int issueWidth = fm.horizontalAdvance(QStringLiteral("最大连出")) + 12;
    const int figureWidth = fm.horizontalAdvance(QStringLiteral("和值")) + 8;
    // The 49 ball columns share the width the view has beside the issue and the four figures, so the
    // whole grid is in view without scrolling sideways; they never get narrower than two digits with a
    // little room (a narrow window scrolls), nor wider than a disc half again as large.
    const int balls = TrendModel::FIRST_FIGURE_COLUMN - TrendModel::FIRST_BALL_COLUMN;
    const int scrollBar = verticalScrollBar()->sizeHint().width();
    const int room = maximumViewportSize().width() - scrollBar - issueWidth - 4 * figureWidth;
    const int minimumBall = fm.horizontalAdvance(QStringLiteral("00")) + 4;
    const int ballWidth = std::clamp(room / balls, minimumBall, ball * 3 / 2);
    horizontalHeader()->setMinimumSectionSize(minimumBall);
    setColumnWidth(TrendModel::ISSUE_COLUMN, issueWidth);
    for (int c = TrendModel::FIRST_BALL_COLUMN; c < TrendModel::FIRST_FIGURE_COLUMN; ++c)
        setColumnWidth(c, ballWidth);
    for (int c = TrendModel::FIRST_FIGURE_COLUMN; c < TrendModel::COLUMNS; ++c)
        setColumnWidth(c, figureWidth);
}

void TrendView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitSections();
}

void TrendView::showNewest()
{
    m_followNewest = true;
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TrendView::updateGeometries()
{
    QTableView::updateGeometries();
    // The scroll range is known only once the view has its size: a view shown or resized after
    // showNewest still opens on the newest draw.
    if (m_followNewest)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TrendView::paintBlueLine(QPainter& painter, int first, int last,
                              const std::function<QRect(int row, int column)>& cellRect) const
{
    const auto& rows = m_model->table().rows;
    QList<QPoint> points;
    QList<QPair<QRect, int>> discs;
    for (int r = std::max(0, first); r <= last && r < rows.size(); ++r) {
        const int blue = rows[r].blue;
        if (blue < 1)
            continue;
        const QRect cell = cellRect(r, TrendModel::FIRST_BLUE_COLUMN + blue - 1);
        points.append(cell.center());
        discs.append({cell, blue});
    }
    if (points.size() < 2)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(TrendDelegate::blueBall(), 1.5));
    painter.drawPolyline(points.constData(), static_cast<int>(points.size()));
    painter.restore();
    for (const auto& [cell, blue] : discs)
        TrendDelegate::paintDisc(&painter, cell, TrendDelegate::blueBall(),
                                 QStringLiteral("%1").arg(blue, 2, 10, QLatin1Char('0')), font());
}

void TrendView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (!m_model || m_model->drawRows() == 0)
        return;
    // One row beyond each edge of the view, so the line runs on out of it.
    const int top = rowAt(0);
    const int bottom = rowAt(viewport()->height() - 1);
    const int first = std::max(0, (top < 0 ? 0 : top) - 1);
    const int last = std::min(m_model->drawRows() - 1, (bottom < 0 ? m_model->rowCount() : bottom) + 1);
    QPainter painter(viewport());
    painter.setClipRect(event->rect());
    paintBlueLine(painter, first, last, [this](int row, int column) {
        return QRect(columnViewportPosition(column), rowViewportPosition(row), columnWidth(column), rowHeight(row));
    });
}

QImage TrendView::renderGrid(int maxRows) const
{
    if (!m_model)
        return {};
    const int drawRows = m_model->drawRows();
    const int firstRow = std::max(0, drawRows - std::max(1, maxRows));
    const int rowsShown = m_model->rowCount() - firstRow;
    const int rowH = verticalHeader()->defaultSectionSize();
    const int headerH = horizontalHeader()->height() > 0 ? horizontalHeader()->height() : rowH + 4;
    QList<int> x{0};
    for (int c = 0; c < TrendModel::COLUMNS; ++c)
        x.append(x.last() + columnWidth(c));
    QImage image(x.last(), headerH + rowsShown * rowH, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font());
    // Header: the column names in their colours.
    painter.fillRect(0, 0, image.width(), headerH, QColor(0xe9, 0xee, 0xf2));
    for (int c = 0; c < TrendModel::COLUMNS; ++c) {
        const QRect cell(x[c], 0, columnWidth(c), headerH);
        const QVariant colour = m_model->headerData(c, Qt::Horizontal, Qt::ForegroundRole);
        painter.setPen(colour.isValid() ? colour.value<QColor>() : QColor(0x23, 0x3d, 0x4a));
        painter.drawText(cell, Qt::AlignCenter, m_model->headerData(c, Qt::Horizontal).toString());
    }
    QStyleOptionViewItem option;
    option.font = font();
    option.palette = palette();
    const auto cellRect = [&](int row, int column) {
        return QRect(x[column], headerH + (row - firstRow) * rowH, columnWidth(column), rowH);
    };
    for (int r = firstRow; r < m_model->rowCount(); ++r) {
        for (int c = 0; c < TrendModel::COLUMNS; ++c) {
            option.rect = cellRect(r, c);
            m_delegate->paint(&painter, option, m_model->index(r, c));
        }
    }
    paintBlueLine(painter, firstRow, drawRows - 1, cellRect);
    return image;
}

} // namespace gui
