#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

namespace draws {

/// The draw calendar of the 双色球, in China Standard Time. Draws are held on Sundays and Thursdays, and on
/// Tuesdays too from 2004-08-24 on (the first Tuesday draw, 2004067); the numbers are drawn at 21:15 and
/// sales close at 20:00. The real history also has breaks (the Spring Festival, 2020's long pause) that no
/// rule foresees, so "a draw day" here means a day on which a draw may be held.
namespace schedule {

/// The first draw of the game: 2003001, on Sunday 2003-02-23.
inline constexpr int FIRST_YEAR = 2003;
QDate firstDrawDate();
/// The longest stretch between two real draws, in days (2020-01-21 to 2020-03-12 is 51 days); an update
/// refuses a draw further than this from the one before it.
inline constexpr int LONGEST_GAP_DAYS = 60;

/// True when a draw may be held on `date` (see above); false for an invalid date or one before the first
/// draw.
bool isDrawDay(const QDate& date);

/// How many draw days lie in [from, to], both included (0 when `to` is before `from` or a date is invalid).
/// Counted by arithmetic, not day by day.
int drawDaysBetween(const QDate& from, const QDate& to);

/// The first draw day strictly after `date` (invalid for an invalid date).
QDate nextDrawDayAfter(const QDate& date);

/// True when no draw day of `date`'s year is left after `date`: a draw held on `date` was the year's last,
/// and the next issue is the next year's 001. Every year of the real history ends this way.
bool isLastDrawDayOfYear(const QDate& date);

/// The issue that follows `issue` drawn on `drawDate`: the next year's "001" when that was the year's
/// last draw day, else `issue` + 1. nullopt when `issue` is not seven ASCII digits or the date is invalid.
std::optional<QString> issueAfter(QStringView issue, const QDate& drawDate);

/// The moment of the draw on `date` (21:15) and the sales close before it (20:00), China Standard Time.
QDateTime drawMoment(const QDate& date);
QDateTime salesClose(const QDate& date);

/// The next draw seen at `nowCst` (a China Standard Time wall clock): today while its draw has not been
/// held (before 21:15), else the next draw day.
QDate upcomingDrawDay(const QDateTime& nowCst);

/// How many draw days have had their draw (21:15 passed) after `newestDrawDate` up to `nowCst`: 0 when the
/// history is current. Counts scheduled days, so a holiday break shows as draws missing too.
int drawDaysPassedSince(const QDate& newestDrawDate, const QDateTime& nowCst);

} // namespace schedule
} // namespace draws
