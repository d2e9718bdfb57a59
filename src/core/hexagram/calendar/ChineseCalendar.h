#pragma once

#include <string>

namespace calendar {

/// A wall-clock moment in China Standard Time (UTC+8).
struct CivilTime
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

/// The sexagenary calendar's answer for one moment. Outside the supported range (1901-02-19 to 2048-12-31)
/// every number is 0 and `inRange` is false.
struct CalendarAnswer
{
    bool inRange = false;
    int yearNumber = 0; ///< sexagenary number 1..60 (甲子 = 1 ... 癸亥 = 60)
    int monthNumber = 0;
    int dayNumber = 0;
    int hourNumber = 0;
    int lunarYear = 0;  ///< Gregorian year in which the lunar year began
    int lunarMonth = 0; ///< 1..12
    int lunarDay = 0;   ///< 1..30
    bool leapMonth = false;
};

/// The four pillars and the lunar date of a moment (China Standard Time).
CalendarAnswer pillarsAt(const CivilTime& cst);

/// The two-character pillar text of a sexagenary number in UTF-8 ("甲子" for 1); empty for 0 or out of 1..60.
std::string pillarText(int sexagenaryNumber);

} // namespace calendar
