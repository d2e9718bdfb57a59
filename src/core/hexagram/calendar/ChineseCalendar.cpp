#include "core/hexagram/calendar/ChineseCalendar.h"

#include "core/hexagram/calendar/Astronomy.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace calendar {

namespace {

using astro::daysFromCivil;

constexpr std::int64_t EPOCH_DAY = daysFromCivil(1901, 1, 1); // day count origin of the tables
constexpr std::int64_t FIRST_DAY = daysFromCivil(1901, 2, 19) - EPOCH_DAY;
constexpr std::int64_t LAST_DAY = daysFromCivil(2048, 12, 31) - EPOCH_DAY;
// Until the end of 1928 the calendar placed new moons and terms on days of Beijing local mean time. That moves
// four new moons (1906-04-23, 1914-11-17, 1916-02-03, 1920-11-10: just after midnight CST) and seven terms to the
// day before; only the new moons change lunar days (1916's new year among them), no month number or leap month.
// The pillars always use the exact moments in CST. The tables are unchanged when every term moves by ±10 s or
// every new moon by ±30 s, far more than the error of either computation.
constexpr std::int64_t STANDARD_TIME_FROM_DAY = daysFromCivil(1929, 1, 1);

/// Month starts where the published calendars differ from the computation above, as calendar libraries keep
/// them: {computed day, published day}. The 4th month of 1906 (丙午年四月初一) is published on 1906-04-24 by
/// every almanac of the time; the mean-time rule above puts its new moon (00:07 CST on the 24th) on the 23rd.
/// The other three months that rule moves (1914-11-17, 1916-02-03, 1920-11-10) agree with the publications.
struct PublishedMonthStart
{
    std::int64_t computedDay;
    std::int64_t publishedDay;
};
constexpr std::array<PublishedMonthStart, 1> PUBLISHED_MONTH_STARTS = {{
    {daysFromCivil(1906, 4, 23), daysFromCivil(1906, 4, 24)},
}};

constexpr int FIRST_TERM_YEAR = 1899; // solstice of 1899 opens the lunar year that holds early 1901
constexpr int LAST_TERM_YEAR = 2050;  // principal terms of January 2050 close the last lunar year used

constexpr int YEAR_1901_NUMBER = 38;  // 辛丑, from 立春 1901
constexpr int MONTH_1901_NUMBER = 27; // 庚寅, the 寅 month of 1901
constexpr int DAY_EPOCH_NUMBER = 16;  // 己卯, 1901-01-01

constexpr std::array<const char*, 10> STEMS = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
constexpr std::array<const char*, 12> BRANCHES = {"子", "丑", "寅", "卯", "辰", "巳",
                                                  "午", "未", "申", "酉", "戌", "亥"};

struct LunarMonth
{
    std::int32_t startDay; // days from 1901-01-01 of the civil day holding the new moon
    std::int16_t lunarYear;
    std::int8_t number; // 1..12
    bool leap;
};

struct Tables
{
    std::vector<double> sectionalSeconds; // every sectional term from 小寒 1901, seconds from 1901-01-01 00:00 CST
    std::vector<std::int32_t> monthStarts;
    std::vector<LunarMonth> months;
};

int mod(std::int64_t a, int n)
{
    const auto r = static_cast<int>(a % n);
    return r < 0 ? r + n : r;
}

/// Sexagenary number 1..60 of a stem 0..9 and a branch 0..11 of equal parity.
int sexagenaryNumber(int stem, int branch)
{
    return mod(6 * stem - 5 * branch, 60) + 1;
}

/// Seconds from 1901-01-01 00:00 CST of a moment given as a Julian day (UT).
double secondsFromEpoch(double jdUt)
{
    const double epochJd = astro::UNIX_EPOCH_JD + static_cast<double>(EPOCH_DAY) - astro::CST_OFFSET_HOURS / 24.0;
    return (jdUt - epochJd) * 86400.0;
}

/// The civil day (from 1901-01-01) on which the calendar places a new moon or a term at `jdUt`: China Standard
/// Time, or Beijing local mean time before 1929.
std::int32_t calendarDayOf(double jdUt)
{
    const auto dayAt = [jdUt](double offsetHours) {
        return static_cast<std::int64_t>(std::floor(jdUt + offsetHours / 24.0 - astro::UNIX_EPOCH_JD));
    };
    const std::int64_t localMeanDay = dayAt(astro::BEIJING_LMT_OFFSET_HOURS);
    const std::int64_t day = localMeanDay < STANDARD_TIME_FROM_DAY ? localMeanDay : dayAt(astro::CST_OFFSET_HOURS);
    return static_cast<std::int32_t>(day - EPOCH_DAY);
}

int civilYearOfDay(std::int64_t dayFromEpoch)
{
    int year = 0, month = 0, day = 0;
    astro::civilFromDays(dayFromEpoch + EPOCH_DAY, year, month, day);
    return year;
}

Tables buildTables()
{
    Tables tables;
    std::vector<std::int32_t> principalDays;
    std::vector<std::int32_t> solsticeDays;
    for (int year = FIRST_TERM_YEAR; year <= LAST_TERM_YEAR; ++year) {
        for (int index = 0; index < 24; ++index) {
            const double jd = astro::solarTermMomentJd(year, index);
            if (index % 2 == 1)
                principalDays.push_back(calendarDayOf(jd));
            else if (year >= 1901)
                tables.sectionalSeconds.push_back(secondsFromEpoch(jd));
            if (index == 23)
                solsticeDays.push_back(calendarDayOf(jd));
        }
    }

    // New moons from before the 1899 solstice to after the last principal term.
    const int firstK = static_cast<int>(std::floor((1899.8 - 2000.0) * 12.3685));
    const int lastK = static_cast<int>(std::ceil((2050.2 - 2000.0) * 12.3685));
    for (int k = firstK; k <= lastK; ++k)
        tables.monthStarts.push_back(calendarDayOf(astro::newMoonJd(k)));
    for (const auto& published : PUBLISHED_MONTH_STARTS) {
        const auto computed = static_cast<std::int32_t>(published.computedDay - EPOCH_DAY);
        const auto it = std::find(tables.monthStarts.begin(), tables.monthStarts.end(), computed);
        if (it != tables.monthStarts.end())
            *it = static_cast<std::int32_t>(published.publishedDay - EPOCH_DAY);
    }

    const auto monthHolding = [&](std::int32_t day) {
        return static_cast<std::size_t>(std::upper_bound(tables.monthStarts.begin(), tables.monthStarts.end(), day) -
                                        tables.monthStarts.begin() - 1);
    };
    const auto hasPrincipalTerm = [&](std::size_t i) {
        const auto it = std::lower_bound(principalDays.begin(), principalDays.end(), tables.monthStarts[i]);
        return it != principalDays.end() && *it < tables.monthStarts[i + 1];
    };

    // Winter-solstice rule: the month holding the solstice is month 11. A span of 13 months between two such
    // months holds a leap month: the first one without a principal term, numbered after the month before it.
    tables.months.resize(tables.monthStarts.size(), LunarMonth{0, 0, 0, false});
    for (std::size_t s = 0; s + 1 < solsticeDays.size(); ++s) {
        const std::size_t from = monthHolding(solsticeDays[s]);
        const std::size_t to = monthHolding(solsticeDays[s + 1]);
        bool leapPending = to - from == 13;
        int number = 11;
        for (std::size_t i = from; i < to; ++i) {
            LunarMonth& month = tables.months[i];
            month.startDay = tables.monthStarts[i];
            if (i > from && leapPending && !hasPrincipalTerm(i)) {
                month.leap = true;
                leapPending = false;
            } else if (i > from) {
                number = number % 12 + 1;
            }
            month.number = static_cast<std::int8_t>(number);
        }
    }

    // A lunar year runs from one 正月 to the next and carries the civil year in which its 正月 began.
    int lunarYear = FIRST_TERM_YEAR;
    for (LunarMonth& month : tables.months) {
        if (month.number == 1 && !month.leap)
            lunarYear = civilYearOfDay(month.startDay);
        month.lunarYear = static_cast<std::int16_t>(lunarYear);
    }
    return tables;
}

const Tables& tables()
{
    // Built once on first use; a function-local static is initialised exactly once even under concurrent calls.
    static const Tables built = buildTables();
    return built;
}

bool isValid(const CivilTime& t)
{
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 ||
        t.second < 0 || t.second > 59)
        return false;
    constexpr std::array<int, 12> monthDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leapYear = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    const int days = t.month == 2 && !leapYear ? 28 : monthDays[static_cast<std::size_t>(t.month - 1)];
    return t.day <= days;
}

} // namespace

