#include <gtest/gtest.h>

#include "core/numbers/NumberList.h"
#include "core/numbers/NumberStats.h"
#include "support/DrawFixtures.h"

using numbers::NumberStats;

namespace {

QStringList reds(const char* text)
{
    return QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts);
}

struct RemoveCase
{
    const char* list;
    const char* x;
    const char* expected;
};

const RemoveCase kRemoveCases[] = {
    {"01,02,03", "03", "01,02"},
    {"01,02,03", "02", "01,03"},
    {"01,02,03", "01", "02,03"},
    {"01,02", "05", "01,02"},
    {"10,21,33", "11", "10,21,33"},
    // A single element is "last" and has no "," before it: it stays.
    {"12", "12", "12"},
};

struct StatsCase
{
    const char* name;
    const char* numbers;
    const char* oddEven;
    const char* smallBig;
    const char* primeComposite;
    const char* sum;
};

const StatsCase kStatsCases[] = {
    {"worked draw", "01 05 12 20 23 31", "4:2", "3:3", "4:2", "92"},
    {"all even", "02 04 06 08 10 12", "0:6", "6:0", "1:5", "42"},
    {"16 small, 17 big", "16 17", "1:1", "1:1", "1:1", "33"},
    {"1 prime side, 9 and 33 composite", "01 09 33", "3:0", "2:1", "1:2", "43"},
    {"empty list", "", "0:0", "0:0", "0:0", "0"},
    {"not a number counts 0", "xx 03", "1:1", "2:0", "1:1", "3"},
    {"only six are summed", "01 02 03 04 05 06 07", "4:3", "7:0", "5:2", "21"},
};

} // namespace

TEST(NumberList, RemoveNumberTakesWholeElements)
{
    for (const auto& c : kRemoveCases) {
        SCOPED_TRACE(c.list + std::string(" - ") + c.x);
        EXPECT_EQ(numbers::removeNumber(QString::fromUtf8(c.list), QString::fromUtf8(c.x)),
                  QString::fromUtf8(c.expected));
    }
}

TEST(NumberStats, FiguresOfNumberLists)
{
    for (const auto& c : kStatsCases) {
        SCOPED_TRACE(c.name);
        const QStringList n = reds(c.numbers);
        EXPECT_EQ(NumberStats::oddEven(n), QString::fromUtf8(c.oddEven));
        EXPECT_EQ(NumberStats::smallBig(n), QString::fromUtf8(c.smallBig));
        EXPECT_EQ(NumberStats::primeComposite(n), QString::fromUtf8(c.primeComposite));
        EXPECT_EQ(NumberStats::sumOfSix(n), QString::fromUtf8(c.sum));
    }
}

TEST(NumberStats, CompositeRedBalls)
{
    QStringList notComposite;
    for (int n = 1; n <= 33; ++n) {
        if (!NumberStats::isComposite(n))
            notComposite.append(QString::number(n));
    }
    EXPECT_EQ(notComposite.join(u','), QStringLiteral("1,2,3,5,7,11,13,17,19,23,29,31"));
    EXPECT_TRUE(NumberStats::isComposite(0));
}

TEST(NumberStats, DescribeDrawWritesTheStatisticsLine)
{
    NumberStats stats;
    EXPECT_TRUE(stats.text().isEmpty());
    stats.describeDraw(testsupport::makeDraw(1, QStringLiteral("2014035"), QStringLiteral("2014-03-25"),
                                             QStringLiteral("01 05 12 20 23 31"), QStringLiteral("07")));
    EXPECT_EQ(stats.text(),
              QStringLiteral("第:2014035期数据:红球号【01 05 12 20 23 31】,蓝球号【07】  奇偶比为4:2 大小比为3:3 "
                             "质合比为4:2 和值为92\r\n"));
    stats.describeDraw(testsupport::makeDraw(2, QStringLiteral("2014036"), QStringLiteral("2014-03-27"),
                                             QStringLiteral("02 04 06 08 10 12"), QStringLiteral("16")));
    EXPECT_TRUE(stats.text().startsWith(QStringLiteral("第:2014036期")));
    EXPECT_TRUE(stats.text().endsWith(QStringLiteral("质合比为1:5 和值为42\r\n")));
}
