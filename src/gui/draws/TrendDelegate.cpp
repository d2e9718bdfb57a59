/*
 * Draws a cell entirely from the model's roles without calling the base class's painting, so
 * selection and focus leave no mark. paint() fills the background, adds the grid lines, then draws
 * a disc for a drawn ball, small grey text for an omission, or ordinary text for everything else.
 * The choice rests on KindRole, DrawnRole and SummaryRole, plus the omission switch.
 */
#include "gui/draws/TrendDelegate.h"

#include <QPainter>
#include <algorithm>

#include "gui/draws/TrendModel.h"

namespace gui {

namespace {

/// Background of a cell by its kind; draw rows band every five rows so a row is easy to follow.
QColor background(int kind, int row, bool summary)
{
    if (summary)
        return QColor(0xfb, 0xf3, 0xd9);
    // Rows 0 to 4 are light, 5 to 9 darker, 10 to 14 light again: row 7 gives 7 / 5 = 1, which is
    // odd.
    const bool band = (row / 5) % 2 == 1;
    switch (kind) {
    case TrendModel::RedBall:
        return band ? QColor(0xfb, 0xec, 0xe9) : QColor(0xff, 0xf7, 0xf5);
    case TrendModel::BlueBall:
        return band ? QColor(0xe7, 0xef, 0xfa) : QColor(0xf4, 0xf8, 0xfe);
    default:
        return band ? QColor(0xf0, 0xf2, 0xf4) : QColor(0xfa, 0xfb, 0xfc);
    }
}

} // namespace

TrendDelegate::TrendDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
}

QColor TrendDelegate::redBall()
{
    return QColor(0xd6, 0x3b, 0x2f);
}

QColor TrendDelegate::blueBall()
{
    return QColor(0x2a, 0x62, 0xc9);
}

void TrendDelegate::paintDisc(QPainter* painter, const QRectF& cell, const QColor& colour, const QString& text,
                              const QFont& font)
{
    // A 24 by 20 cell gets an 18 pixel disc, which leaves one pixel free above and below, so the
    // bottom grid line stays visible.
    const qreal d = std::min(cell.width(), cell.height()) - 2.0;
    const QRectF disc(cell.center().x() - d / 2, cell.center().y() - d / 2, d, d);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->drawEllipse(disc);
    QFont bold = font;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(Qt::white);
    painter->drawText(disc, Qt::AlignCenter, text);
    painter->restore();
}

void TrendDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int kind = index.data(TrendModel::KindRole).toInt();
    const bool summary = index.data(TrendModel::SummaryRole).toBool();
    const QRect r = option.rect;
    painter->save();
    painter->fillRect(r, background(kind, index.row(), summary));
    // Right and bottom edges only: the neighbouring cells supply the other two, so no line is
    // doubled.
    painter->setPen(QColor(0xdd, 0xe3, 0xe8));
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    const QString text = index.data(Qt::DisplayRole).toString();
    const bool ball = kind == TrendModel::RedBall || kind == TrendModel::BlueBall;
    if (ball && index.data(TrendModel::DrawnRole).toBool()) {
        paintDisc(painter, r, kind == TrendModel::RedBall ? redBall() : blueBall(), text, option.font);
    } else if (ball) {
        if (m_showOmission) {
            QFont small = option.font;
            // 10 pt becomes 8 pt; 7 pt would give 5.6 and is held at 6. A font sized in pixels
            // reports -1 and also ends at 6.
            small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.8));
            painter->setFont(small);
            painter->setPen(QColor(0x9a, 0xa3, 0xab));
            painter->drawText(r, Qt::AlignCenter, text);
        }
    } else {
        QFont font = option.font;
        font.setBold(summary);
        painter->setFont(font);
        painter->setPen(summary ? QColor(0x5a, 0x44, 0x10) : QColor(0x23, 0x3d, 0x4a));
        painter->drawText(r, Qt::AlignCenter, text);
    }
    painter->restore();
}

} // namespace gui
