#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

namespace common {

/// Date-times are stored the way the draw database and the older tools keep them: a real number of
/// days since 1899-12-30 00:00, the fraction being the wall-clock time of day (no time zone).

/// Days since 1899-12-30 of a wall-clock date-time (its date() and time(), whatever its Qt::TimeSpec).
double toOleDate(const QDateTime& dateTime);

/// Largest day count a date-time may have: 9999-12-31 (and its negative the smallest).
inline constexpr double OLE_DATE_LIMIT_DAYS = 2958465.0;

/// The wall-clock date-time of a day count, rounded to the nearest millisecond (as local time).
/// Invalid for a count that is not finite or lies beyond OLE_DATE_LIMIT_DAYS either way.
QDateTime fromOleDate(double days);

/// True when fromOleDate(days) gives a date-time.
bool isOleDateInRange(double days);

/// China Standard Time is UTC+8 all year, with no daylight saving (the mainland kept some from 1986 to
/// 1991; the calendar and the draw times ignore it).
inline constexpr int CHINA_STANDARD_OFFSET_SECONDS = 8 * 3600;

/// A wall-clock date and time in China Standard Time. Valid for every real date and time, whatever the
/// machine's time zone and its daylight-saving gaps.
QDateTime chinaStandardTime(const QDate& date, const QTime& time);

/// The current moment as China Standard Time wall clock.
QDateTime chinaStandardNow();

/// The zero date-time, 1899-12-30 00:00:00.
QDateTime zeroDateTime();

/// "2014年1月2日20时30分1秒": no leading zeros; the time shortens to "20时30分" when the seconds are 0,
/// to "20时" when minutes and seconds are 0, and is left out when the whole time is 0.
QString fullDateTimeText(const QDateTime& dateTime);

/// The draw-time text derived from the full text: "2014-1-2 20:30:1".
QString drawTimeText(const QDateTime& dateTime);

/// The plan store's time format: "2014-3-7-9:5:0" (year-month-day-hour:minute:second, no leading zeros).
QString formatStoreTime(const QDateTime& dateTime);

/// Reads a date-time written as numbers with any separators between them: the store format
/// ("2014-3-7-9:5:0"), the Chinese form ("2011年1月4日20时30分01秒"), ISO ("2014-03-07 09:05:00").
/// Year, month and day are required; hour, minute and second default to 0. nullopt when not a valid date-time.
std::optional<QDateTime> parseDateTimeText(QStringView text);

} // namespace common
