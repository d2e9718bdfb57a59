#pragma once

#include "core/hexagram/calendar/ChineseCalendar.h"

#include <cstdint>

/// Solar and lunar positions for the Chinese calendar: pure functions of a Julian day, no state.
namespace calendar::astro {

constexpr double J2000 = 2451545.0;                                            ///< Julian day of 2000-01-01 12:00 TT
constexpr double UNIX_EPOCH_JD = 2440587.5;                                    ///< Julian day of 1970-01-01 00:00 UT
constexpr double CST_OFFSET_HOURS = 8.0;                                       ///< China Standard Time, UTC+8
constexpr double BEIJING_LMT_OFFSET_HOURS = 7.0 + 45.0 / 60.0 + 40.0 / 3600.0; ///< local mean time of 116°25′E

/// Days from 1970-01-01 to a proleptic Gregorian date (negative before it). Howard Hinnant's days_from_civil.
constexpr std::int64_t daysFromCivil(int year, int month, int day)
{
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

/// The proleptic Gregorian date of a day count from 1970-01-01.
void civilFromDays(std::int64_t days, int& year, int& month, int& day);

/// Julian day (UT) of a wall-clock moment in a zone `utcOffsetHours` east of Greenwich.
double jdFromCivil(const CivilTime& t, double utcOffsetHours);

/// The wall-clock moment, rounded to the nearest second, of Julian day `jdUt` in a zone `utcOffsetHours`
/// east of Greenwich.
CivilTime civilFromJd(double jdUt, double utcOffsetHours);

/// ΔT = TT − UT in seconds at a decimal year. Espenak–Meeus polynomials (NASA Five Millennium Canon) up to
/// 2005; yearly IERS values 2005–2025; after 2025 a linear prediction of +0.08 s a year (69.1 s in 2025,
/// 71.0 s in 2048). Valid 1890–2060; outside it the nearest end's polynomial is extrapolated.
double deltaTSeconds(double decimalYear);

/// Apparent geocentric ecliptic longitude of the Sun, degrees in [0, 360), at Julian day `jdTt` (TT), referred
/// to the true equinox of date. Method: VSOP87D heliocentric Earth longitude (L0 terms down to 5e-8 rad,
/// L1 to 5e-8, L2 to 8e-8, L3 three terms; the tail left out stays below about 0.05″ RMS for 1900–2050),
/// FK5 correction −0.09033″, the IAU 2000 precession-rate correction −0.29965″ a century, IAU 1980 nutation in
/// longitude (the 35 largest terms; the rest sum to under 0.01″), annual aberration −20.4898″/R with R from the
/// main VSOP87D radius terms. Measured against the 144 published solar terms of 1901, 1950, 2000, 2014, 2024 and
/// 2048 (sxwnl, agreeing with IAU SOFA to 3 s): largest difference 3.3 s of time, i.e. about 0.14″.
double apparentSolarLongitudeDeg(double jdTt);

/// Nutation in longitude Δψ in arcseconds at `jdTt`: the 35 largest terms of the IAU 1980 series (Meeus table 22.A).
double nutationLongitudeArcsec(double jdTt);

/// Solar term `index` of Gregorian `year`, 0 = 小寒 (285°), 1 = 大寒 (300°), 2 = 立春 (315°) … 23 = 冬至 (270°):
/// the Julian day (UT) at which the apparent solar longitude reaches 285° + 15°·index. Solved by Newton
/// iteration on apparentSolarLongitudeDeg to 1e-7 day; converted with deltaTSeconds.
double solarTermMomentJd(int year, int index);

/// New moon number `k` (k = 0 is the new moon of 2000-01-06; one step per lunation): Julian day (TT) of the
/// true conjunction in longitude. Method: Meeus, Astronomical Algorithms ch. 49, with all 25 periodic terms
/// and the 14 planetary arguments; it reproduces Meeus's example 49.a to the second. No new moon of 1900–2049
/// falls within 120 s of the calendar's midnight, so errors of this size cannot move a lunar day.
double newMoonJdTt(int k);

/// newMoonJdTt(k) converted to UT with deltaTSeconds.
double newMoonJd(int k);

} // namespace calendar::astro
