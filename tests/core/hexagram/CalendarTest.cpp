#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>

#include "CalendarTestData.h"
#include "core/hexagram/calendar/Astronomy.h"
#include "core/hexagram/calendar/ChineseCalendar.h"

namespace {

using namespace calendar;

CivilTime shifted(const CivilTime& t, int seconds)
{
    return astro::civilFromJd(astro::jdFromCivil(t, astro::CST_OFFSET_HOURS) + seconds / 86400.0,
                              astro::CST_OFFSET_HOURS);
}

TEST(Calendar, ReproducesPublishedAnchors)
{
    // Among them 1933-07-22 and 1978-09-02 (lunar day 30), where widely copied lunar tables are a day off.
    const auto rows = calendartest::dataCsvRows("calendar-anchors.csv");
    ASSERT_EQ(rows.size(), 39u);
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 10u);
        SCOPED_TRACE(row[0]);
        const CalendarAnswer a = pillarsAt(calendartest::parseMoment(row[0]));
        ASSERT_TRUE(a.inRange);
        EXPECT_EQ(a.yearNumber, std::stoi(row[5]));
        EXPECT_EQ(a.monthNumber, std::stoi(row[6]));
        EXPECT_EQ(a.dayNumber, std::stoi(row[7]));
        EXPECT_EQ(a.hourNumber, std::stoi(row[8]));
        EXPECT_EQ(a.lunarDay, std::stoi(row[9]));
        EXPECT_EQ(pillarText(a.yearNumber) + pillarText(a.monthNumber) + pillarText(a.dayNumber) +
                      pillarText(a.hourNumber),
                  row[1] + row[2] + row[3] + row[4]);
    }
}

TEST(Calendar, YearAndMonthPillarsTurnAtTheSectionalTerm)
{
    // 立春 2014 turns 癸巳 丑 into 甲午 寅; 惊蛰 2024 turns the 寅 month of 甲辰 into its 卯 month.
    struct TermCase
    {
        const char* year;
        const char* term;
        int yearBefore, monthBefore, yearAfter, monthAfter;
    };
    const TermCase cases[] = {{"2014", "立春", 30, 2, 31, 3}, {"2024", "惊蛰", 41, 3, 41, 4}};
    const auto published = calendartest::dataCsvRows("solar-terms-sample.csv");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.year) + c.term);
        const auto row = std::find_if(published.begin(), published.end(),
                                      [&](const auto& r) { return r[0] == c.year && r[1] == c.term; });
        ASSERT_NE(row, published.end());
        const CivilTime moment = calendartest::parseMoment((*row)[2]);
        const CalendarAnswer before = pillarsAt(shifted(moment, -60));
        const CalendarAnswer after = pillarsAt(shifted(moment, 60));
        EXPECT_EQ(before.yearNumber, c.yearBefore);
        EXPECT_EQ(before.monthNumber, c.monthBefore);
        EXPECT_EQ(after.yearNumber, c.yearAfter);
        EXPECT_EQ(after.monthNumber, c.monthAfter);
        EXPECT_EQ(before.dayNumber, after.dayNumber);
    }
}

