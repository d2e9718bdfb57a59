#include <gtest/gtest.h>

#include "HexagramFakeCalendar.h"
#include "core/hexagram/HexagramCast.h"
#include "core/hexagram/NajiaTables.h"

using namespace hexagram;

namespace {

QString nameOf(int upper, int lower)
{
    return NajiaTables::instance().hexagramName(upper, lower);
}

} // namespace

TEST(HexagramCast, NumberCasting)
{
    struct Case
    {
        const char* name;
        qint64 n;
        int day;
        const char* primary;
        int moving;
        const char* changed;
    };
    const Case cases[] = {
        {"zero on the 8th", 0, 8, "坤为地", 2, "地水师"},
        {"issue 2014001 on the 7th", 2014001, 7, "天地否", 6, "泽地萃"},
        {"issue 2014001 on the 20th", 2014001, 20, "天风姤", 1, "乾为天"},
        // n + day passes 2^31: the sum must not wrap around.
        {"largest number on the 31st", 2147483647, 31, "山水蒙", 2, "山地剥"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const HexagramCast& cast : {castFromIssueNumber(c.n, c.day), castFromReportedNumber(c.n, c.day)}) {
            EXPECT_EQ(nameOf(cast.upperTrigram, cast.lowerTrigram), QString::fromUtf8(c.primary));
            EXPECT_EQ(cast.movingLines, QList<int>{c.moving});
            EXPECT_EQ(nameOf(cast.changedUpperTrigram, cast.changedLowerTrigram), QString::fromUtf8(c.changed));
        }
    }
    const HexagramCast fou = castFromIssueNumber(2014001, 7);
    EXPECT_EQ(fou.lineCode(), u"222111");
    EXPECT_EQ(fou.changedLineCode(), u"222112");
}

TEST(HexagramCast, LineCodeCasting)
{
    struct Case
    {
        const char* name;
        const char16_t* code;
        QList<int> moving;
        const char* primary;
        const char* changed;
    };
    const Case cases[] = {
        {"six moving lines give the complement", u"111111", {1, 2, 3, 4, 5, 6}, "乾为天", "坤为地"},
        {"no moving line keeps the hexagram", u"121212", {}, "水火既济", "水火既济"},
        {"moving lines in toss order", u"222121", {5, 2}, "火地晋", "天水讼"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const HexagramCast& cast : {castFromCoinToss(c.code, c.moving), castFromManualEntry(c.code, c.moving)}) {
            EXPECT_EQ(nameOf(cast.upperTrigram, cast.lowerTrigram), QString::fromUtf8(c.primary));
            EXPECT_EQ(nameOf(cast.changedUpperTrigram, cast.changedLowerTrigram), QString::fromUtf8(c.changed));
            EXPECT_EQ(cast.movingLines, c.moving);
        }
    }
}

TEST(HexagramCast, DateTimeCastingAddsCalendarNumbers)
{
    // 2014-03-22 21:30:01: year 甲午 (Y = 7), month 丁卯 (M = 2), lunar day 22, hour 辛亥 (H = 12).
    // Upper (7 + 2 + 22) mod 8 = 7 艮, lower 43 mod 8 = 3 离, moving 43 mod 6 = 1: 山火贲 into 艮为山.
    testsupport::FakeCalendar calendar;
    calendar.add({2014, 3, 22, 21, 30, 1}, 31, 4, 29, 48, 22);
    const HexagramCast cast = castFromDateTime(QDateTime(QDate(2014, 3, 22), QTime(21, 30, 1)), calendar.function());
    EXPECT_EQ(nameOf(cast.upperTrigram, cast.lowerTrigram), QString::fromUtf8("山火贲"));
    EXPECT_EQ(cast.movingLines, QList<int>{1});
    EXPECT_EQ(nameOf(cast.changedUpperTrigram, cast.changedLowerTrigram), QString::fromUtf8("艮为山"));

    // Outside the calendar every number is 0: upper and lower 8, moving line 6.
    const HexagramCast outside = castFromDateTime(QDateTime(QDate(1901, 2, 18), QTime(21, 30, 1)), calendar.function());
    EXPECT_EQ(nameOf(outside.upperTrigram, outside.lowerTrigram), QString::fromUtf8("坤为地"));
    EXPECT_EQ(outside.movingLines, QList<int>{6});
}

TEST(HexagramCast, CompleteCastCheck)
{
    EXPECT_TRUE(isCompleteCast(u"121212", {}));
    EXPECT_TRUE(isCompleteCast(u"111111", {6, 1}));
    EXPECT_FALSE(isCompleteCast(u"12121", {}));
    EXPECT_FALSE(isCompleteCast(u"121213", {}));
    EXPECT_FALSE(isCompleteCast(u"121212", {7}));
    EXPECT_FALSE(isCompleteCast(u"121212", {0}));
    EXPECT_FALSE(isCompleteCast(u"121212", {2, 2}));
}
