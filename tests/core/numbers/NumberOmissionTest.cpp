#include <gtest/gtest.h>

#include "core/numbers/NumberOmission.h"

using namespace Qt::Literals::StringLiterals;
using numbers::OmissionTable;

namespace {

draws::DrawRecord draw(int id, const QString& reds, const QString& blue)
{
    draws::DrawRecord d;
    d.id = id;
    d.qihao = QStringLiteral("20260%1").arg(id, 2, 10, QLatin1Char('0'));
    d.hong = reds;
    d.lan = blue;
    return d;
}

/// Five draws, oldest first.
QList<draws::DrawRecord> fiveDraws()
{
    return {draw(1, u"01 02 03 04 05 06"_s, u"01"_s), draw(2, u"01 07 08 09 10 11"_s, u"02"_s),
            draw(3, u"12 13 14 15 16 17"_s, u"01"_s), draw(4, u"02 03 18 19 20 21"_s, u"03"_s),
            draw(5, u"01 22 23 24 25 26"_s, u"02"_s)};
}

struct BallCase
{
    const char* name;
    bool red;
    int number;
    int current;
    int longest;
    int hits; // in the newest three draws
};

const BallCase kBalls[] = {
    {"red in the newest draw", true, 1, 0, 2, 1},
    {"red gone one draw", true, 2, 1, 2, 1},
    {"red gone since the third draw", true, 12, 2, 2, 1},
    {"red only in the oldest draw", true, 6, 4, 4, 0},
    {"red never drawn", true, 33, 5, 5, 0},
    {"blue whose longest gap is over", false, 3, 1, 3, 1},
    {"blue in the newest draw", false, 2, 0, 2, 1},
    {"blue gone two draws", false, 1, 2, 2, 1},
    {"blue never drawn", false, 16, 5, 5, 0},
};

} // namespace

TEST(NumberOmission, CurrentAndLongestOmissionAndHitsOfEveryBall)
{
    const OmissionTable t = OmissionTable::compute(fiveDraws(), 3);
    EXPECT_EQ(t.draws, 5);
    EXPECT_EQ(t.window, 3);
    for (const auto& c : kBalls) {
        SCOPED_TRACE(c.name);
        const auto& b =
            c.red ? t.reds[static_cast<std::size_t>(c.number - 1)] : t.blues[static_cast<std::size_t>(c.number - 1)];
        EXPECT_EQ(b.number, c.number);
        EXPECT_EQ(b.current, c.current);
        EXPECT_EQ(b.longest, c.longest);
        EXPECT_EQ(b.hits, c.hits);
    }
    // Every draw in the window gives six red hits and one blue hit.
    int redHits = 0;
    int blueHits = 0;
    for (const auto& b : t.reds)
        redHits += b.hits;
    for (const auto& b : t.blues)
        blueHits += b.hits;
    EXPECT_EQ(redHits, 18);
    EXPECT_EQ(blueHits, 3);
}

TEST(NumberOmission, WindowIsClampedAndBadPartsArePassedOver)
{
    EXPECT_EQ(OmissionTable::compute(fiveDraws(), 0).window, 5);
    EXPECT_EQ(OmissionTable::compute(fiveDraws(), 99).window, 5);
    EXPECT_EQ(OmissionTable::compute(fiveDraws(), 0).reds[0].hits, 3);
    // A newest row with a broken red part still counts as a draw in which that red did not come.
    auto rows = fiveDraws();
    rows.append(draw(6, u"01 xx 34 05 06 07"_s, u"17"_s));
    const OmissionTable t = OmissionTable::compute(rows, 1);
    EXPECT_EQ(t.reds[0].current, 0);
    EXPECT_EQ(t.reds[32].current, 6);
    EXPECT_EQ(t.blues[1].current, 1);
    EXPECT_EQ(t.blues[15].current, 6);
    const OmissionTable empty = OmissionTable::compute({}, 10);
    EXPECT_EQ(empty.window, 0);
    EXPECT_EQ(empty.reds[32].current, 0);
}

TEST(NumberOmission, TabSeparatedLists49Balls)
{
    const QStringList lines = OmissionTable::compute(fiveDraws(), 3).tabSeparated().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + 33 + 16);
    EXPECT_EQ(lines[0], u"球\t号码\t当前遗漏\t最大遗漏\t近3期出现次数"_s);
    EXPECT_EQ(lines[1], u"红球\t01\t0\t2\t1"_s);
    EXPECT_EQ(lines[33], u"红球\t33\t5\t5\t0"_s);
    EXPECT_EQ(lines[36], u"蓝球\t03\t1\t3\t1"_s);
}
