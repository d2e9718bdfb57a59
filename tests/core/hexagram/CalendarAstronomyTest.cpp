#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <string>
#include <tuple>

#include "CalendarTestData.h"
#include "core/hexagram/calendar/Astronomy.h"

namespace {

using namespace calendar;

constexpr std::array<const char*, 24> TERM_NAMES = {"小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨",
                                                    "立夏", "小满", "芒种", "夏至", "小暑", "大暑", "立秋", "处暑",
                                                    "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至"};

int termIndex(const std::string& name)
{
    const auto it = std::find(TERM_NAMES.begin(), TERM_NAMES.end(), name);
    return it == TERM_NAMES.end() ? -1 : static_cast<int>(it - TERM_NAMES.begin());
}

TEST(CalendarAstronomy, SolarTermsMatchPublishedMoments)
{
    const auto rows = calendartest::dataCsvRows("solar-terms-sample.csv");
    ASSERT_EQ(rows.size(), 144u);

    // Up to 2025 ΔT is observed; later terms rest on a ΔT prediction, which the reference made its own way.
    double worstObserved[2] = {0.0, 0.0}; // sectional, principal
    double worstPredicted[2] = {0.0, 0.0};
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 3u);
        SCOPED_TRACE(row[0] + " " + row[1]);
        const int year = std::stoi(row[0]);
        const int index = termIndex(row[1]);
        ASSERT_GE(index, 0);
        const CivilTime published = calendartest::parseMoment(row[2]);
        const double errorSeconds =
            (astro::solarTermMomentJd(year, index) - astro::jdFromCivil(published, astro::CST_OFFSET_HOURS)) * 86400.0;
        const bool predicted = year > 2025;
        EXPECT_LE(std::abs(errorSeconds), predicted ? 60.0 : 30.0);
        double& worst = (predicted ? worstPredicted : worstObserved)[index % 2];
        worst = std::max(worst, std::abs(errorSeconds));
    }
    std::cout << "solar terms, largest error to 2025: sectional " << worstObserved[0] << " s, principal "
              << worstObserved[1] << " s; after 2025: sectional " << worstPredicted[0] << " s, principal "
              << worstPredicted[1] << " s\n";
    RecordProperty("worst_term_error_to_2025_s", std::to_string(std::max(worstObserved[0], worstObserved[1])));
    RecordProperty("worst_term_error_after_2025_s", std::to_string(std::max(worstPredicted[0], worstPredicted[1])));
}

TEST(CalendarAstronomy, NewMoonMatchesMeeusWorkedExample)
{
    // Astronomical Algorithms, example 49.a: the new moon of 1977 February, k = −283, JDE 2443192.65118.
    EXPECT_NEAR(astro::newMoonJdTt(-283), 2443192.65118, 1.0 / 86400.0);
}

TEST(CalendarAstronomy, DeltaTFollowsObservedValues)
{
    // Published ΔT (seconds) at the start of the year; the model must stay close and continuous at its seams.
    struct Observed
    {
        double year;
        double seconds;
    };
    const Observed observed[] = {{1900, -2.7}, {1910, 10.4}, {1930, 24.0}, {1950, 29.2},
                                 {1970, 40.2}, {1990, 56.9}, {2000, 63.8}, {2024, 69.2}};
    for (const auto& o : observed)
        EXPECT_NEAR(astro::deltaTSeconds(o.year), o.seconds, 0.7) << o.year;
    for (const double seam : {1920.0, 1941.0, 1961.0, 1986.0, 2005.0, 2025.0})
        EXPECT_NEAR(astro::deltaTSeconds(seam - 1e-6), astro::deltaTSeconds(seam + 1e-6), 0.3) << seam;
    EXPECT_NEAR(astro::deltaTSeconds(2048.0), 71.0, 1.0);
}

TEST(CalendarAstronomy, CivilTimeRoundTripsThroughJulianDay)
{
    const CivilTime moments[] = {
        {1901, 2, 19, 0, 0, 0}, {1928, 12, 31, 23, 59, 59}, {2000, 2, 29, 12, 0, 1}, {2048, 12, 31, 23, 59, 59}};
    for (const auto& t : moments) {
        const CivilTime back =
            astro::civilFromJd(astro::jdFromCivil(t, astro::CST_OFFSET_HOURS), astro::CST_OFFSET_HOURS);
        EXPECT_EQ(std::tie(back.year, back.month, back.day, back.hour, back.minute, back.second),
                  std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second));
    }
    EXPECT_DOUBLE_EQ(astro::jdFromCivil(CivilTime{2000, 1, 1, 12, 0, 0}, 0.0), astro::J2000);
}

} // namespace
