#pragma once

#include <QAbstractTableModel>

#include "core/numbers/TrendTable.h"

namespace gui {

/// The 基本走势图 as a table model: one row per draw (oldest first), then the four summary rows; column 0 the
/// issue, then reds 01..33, blues 01..16, and the reds' sum, span, odd count and AC value.
class TrendModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int ISSUE_COLUMN = 0;
    static constexpr int FIRST_BALL_COLUMN = 1;
    static constexpr int FIRST_BLUE_COLUMN = FIRST_BALL_COLUMN + numbers::TrendTable::RED_COLUMNS;
    static constexpr int FIRST_FIGURE_COLUMN = FIRST_BALL_COLUMN + numbers::TrendTable::BALL_COLUMNS;
    static constexpr int COLUMNS = FIRST_FIGURE_COLUMN + 4;

    /// What a cell is, for the delegate.
    enum CellKind
    {
        Issue,
        RedBall,
        BlueBall,
        Figure,
        SummaryLabel,
        SummaryValue,
    };
    enum Role
    {
        KindRole = Qt::UserRole + 1, ///< a CellKind
        DrawnRole,                   ///< bool: the ball was drawn in this row
        OmissionRole,                ///< int: the cell's omission (0 when drawn)
        SummaryRole,                 ///< bool: a summary row
    };

    explicit TrendModel(QObject* parent = nullptr);

    void setTable(numbers::TrendTable table);
    const numbers::TrendTable& table() const { return m_table; }
    /// Draw rows (without the summary rows).
    int drawRows() const { return static_cast<int>(m_table.rows.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    /// Display: the issue, a drawn ball's number ("07") or the omission, a figure; the summary rows' labels
    /// and values. Tool tip: the issue and its date, and what the cell means.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    numbers::TrendTable m_table;
};

} // namespace gui
