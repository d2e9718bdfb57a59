#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "core/draws/DrawRecord.h"

namespace numbers {

/// One line of the 基本走势图: a draw and, for every ball, 0 when it was drawn, else its omission (the draws
/// since it was last drawn, this one included, counted over the whole history).
struct TrendRow
{
    QString issue;
    double riqi = 0.0;           ///< the draw's date-time, as stored
    quint64 reds = 0;            ///< bit n for red n; 0 when the row's reds are not six numbers 1..33
    int blue = 0;                ///< 1..16, 0 when the row's blue is not one
    std::array<int, 49> cells{}; ///< reds 01..33, then blues 01..16
    int sum = 0;
    int span = 0;
    int odd = 0;
    int ac = 0;
};

/// The 基本走势图 of the newest draws: one row per draw, oldest first, and four summary rows. Both the
/// command line's "stats --trend" and the 走势图 tab read it. One pass over the history, O(draws × 49).
struct TrendTable
{
    static constexpr int RED_COLUMNS = 33;
    static constexpr int BALL_COLUMNS = 49;

    /// The summary rows: 出现次数 (hits in the rows), 平均遗漏 ((rows − hits) div (hits + 1)), 最大遗漏 (the
    /// largest cell in the rows), 最大连出 (the longest run of consecutive rows with the ball drawn).
    enum Summary
    {
        Hits,
        AverageOmission,
        LongestOmission,
        LongestRun,
        SUMMARY_ROWS
    };

    int storedDraws = 0; ///< the whole history the omissions are counted over
    QList<TrendRow> rows;
    std::array<std::array<int, BALL_COLUMNS>, SUMMARY_ROWS> summary{};

    /// The first fields of the summary rows: "出现次数", "平均遗漏", "最大遗漏", "最大连出".
    static QStringList summaryLabels();
    /// "r01".."r33", "b01".."b16".
    static QString ballHeading(int column);

    /// The newest `count` draws of `oldestFirst` (ascending id, as DrawStore::allDraws gives); below 1 all.
    static TrendTable compute(const QList<draws::DrawRecord>& oldestFirst, int count);

    /// Tab-separated with LF: the header, the rows oldest first, the four summary lines (their last four
    /// fields empty).
    QString tabSeparated() const;
};

} // namespace numbers
