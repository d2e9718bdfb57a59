#include <gtest/gtest.h>

#include "core/draws/DrawCheck.h"

namespace {

struct RedsCase
{
    const char* name;
    const char* text;
    bool ok;
};

const RedsCase kReds[] = {
    {"ascending", "01 05 12 20 23 31", true},         {"drawing order", "31 05 12 01 23 20", true},
    {"33 is the top red", "01 02 03 04 05 33", true}, {"red 34", "01 02 03 04 05 34", false},
    {"red 00", "00 02 03 04 05 06", false},           {"repeated red", "01 02 03 04 05 05", false},
    {"one digit", "1 02 03 04 05 06", false},         {"five reds", "01 02 03 04 05", false},
    {"seven reds", "01 02 03 04 05 06 07", false},    {"double space", "01  02 03 04 05 06", false},
    {"comma separated", "01,02,03,04,05,06", false},  {"full-width digit", "０1 02 03 04 05 06", false},
};

TEST(DrawCheck, RedsAreSixDistinctTwoDigitNumbersInRange)
{
    for (const auto& c : kReds) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(draws::isWellFormedReds(QString::fromUtf8(c.text)), c.ok);
    }
}

TEST(DrawCheck, IssueAndBlue)
{
    EXPECT_TRUE(draws::isWellFormedIssue(u"2010001"));
    EXPECT_FALSE(draws::isWellFormedIssue(u"201001"));
    EXPECT_FALSE(draws::isWellFormedIssue(u"20100a1"));
    EXPECT_TRUE(draws::isWellFormedBlue(u"16"));
    EXPECT_FALSE(draws::isWellFormedBlue(u"17"));
    EXPECT_FALSE(draws::isWellFormedBlue(u"7"));
    EXPECT_FALSE(draws::isWellFormedBlue(u"00"));
}

} // namespace
