#pragma once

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

} // namespace draws
