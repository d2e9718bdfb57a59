#include <gtest/gtest.h>

#include "core/plans/NextIssue.h"

using namespace Qt::Literals::StringLiterals;

namespace {

struct NextIssueCase
{
    const char* name;
    const char* issue;
    const char* drawDate;
    const char* nextDate; ///< "" when there is none
    const char* expected; ///< "" for no issue
};

const NextIssueCase kCases[] = {
    {"Tuesday, same year", "2014034", "2014-03-25", "2014-03-27", "2014035"},
    {"Thursday before the year's last Sunday", "2014151", "2014-12-25", "2014-12-28", "2014152"},
    {"Sunday, next draw still in the year", "2014152", "2014-12-28", "2014-12-30", "2014153"},
    {"Tuesday, next draw on New Year's day", "2014153", "2014-12-30", "2015-01-01", "2015001"},
    {"Tuesday, whatever the issue", "2014999", "2014-12-30", "2015-01-01", "2015001"},
    {"Thursday, +3 crosses the year", "2015153", "2015-12-31", "2016-01-03", "2016001"},
    {"Monday goes to Tuesday", "2014033", "2014-03-24", "2014-03-25", "2014034"},
    {"Wednesday goes to Thursday across the year", "2014154", "2014-12-31", "2015-01-01", "2015001"},
    {"Friday goes to Sunday", "2015001", "2015-01-02", "2015-01-04", "2015002"},
    {"Saturday goes to Sunday across the year", "2016152", "2016-12-31", "2017-01-01", "2017001"},
    {"no issue (no draw)", "", "2014-03-25", "2014-03-27", ""},
    {"six digits", "201403", "2014-03-25", "2014-03-27", ""},
    {"not all digits", "20140a4", "2014-03-25", "2014-03-27", ""},
    {"no date", "2014034", "", "", ""},
};

} // namespace

TEST(NextIssue, FollowsTheSundayTuesdayThursdaySchedule)
{
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const QDate drawDate = QDate::fromString(QString::fromLatin1(c.drawDate), Qt::ISODate);
        EXPECT_EQ(plans::nextDrawDate(drawDate), QDate::fromString(QString::fromLatin1(c.nextDate), Qt::ISODate));
        const auto issue = plans::nextIssueAfter(QString::fromLatin1(c.issue), drawDate);
        if (*c.expected == '\0') {
            EXPECT_FALSE(issue.has_value());
        } else {
            ASSERT_TRUE(issue.has_value());
            EXPECT_EQ(*issue, QString::fromLatin1(c.expected));
        }
    }
}

TEST(NextIssue, NamesThePlanAfterItsIssue)
{
    EXPECT_EQ(plans::planNameFor(u"2014035"_s), u"针对2014035期预测方案"_s);
}

TEST(NextIssue, UpcomingDrawDayIsTodayOnADrawDayBeforeHalfPastNine)
{
    struct Case
    {
        QDateTime now;
        QDate expected;
    };
    // 2014-03-16 is a Sunday.
    const Case cases[] = {
        {QDateTime(QDate(2014, 3, 16), QTime(0, 0)), QDate(2014, 3, 16)},
        {QDateTime(QDate(2014, 3, 16), QTime(21, 29, 59)), QDate(2014, 3, 16)},
        {QDateTime(QDate(2014, 3, 16), QTime(21, 30)), QDate(2014, 3, 18)},    // Sunday evening: Tuesday
        {QDateTime(QDate(2014, 3, 17), QTime(9, 0)), QDate(2014, 3, 18)},      // Monday
        {QDateTime(QDate(2014, 3, 18), QTime(23, 0)), QDate(2014, 3, 20)},     // Tuesday night: Thursday
        {QDateTime(QDate(2014, 3, 19), QTime(10, 0, 49)), QDate(2014, 3, 20)}, // Wednesday
        {QDateTime(QDate(2014, 3, 20), QTime(22, 0)), QDate(2014, 3, 23)},     // Thursday night: Sunday
        {QDateTime(QDate(2014, 3, 21), QTime(12, 0)), QDate(2014, 3, 23)},     // Friday
        {QDateTime(QDate(2014, 3, 22), QTime(12, 0)), QDate(2014, 3, 23)},     // Saturday
        {QDateTime(QDate(2014, 12, 30), QTime(21, 45)), QDate(2015, 1, 1)},    // across the year
        {QDateTime(), QDate()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(plans::upcomingDrawDate(c.now), c.expected);
    }
}