TEST(Calendar, DayAndHourPillarsTurnAt23)
{
    struct HourCase
    {
        const char* name;
        CivilTime moment;
        int day, hour;
    };
    const HourCase cases[] = {
        {"noon 2000-01-01 is 戊午", {2000, 1, 1, 12, 0, 0}, 55, 55},
        {"22:59:59 keeps the day 庚寅, hour 丁亥", {2014, 3, 20, 22, 59, 59}, 27, 24},
        {"23:30 takes the next day 辛卯, hour 戊子", {2014, 3, 20, 23, 30, 0}, 28, 25},
        {"00:30 same day 辛卯, hour 戊子", {2014, 3, 21, 0, 30, 0}, 28, 25},
        {"01:00 hour 己丑", {2014, 3, 21, 1, 0, 0}, 28, 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CalendarAnswer a = pillarsAt(c.moment);
        EXPECT_EQ(a.dayNumber, c.day);
        EXPECT_EQ(a.hourNumber, c.hour);
    }
    // The lunar day follows the civil date, not the 23:00 change.
    EXPECT_EQ(pillarsAt({2014, 3, 20, 23, 30, 0}).lunarDay, pillarsAt({2014, 3, 20, 12, 0, 0}).lunarDay);
}

TEST(Calendar, AnswersOnlyInsideTheSupportedRange)
{
    struct RangeCase
    {
        const char* name;
        CivilTime moment;
        bool inRange;
    };
    const RangeCase cases[] = {
        {"1901-02-18 23:59:59", {1901, 2, 18, 23, 59, 59}, false},
        {"1901-02-19 00:00", {1901, 2, 19, 0, 0, 0}, true},
        {"2048-12-31 23:59:59", {2048, 12, 31, 23, 59, 59}, true},
        {"2049-01-01 00:00", {2049, 1, 1, 0, 0, 0}, false},
        {"month 13", {2000, 13, 1, 0, 0, 0}, false},
        {"2001-02-29", {2001, 2, 29, 0, 0, 0}, false},
        {"hour 24", {2000, 1, 1, 24, 0, 0}, false},
        {"second 60", {2000, 1, 1, 0, 0, 60}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CalendarAnswer a = pillarsAt(c.moment);
        EXPECT_EQ(a.inRange, c.inRange);
        if (!c.inRange) {
            EXPECT_EQ(a.yearNumber + a.monthNumber + a.dayNumber + a.hourNumber, 0);
            EXPECT_EQ(a.lunarYear + a.lunarMonth + a.lunarDay, 0);
        }
    }
}

TEST(Calendar, PillarTextNamesStemAndBranch)
{
    const std::pair<int, const char*> cases[] = {{1, "甲子"},  {2, "乙丑"}, {11, "甲戌"}, {38, "辛丑"}, {55, "戊午"},
                                                 {60, "癸亥"}, {0, ""},     {61, ""},     {-1, ""}};
    for (const auto& [number, text] : cases)
        EXPECT_EQ(pillarText(number), text) << number;
}

TEST(Calendar, LunarDaysRunWholeMonthsAcrossTheRange)
{
    // Walk every civil day: the lunar day counts up by one or starts a new month of 29 or 30 days, and month
    // numbers advance by one except that a leap month repeats its predecessor's number.
    CivilTime day{1901, 2, 19, 12, 0, 0};
    CalendarAnswer previous = pillarsAt(day);
    ASSERT_EQ(previous.lunarDay, 1);
    ASSERT_EQ(previous.lunarMonth, 1);
    int leapMonths = 0;
    int days = 1;
    for (;;) {
        day = shifted(day, 86400);
        const CalendarAnswer a = pillarsAt(day);
        if (!a.inRange)
            break;
        ++days;
        SCOPED_TRACE(std::to_string(day.year) + "-" + std::to_string(day.month) + "-" + std::to_string(day.day));
        ASSERT_GE(a.lunarDay, 1);
        ASSERT_LE(a.lunarDay, 30);
        if (a.lunarDay == previous.lunarDay + 1) {
            ASSERT_EQ(a.lunarMonth, previous.lunarMonth);
            ASSERT_EQ(a.leapMonth, previous.leapMonth);
        } else {
            ASSERT_EQ(a.lunarDay, 1);
            ASSERT_GE(previous.lunarDay, 29);
            if (a.leapMonth) {
                ++leapMonths;
                ASSERT_EQ(a.lunarMonth, previous.lunarMonth);
            } else {
                ASSERT_EQ(a.lunarMonth, previous.lunarMonth % 12 + 1);
            }
            ASSERT_EQ(a.lunarYear, previous.lunarYear + (a.lunarMonth == 1 && !a.leapMonth ? 1 : 0));
        }
        previous = a;
    }
    EXPECT_EQ(days, 54008); // 1901-02-19 … 2048-12-31
    // Seven leap months in 19 years: 54 or 55 of them in these 147.9 years.
    EXPECT_GE(leapMonths, 54);
    EXPECT_LE(leapMonths, 55);
    std::cout << "lunar calendar: " << days << " days, " << leapMonths << " leap months\n";
}

TEST(Calendar, LeapMonthsAndNewYearsFollowTheSolsticeRule)
{
    struct LunarCase
    {
        const char* name;
        CivilTime date;
        int year, month, day;
        bool leap;
    };
    const LunarCase cases[] = {
        {"new year 1949", {1949, 1, 29, 12, 0, 0}, 1949, 1, 1, false},
        {"new year 2000", {2000, 2, 5, 12, 0, 0}, 2000, 1, 1, false},
        {"eve of 2000", {2000, 2, 4, 12, 0, 0}, 1999, 12, 29, false},
        {"闰十月 1984", {1984, 11, 23, 12, 0, 0}, 1984, 10, 1, true},
        {"闰六月 2017", {2017, 7, 23, 12, 0, 0}, 2017, 6, 1, true},
        {"闰四月 2020", {2020, 5, 23, 12, 0, 0}, 2020, 4, 1, true},
        {"闰二月 2023", {2023, 3, 22, 12, 0, 0}, 2023, 2, 1, true},
        {"month 11 of 2033 holds the solstice", {2033, 12, 21, 12, 0, 0}, 2033, 11, 30, false},
        {"闰十一月 2033", {2033, 12, 22, 12, 0, 0}, 2033, 11, 1, true},
        // Before 1929 a new moon's day is that of Beijing mean time (UTC+7:45:40). These three fell just after
        // midnight CST (00:01–00:07) and so one day earlier.
        {"1914 month 10, new moon 23:47 mean time", {1914, 11, 17, 12, 0, 0}, 1914, 10, 1, false},
        {"new year 1916, new moon 23:51 mean time", {1916, 2, 3, 12, 0, 0}, 1916, 1, 1, false},
        {"1920 month 10, new moon 23:50 mean time", {1920, 11, 10, 12, 0, 0}, 1920, 10, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CalendarAnswer a = pillarsAt(c.date);
        EXPECT_EQ(a.lunarYear, c.year);
        EXPECT_EQ(a.lunarMonth, c.month);
        EXPECT_EQ(a.lunarDay, c.day);
        EXPECT_EQ(a.leapMonth, c.leap);
    }
}

TEST(Calendar, TheFourthMonthOf1906StartsOnThePublishedDay)
{
    // 丙午年四月初一 is 1906-04-24 in the published calendars, though its new moon falls on the 23rd by
    // Beijing mean time; the months around it keep their starts: 三月 gets 30 days, 四月 29, 闰四月 starts 05-23.
    struct DayCase
    {
        CivilTime date;
        int month, day;
        bool leap = false;
    };
    const DayCase cases[] = {
        {{1906, 3, 24, 12, 0, 0}, 2, 30}, {{1906, 3, 25, 0, 0, 0}, 3, 1},     {{1906, 4, 22, 12, 0, 0}, 3, 29},
        {{1906, 4, 23, 0, 0, 0}, 3, 30},  {{1906, 4, 23, 23, 59, 59}, 3, 30}, {{1906, 4, 24, 0, 0, 0}, 4, 1},
        {{1906, 4, 25, 12, 0, 0}, 4, 2},  {{1906, 5, 22, 12, 0, 0}, 4, 29},   {{1906, 5, 23, 12, 0, 0}, 4, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.date.month) + "-" + std::to_string(c.date.day) + " " +
                     std::to_string(c.date.hour));
        const CalendarAnswer a = pillarsAt(c.date);
        EXPECT_EQ(a.lunarYear, 1906);
        EXPECT_EQ(a.lunarMonth, c.month);
        EXPECT_EQ(a.lunarDay, c.day);
        EXPECT_EQ(a.leapMonth, c.leap);
    }
}

} // namespace
