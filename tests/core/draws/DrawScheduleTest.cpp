#include <gtest/gtest.h>

#include "core/common/OleDateTime.h"
#include "core/draws/DrawSchedule.h"
#include "support/DrawFixtures.h"

using namespace Qt::Literals::StringLiterals;
namespace schedule = draws::schedule;

// The rule is checked against every draw ever held: each lies on a draw day, and each issue follows from
// the one before it (a new year's 001 exactly when the year had no draw day left).
TEST(DrawSchedule, EveryRealDrawFollowsTheSchedule)
{
    const auto& real = testsupport::realDraws();
    ASSERT_GT(real.size(), 3000);
    QDate previousDate;
    QString previousIssue;
    int longestGapDays = 0;
    for (const auto& draw : real) {
        const QDate date = common::fromOleDate(draw.riqi).date();
        SCOPED_TRACE(draw.qihao.toStdString());
        EXPECT_TRUE(schedule::isDrawDay(date));
        EXPECT_EQ(date.year(), draw.qihao.left(4).toInt());
        if (previousDate.isValid()) {
            EXPECT_EQ(schedule::issueAfter(previousIssue, previousDate).value_or(u"none"_s), draw.qihao);
            longestGapDays = std::max<int>(longestGapDays, previousDate.daysTo(date));
        }
        previousDate = date;
        previousIssue = draw.qihao;
    }
    EXPECT_EQ(longestGapDays, 51);
    EXPECT_LE(longestGapDays, schedule::LONGEST_GAP_DAYS);
}

TEST(DrawSchedule, DrawDaysAndTheYearsLastDraw)
{
    struct Case
    {
        QDate date;
        bool drawDay;
        bool lastOfYear;
    };
    const Case cases[] = {
        {QDate(2003, 2, 23), true, false},  // the first draw, a Sunday
        {QDate(2003, 2, 20), false, false}, // a Thursday before the game began
        {QDate(2003, 12, 28), true, true},  // 2003 had no Tuesday draws: the 30th is not a draw day
        {QDate(2004, 8, 17), false, false}, // a Tuesday before Tuesday draws began
        {QDate(2004, 8, 24), true, false},  // the first Tuesday draw
        {QDate(2014, 12, 30), true, true},  // Tuesday; the next draw day is 2015-01-01
        {QDate(2015, 12, 31), true, true},  // Thursday
        {QDate(2016, 12, 29), true, true},  // Thursday; the next draw day is Sunday 2017-01-01
        {QDate(2016, 12, 27), true, false}, // Tuesday; the 29th is still to come
        {QDate(2020, 3, 11), false, false}, // Wednesday
        {QDate(2026, 12, 13), true, false}, // Sunday
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(schedule::isDrawDay(c.date), c.drawDay);
        if (c.drawDay) {
            EXPECT_EQ(schedule::isLastDrawDayOfYear(c.date), c.lastOfYear);
        }
    }
}

TEST(DrawSchedule, UpcomingDrawAndDrawDaysMissed)
{
    struct Case
    {
        QDateTime nowCst;
        QDate upcoming;
        int missedSince20261210; ///< draw days passed after Thursday 2026-12-10
    };
    const Case cases[] = {
        {QDateTime(QDate(2026, 12, 10), QTime(21, 14)), QDate(2026, 12, 10), 0}, // Thursday before the draw
        {QDateTime(QDate(2026, 12, 10), QTime(21, 15)), QDate(2026, 12, 13), 0}, // Thursday, drawn
        {QDateTime(QDate(2026, 12, 13), QTime(20, 0)), QDate(2026, 12, 13), 0},  // Sunday, sales closed
        {QDateTime(QDate(2026, 12, 13), QTime(21, 15)), QDate(2026, 12, 15), 1}, // Sunday drawn: one behind
        {QDateTime(QDate(2026, 12, 14), QTime(0, 5)), QDate(2026, 12, 15), 1},   // Monday after midnight
        {QDateTime(QDate(2026, 12, 17), QTime(22, 0)), QDate(2026, 12, 20), 3},
        {QDateTime(QDate(2026, 12, 31), QTime(22, 0)), QDate(2027, 1, 3), 9}, // the year's last draw passed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nowCst.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(schedule::upcomingDrawDay(c.nowCst), c.upcoming);
        EXPECT_EQ(schedule::drawDaysPassedSince(QDate(2026, 12, 10), c.nowCst), c.missedSince20261210);
    }
    EXPECT_EQ(schedule::salesClose(QDate(2026, 12, 13)).toOffsetFromUtc(0),
              QDateTime(QDate(2026, 12, 13), QTime(12, 0), Qt::UTC));
    EXPECT_EQ(schedule::drawMoment(QDate(2026, 12, 13)).toOffsetFromUtc(0),
              QDateTime(QDate(2026, 12, 13), QTime(13, 15), Qt::UTC));
}

TEST(DrawSchedule, IssueAfterRefusesWhatIsNoIssue)
{
    EXPECT_FALSE(schedule::issueAfter(u"201403", QDate(2014, 3, 25)));
    EXPECT_FALSE(schedule::issueAfter(u"２０１４０３４", QDate(2014, 3, 25)));
    EXPECT_FALSE(schedule::issueAfter(u"2014034", QDate()));
    EXPECT_EQ(schedule::issueAfter(u"2014034", QDate(2014, 3, 25)).value_or(u""_s), u"2014035"_s);
}

TEST(DrawSchedule, DrawDaysBetweenCountsAsADayByDayWalkDoes)
{
    const auto walked = [](const QDate& from, const QDate& to) {
        int n = 0;
        for (QDate d = from; d <= to; d = d.addDays(1))
            n += schedule::isDrawDay(d) ? 1 : 0;
        return n;
    };
    const std::pair<QDate, QDate> ranges[] = {
        {QDate(2003, 1, 1), QDate(2003, 12, 31)},  {QDate(2004, 1, 1), QDate(2004, 12, 31)},
        {QDate(2004, 8, 23), QDate(2004, 8, 24)},  {QDate(2020, 3, 12), QDate(2020, 3, 12)},
        {QDate(2020, 3, 13), QDate(2020, 3, 14)},  {QDate(2000, 1, 1), QDate(2026, 12, 14)},
        {QDate(2026, 12, 14), QDate(2026, 12, 1)},
    };
    for (const auto& [from, to] : ranges) {
        SCOPED_TRACE(from.toString(Qt::ISODate).toStdString() + " to " + to.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(schedule::drawDaysBetween(from, to), walked(from, to));
    }
}
