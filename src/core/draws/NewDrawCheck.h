#pragma once

#include <QDate>
#include <QSet>
#include <QString>

#include "core/common/Result.h"
#include "core/draws/ResultsPage.h"

namespace draws {

/// What a draw read from the results site is checked against: the stored draws around its place in issue
/// order, today, and the numbers of every stored draw.
struct NewDrawContext
{
    QDate previousDate; ///< date of the stored draw before it in issue order; invalid when there is none
    QDate nextDate;     ///< date of the stored draw after it (a draw filling a gap); invalid when none
    QDate today;
    QSet<QString> storedNumbers; ///< drawNumbersKey of every stored draw
};

/// The key under which two draws with the same six reds (in any order) and the same blue are equal.
QString drawNumbersKey(const QString& reds, const QString& blue);

/// Whether one draw read from the results site may be stored: the page names the asked issue; the numbers
/// are six distinct reds 01..33 and a blue 01..16 and not those of a stored draw; the date is a draw day of
/// its year's schedule, in the year, after the previous stored draw and at most
/// schedule::LONGEST_GAP_DAYS after it, before the next stored draw, and not after today. The message
/// names the issue and the reason and is fit for the status line; codes: "no-issue", "issue-mismatch",
/// "bad-numbers", "year-mismatch", "not-draw-day", "date-not-newer", "date-too-far", "date-not-before-next",
/// "date-in-future", "same-numbers".
common::Status checkNewDraw(const FetchedDraw& draw, const NewDrawContext& context);

} // namespace draws
