#include <gtest/gtest.h>

#include "core/common/GbkText.h"
#include "core/hexagram/HeTuHints.h"
#include "core/hexagram/NajiaTables.h"
#include "core/hexagram/Sexagenary.h"
#include "core/hexagram/SixSpirits.h"
#include "support/Utf8.h"

using namespace hexagram;

using testsupport::q;

namespace {

} // namespace

TEST(HexagramOrdinals, StemBranchAndMonthNumbers)
{
    struct Case
    {
        const char* text;
        int stem;
        int branch;
        int month;
    };
    const Case cases[] = {
        {"甲", 1, 0, 0},   {"癸", 10, 0, 0}, {"子", 0, 1, 11}, {"丑", 0, 2, 12}, {"寅", 0, 3, 1},
        {"亥", 0, 12, 10}, {"午", 0, 7, 5},  {"", 0, 0, 0},    {"x", 0, 0, 0},   {"金", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(stemNumber(q(c.text)), c.stem);
        EXPECT_EQ(branchNumber(q(c.text)), c.branch);
        EXPECT_EQ(monthNumberOfBranch(q(c.text)), c.month);
    }
}

TEST(HexagramOrdinals, SexagenaryTextsAndVoidBranches)
{
    EXPECT_EQ(sexagenaryText(1), q("甲子"));
    EXPECT_EQ(sexagenaryText(31), q("甲午"));
    EXPECT_EQ(sexagenaryText(55), q("戊午"));
    EXPECT_EQ(sexagenaryText(60), q("癸亥"));
    EXPECT_EQ(sexagenaryText(0), QString());
    EXPECT_EQ(sexagenaryText(61), QString());

    const std::pair<int, const char*> voids[] = {
        {0, "戌亥"},  {1, "戌亥"},  {10, "戌亥"}, {11, "申酉"}, {20, "申酉"}, {21, "午未"}, {27, "午未"},
        {30, "午未"}, {31, "辰巳"}, {40, "辰巳"}, {41, "寅卯"}, {50, "寅卯"}, {51, "子丑"}, {60, "子丑"},
    };
    for (const auto& [day, expected] : voids)
        EXPECT_EQ(voidBranchesOfDay(day), q(expected)) << day;
}

TEST(HexagramSpirits, SequenceByDayStem)
{
    const std::pair<const char*, const char*> cases[] = {
        {"甲", "青龙,朱雀,勾陈,螣蛇,白虎,玄武"}, {"乙", "青龙,朱雀,勾陈,螣蛇,白虎,玄武"},
        {"丙", "朱雀,勾陈,螣蛇,白虎,玄武,青龙"}, {"丁", "朱雀,勾陈,螣蛇,白虎,玄武,青龙"},
        {"戊", "勾陈,螣蛇,白虎,玄武,青龙,朱雀"}, {"己", "螣蛇,白虎,玄武,青龙,朱雀,勾陈"},
        {"庚", "白虎,玄武,青龙,朱雀,勾陈,螣蛇"}, {"辛", "白虎,玄武,青龙,朱雀,勾陈,螣蛇"},
        {"壬", "玄武,青龙,朱雀,勾陈,螣蛇,白虎"}, {"癸", "玄武,青龙,朱雀,勾陈,螣蛇,白虎"},
        {"", "玄武,青龙,朱雀,勾陈,螣蛇,白虎"},
    };
    for (const auto& [stem, sequence] : cases)
        EXPECT_EQ(sixSpiritSequence(q(stem)), q(sequence)) << stem;
}

TEST(HexagramSpirits, SoulMarks)
{
    for (int g = 1; g <= 6; ++g)
        EXPECT_TRUE(soulMark(g).isEmpty()) << g;
    EXPECT_EQ(soulMark(7), q("【游魂】"));
    EXPECT_EQ(soulMark(8), q("【归魂】"));
}

TEST(HexagramSpirits, MovingMarks)
{
    const NajiaTables& t = NajiaTables::instance();
    const QString qianLine3 = t.lineText(1, 1, 4);
    const QString kunLine1 = t.lineText(8, 1, 6);
    struct Case
    {
        const char* name;
        int position;
        QString lineText;
        QList<int> moving;
        QString mark;
    };
    const QString still(10, u' ');
    const Case cases[] = {
        {"moving yang", 3, qianLine3, {3}, QString(6, u' ') + q("○→")},
        {"moving yin", 1, kunLine1, {1}, QString(6, u' ') + q("×→")},
        {"still yang", 3, qianLine3, {1, 2}, still},
        {"no moving line", 1, kunLine1, {}, still},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString mark = movingMark(c.position, c.lineText, c.moving);
        EXPECT_EQ(mark, c.mark);
        EXPECT_EQ(common::gbkWidth(mark), 10);
    }
}

TEST(HexagramHeTu, DigitsOfStemsAndBranches)
{
    const char* stemDigits[] = {"3 8", "3 8", "2 7", "2 7", "5 0", "5 0", "4 9", "4 9", "1 6", "1 6"};
    const QString stems = QString::fromUtf16(STEMS);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(stemHeTuDigits(stems.mid(i, 1)), q(stemDigits[i])) << i;

    // 子 丑 寅 卯 辰 巳 午 未 申 酉 戌 亥
    const char* branchDigits[] = {"1 6", "5 0", "3 8", "3 8", "5 0", "2 7", "2 7", "5 0", "4 9", "4 9", "5 0", "1 6"};
    const char* balls[] = {"01 11 21 31", "10 20", "03 13 23 33", "08 18 28", "25",    "02 12 22 32",
                           "07 17 27",    "30",    "09 19 29",    "04 14 24", "05 15", "06 16 26"};
    const QString branches = QString::fromUtf16(BRANCHES);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(branchHeTuDigits(branches.mid(i, 1)), q(branchDigits[i])) << i;
        EXPECT_EQ(branchBallGroup(branches.mid(i, 1)), q(balls[i])) << i;
    }
    EXPECT_EQ(branchHeTuDigits(q("甲")), QString());
    EXPECT_EQ(branchHeTuDigits(QString()), QString());
    EXPECT_EQ(stemHeTuDigits(q("子")), QString());
    EXPECT_EQ(branchBallGroup(q("x")), QString());
}
