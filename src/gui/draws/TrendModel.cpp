/*
 * Presents one computed trend table as a flat grid: a row per draw, then the summary rows, with
 * the issue, the balls and the figures side by side. setTable() replaces the whole table, and
 * data() first splits summary rows from draw rows, then answers by role. Besides the texts it
 * gives out kind, drawn, omission and summary roles, so a view can style a cell without knowing
 * the column layout.
 */
#include "gui/draws/TrendModel.h"

#include <QColor>

#include "core/common/OleDateTime.h"

namespace gui {

using namespace Qt::Literals::StringLiterals;

namespace {

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Indexed by column minus FIRST_FIGURE_COLUMN; the order must match kFigureTips and the figure
// switch in data().
const char16_t* const kFigureNames[4] = {u"和值", u"跨度", u"奇数", u"AC"};
const char16_t* const kFigureTips[4] = {u"红球之和", u"最大红球减最小红球", u"红球中奇数的个数",
                                        u"AC值:红球两两之差的不同值个数减5"};

} // namespace

TrendModel::TrendModel(QObject* parent) : QAbstractTableModel(parent)
{
}

void TrendModel::setTable(numbers::TrendTable table)
{
    // The number of rows may change with the table, so views are told to drop every index and read
    // again.
    beginResetModel();
    m_table = std::move(table);
    endResetModel();
}

int TrendModel::rowCount(const QModelIndex& parent) const
{
    // Cells have no children. An empty table has no rows at all, not summary rows standing alone.
    return parent.isValid() ? 0 : drawRows() + (drawRows() > 0 ? numbers::TrendTable::SUMMARY_ROWS : 0);
}

int TrendModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : COLUMNS;
}

QVariant TrendModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= COLUMNS)
        return {};
    const int row = index.row();
    const int col = index.column();
    const bool summary = row >= drawRows();
    const bool ball = col >= FIRST_BALL_COLUMN && col < FIRST_FIGURE_COLUMN;
    const int ballIndex = col - FIRST_BALL_COLUMN;

    if (summary) {
        // With 30 draws, row 31 gives s = 1, the average omission; the labels, the summary values
        // and the tips below share this order.
        const int s = row - drawRows();
        switch (role) {
        case Qt::DisplayRole:
            if (col == ISSUE_COLUMN)
                return numbers::TrendTable::summaryLabels().at(s);
            if (ball)
                return m_table.summary[static_cast<std::size_t>(s)][static_cast<std::size_t>(ballIndex)];
            return {};
        case KindRole:
            return static_cast<int>(col == ISSUE_COLUMN ? SummaryLabel : SummaryValue);
        case SummaryRole:
            return true;
        case Qt::ToolTipRole: {
            static const char16_t* const tips[] = {
                u"出现次数:这些期中开出的次数", u"平均遗漏:(期数-出现次数)÷(出现次数+1),取整",
                u"最大遗漏:这些期中最长连续未开出的期数", u"最大连出:最长连续开出的期数"};
            return QString::fromUtf16(tips[s]);
        }
        default:
            return {};
        }
    }

    const numbers::TrendRow& r = m_table.rows[row];
    // Zero means the ball was drawn in this issue; any other value is its omission count.
    const int omission = ball ? r.cells[static_cast<std::size_t>(ballIndex)] : 0;
    const bool blue = ballIndex >= numbers::TrendTable::RED_COLUMNS;
    // Both colours count from 1: ballIndex 6 is red 7, and ballIndex RED_COLUMNS is blue 1.
    const int number = blue ? ballIndex - numbers::TrendTable::RED_COLUMNS + 1 : ballIndex + 1;
    switch (role) {
    case Qt::DisplayRole:
        if (col == ISSUE_COLUMN)
            return r.issue;
        if (ball)
            return omission == 0 ? QVariant(twoDigits(number)) : QVariant(omission);
        switch (col - FIRST_FIGURE_COLUMN) {
        case 0:
            return r.sum;
        case 1:
            return r.span;
        case 2:
            return r.odd;
        default:
            return r.ac;
        }
    case KindRole:
        // The !ball test must come before blue, since the figure columns lie past the red ones and
        // have blue set too.
        return static_cast<int>(col == ISSUE_COLUMN ? Issue : !ball ? Figure : blue ? BlueBall : RedBall);
    case DrawnRole:
        return ball && omission == 0;
    case OmissionRole:
        return omission;
    case SummaryRole:
        return false;
    case Qt::ToolTipRole: {
        const QDate date = common::fromOleDate(r.riqi).date();
        QString tip = u"第" + r.issue + u"期  " + date.toString(u"yyyy-MM-dd");
        // The QString(...) gives both branches of the conditional one type even where + yields a
        // string builder. A figure's tip takes its value from data() itself; the display role
        // never comes back here, so the call goes one level deep.
        if (ball)
            tip += (blue ? u"\n蓝球"_s : u"\n红球"_s) + twoDigits(number) +
                   (omission == 0 ? u":本期开出"_s : QString(u":已遗漏"_s + QString::number(omission) + u"期"));
        else if (col >= FIRST_FIGURE_COLUMN)
            tip += u'\n' + QString::fromUtf16(kFigureNames[col - FIRST_FIGURE_COLUMN]) + u' ' +
                   data(index, Qt::DisplayRole).toString();
        return tip;
    }
    case Qt::TextAlignmentRole:
        return Qt::AlignCenter;
    default:
        return {};
    }
}

QVariant TrendModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= COLUMNS)
        return QAbstractTableModel::headerData(section, orientation, role);
    const int ballIndex = section - FIRST_BALL_COLUMN;
    if (role == Qt::DisplayRole) {
        if (section == ISSUE_COLUMN)
            return u"期号"_s;
        if (section >= FIRST_FIGURE_COLUMN)
            return QString::fromUtf16(kFigureNames[section - FIRST_FIGURE_COLUMN]);
        // Only ball columns get this far; the blue ones start again at 01.
        return twoDigits(ballIndex < numbers::TrendTable::RED_COLUMNS
                             ? ballIndex + 1
                             : ballIndex - numbers::TrendTable::RED_COLUMNS + 1);
    }
    if (role == Qt::ToolTipRole) {
        if (section >= FIRST_FIGURE_COLUMN)
            return QString::fromUtf16(kFigureTips[section - FIRST_FIGURE_COLUMN]);
        if (section != ISSUE_COLUMN)
            return ballIndex < numbers::TrendTable::RED_COLUMNS ? u"红球"_s : u"蓝球"_s;
    }
    // The issue and figure headings keep the base class's colour.
    if (role == Qt::ForegroundRole && section != ISSUE_COLUMN && section < FIRST_FIGURE_COLUMN)
        return ballIndex < numbers::TrendTable::RED_COLUMNS ? QColor(0xc0, 0x39, 0x2b) : QColor(0x1f, 0x5f, 0xbf);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace gui