CalendarAnswer pillarsAt(const CivilTime& cst)
{
    CalendarAnswer answer;
    if (!isValid(cst))
        return answer;
    const std::int64_t day = daysFromCivil(cst.year, cst.month, cst.day) - EPOCH_DAY;
    if (day < FIRST_DAY || day > LAST_DAY)
        return answer;

    const Tables& t = tables();
    const double seconds = static_cast<double>(day * 86400 + cst.hour * 3600 + cst.minute * 60 + cst.second);

    // Sectional term j (0 = 小寒 1901) opens a month whose branch is 丑 + j; 立春 (j ≡ 1 mod 12) opens a year.
    const auto passed = std::upper_bound(t.sectionalSeconds.begin(), t.sectionalSeconds.end(), seconds);
    const std::int64_t sectional = passed - t.sectionalSeconds.begin() - 1;
    const std::int64_t monthsFrom1901 = sectional - 1;
    answer.monthNumber = mod(MONTH_1901_NUMBER - 1 + monthsFrom1901, 60) + 1;
    const std::int64_t yearsFrom1901 = monthsFrom1901 >= 0 ? monthsFrom1901 / 12 : (monthsFrom1901 - 11) / 12;
    answer.yearNumber = mod(YEAR_1901_NUMBER - 1 + yearsFrom1901, 60) + 1;

    // From 23:00 on the next day's pillar applies, and the hour stem follows that day.
    const std::int64_t pillarDay = day + (cst.hour >= 23 ? 1 : 0);
    answer.dayNumber = mod(DAY_EPOCH_NUMBER - 1 + pillarDay, 60) + 1;
    const int dayStem = (answer.dayNumber - 1) % 10;
    const int hourBranch = (cst.hour + 1) / 2 % 12;
    const int hourStem = (dayStem % 5 * 2 + hourBranch) % 10;
    answer.hourNumber = sexagenaryNumber(hourStem, hourBranch);

    const auto monthIt = std::upper_bound(t.monthStarts.begin(), t.monthStarts.end(), static_cast<std::int32_t>(day));
    const LunarMonth& month = t.months[static_cast<std::size_t>(monthIt - t.monthStarts.begin() - 1)];
    answer.lunarYear = month.lunarYear;
    answer.lunarMonth = month.number;
    answer.lunarDay = static_cast<int>(day - month.startDay + 1);
    answer.leapMonth = month.leap;
    answer.inRange = true;
    return answer;
}

std::string pillarText(int sexagenaryNumber)
{
    if (sexagenaryNumber < 1 || sexagenaryNumber > 60)
        return {};
    const auto index = static_cast<std::size_t>(sexagenaryNumber - 1);
    return std::string(STEMS[index % 10]) + BRANCHES[index % 12];
}

} // namespace calendar
