#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace plans {

/// The date of the draw after one held on `drawDate`. Draws are held on Sundays, Tuesdays and Thursdays:
/// Sunday and Tuesday give +2 days, Thursday +3. A date on another weekday (a rescheduled draw) gives the
/// next Sunday, Tuesday or Thursday after it. Invalid for an invalid date.
QDate nextDrawDate(const QDate& drawDate);

/// The day of the next draw as seen at `now`: today when today is a Sunday, Tuesday or Thursday before
/// 21:30 (draws end by then), else the next of those days. Invalid for an invalid moment.
QDate upcomingDrawDate(const QDateTime& now);

/// The issue a plan saved after the draw (`latestIssue`, `drawDate`) is for: the latest issue + 1 when the
/// next draw date lies in the same year, else that year followed by "001" (2014034 on Tue 2014-03-25 gives
/// 2014035; any issue on Tue 2014-12-30 gives 2015001). nullopt when the issue is not seven digits or the
/// date is invalid (no draw known).
std::optional<QString> nextIssueAfter(const QString& latestIssue, const QDate& drawDate);

/// "针对" + issue + "期预测方案".
QString planNameFor(const QString& issue);
/// The name a plan gets when it is saved: planNameFor(issue) and the moment of saving, "针对2026097期预测方案
/// 8月21日 09:00", so two plans for the same issue can be told apart in the lists.
QString defaultPlanName(const QString& issue, const QDateTime& savedAt);

} // namespace plans
