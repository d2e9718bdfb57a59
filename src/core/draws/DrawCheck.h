#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>

#include "core/common/Result.h"
#include "core/draws/DrawRecord.h"

namespace draws {

/// What an import brought in: the number of rows and the first and last issue in file order.
struct ImportSummary
{
    int rows = 0;
    QString firstIssue;
    QString lastIssue;
};

/// True for seven ASCII digits ("2010001").
bool isWellFormedIssue(QStringView text);
/// True for six two-digit reds 01..33, all different, separated by single spaces ("01 05 12 20 23 31").
/// The order is free: a package may keep the order in which the balls were drawn.
bool isWellFormedReds(QStringView text);
/// True for one two-digit blue 01..16.
bool isWellFormedBlue(QStringView text);

/// The fault of one record ("期号格式错误：…"), or an empty text when issue, reds, blue and date are well formed.
QString drawRecordProblem(const DrawRecord& record);

/// Checks a whole history before it may replace the database: at least one row, every record well formed,
/// no issue and no id twice. A message names the faulty row by its place in the list ("第 3 条记录").
common::Result<ImportSummary> checkDraws(const QList<DrawRecord>& rows);

/// No whole history has more rows than this, whatever its source (an Access file, a CSV file); reading
/// stops there. The real history is a few thousand.
inline constexpr qsizetype HISTORY_ROW_LIMIT = 1000000;

/// The most draws a history can hold on `today` (China Standard Time): one per draw day since the first
/// draw, and never more than HISTORY_ROW_LIMIT. Readers stop past it, so memory follows the rows kept.
qsizetype mostPlausibleDraws(const QDate& today);

/// Checks that a whole history could be true and puts it in order. On top of checkDraws():
/// - the issue is the draw date's year and a sequence from 001, and the sequence is no larger than the
///   number of draw days of that year up to the draw date (so 2019442 or 2003090 on 2003-12-28 are refused);
/// - the date lies from 2003-02-23 (the first draw) to `today` (China Standard Time), on a draw day of
///   draws::schedule (Sunday and Thursday; Tuesday too from 2004-08-24 on);
/// - taken in issue order, the dates strictly increase: never two draws on one day, never a later issue
///   drawn earlier;
/// - no more rows than mostPlausibleDraws(today).
/// The order the rows come in does not matter (a file written newest first is fine): the answer holds them
/// in issue order with ids 1..n, so the id order, which the program reads as "newer", is the issue order
/// whatever ids the source carried. Refusals ("implausible", or checkDraws's codes) name the issue and
/// what is wrong with it.
common::Result<QList<DrawRecord>> plausibleHistory(QList<DrawRecord> rows, const QDate& today);

} // namespace draws
