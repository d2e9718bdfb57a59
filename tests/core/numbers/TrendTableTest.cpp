#include <gtest/gtest.h>

#include "core/numbers/TrendTable.h"

using namespace Qt::Literals::StringLiterals;
using numbers::TrendTable;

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

/// Red 01 and blue 01 drawn twice in a row (draws 1 and 2), red 33 never, blue 02 every other draw.
QList<draws::DrawRecord> fiveDraws()
{
    return {draw(1, u"01 02 03 04 05 06"_s, u"01"_s), draw(2, u"01 07 08 09 10 11"_s, u"01"_s),
            draw(3, u"12 13 14 15 16 17"_s, u"02"_s), draw(4, u"02 03 18 19 20 21"_s, u"03"_s),
            draw(5, u"01 22 23 24 25 26"_s, u"02"_s)};
}

int column(bool red, int number)
{
    return red ? number - 1 : TrendTable::RED_COLUMNS + number - 1;
}

struct BallCase
{
    const char* name;
    int count; ///< newest draws shown (0: all)
    bool red;
    int number;
    std::vector<int> cells; ///< oldest row first
    int hits, average, longest, run;
};

const BallCase kBalls[] = {
    // The window edge: the omission of the first row shown counts the draws before it.
    {"red drawn, gone two, drawn (window of 3)", 3, true, 1, {1, 2, 0}, 1, 1, 2, 1},
    {"red drawn twice in a row (all draws)", 0, true, 1, {0, 0, 1, 2, 0}, 3, 0, 2, 2},
    {"red never drawn counts from the first draw", 3, true, 33, {3, 4, 5}, 0, 3, 5, 0},
    {"red drawn in the middle of the window", 3, true, 2, {2, 0, 1}, 1, 1, 2, 1},
    {"blue drawn twice before the window", 3, false, 1, {1, 2, 3}, 0, 3, 3, 0},
    {"blue drawn twice in a row (all draws)", 0, false, 1, {0, 0, 1, 2, 3}, 2, 1, 3, 2},
    {"blue every other draw", 3, false, 2, {0, 1, 0}, 2, 0, 1, 1},
};

} // namespace

TEST(TrendTable, CellsAndSummaryOfEachBall)
{
    for (const auto& c : kBalls) {
        SCOPED_TRACE(c.name);
        const auto t = TrendTable::compute(fiveDraws(), c.count);
        const int col = column(c.red, c.number);
        ASSERT_EQ(t.rows.size(), static_cast<qsizetype>(c.cells.size()));
        for (std::size_t r = 0; r < c.cells.size(); ++r)
            EXPECT_EQ(t.rows[static_cast<qsizetype>(r)].cells[static_cast<std::size_t>(col)], c.cells[r])
                << "row " << r;
        EXPECT_EQ(t.summary[TrendTable::Hits][static_cast<std::size_t>(col)], c.hits);
        EXPECT_EQ(t.summary[TrendTable::AverageOmission][static_cast<std::size_t>(col)], c.average);
        EXPECT_EQ(t.summary[TrendTable::LongestOmission][static_cast<std::size_t>(col)], c.longest);
        EXPECT_EQ(t.summary[TrendTable::LongestRun][static_cast<std::size_t>(col)], c.run);
    }
}

TEST(TrendTable, RowsAreOldestFirstWithTheRedFigures)
{
    const auto t = TrendTable::compute(fiveDraws(), 2);
    EXPECT_EQ(t.storedDraws, 5);
    ASSERT_EQ(t.rows.size(), 2);
    EXPECT_EQ(t.rows[0].issue, u"2026004"_s);
    const auto& last = t.rows[1];
    EXPECT_EQ(last.issue, u"2026005"_s);
    EXPECT_EQ(last.blue, 2);
    // 01 22 23 24 25 26: differences 1..4 and 21..25, nine in all, less five.
    EXPECT_EQ(last.sum, 121);
    EXPECT_EQ(last.span, 25);
    EXPECT_EQ(last.odd, 3);
    EXPECT_EQ(last.ac, 4);
    // A count beyond the history shows it all.
    EXPECT_EQ(TrendTable::compute(fiveDraws(), 99).rows.size(), 5);
    EXPECT_TRUE(TrendTable::compute({}, 30).rows.isEmpty());
}

TEST(TrendTable, TabSeparatedHasHeaderRowsAndSummaryWithEmptyFigureFields)
{
    const QStringList lines = TrendTable::compute(fiveDraws(), 3).tabSeparated().split(u'\n');
    ASSERT_EQ(lines.size(), 1 + 3 + 4 + 1); // the text ends with a line end
    EXPECT_TRUE(lines.last().isEmpty());
    const QStringList header = lines[0].split(u'\t');
    ASSERT_EQ(header.size(), 54);
    EXPECT_EQ(header[0], u"issue"_s);
    EXPECT_EQ(header[1], u"r01"_s);
    EXPECT_EQ(header[33], u"r33"_s);
    EXPECT_EQ(header[34], u"b01"_s);
    EXPECT_EQ(header[49], u"b16"_s);
    EXPECT_EQ(header.mid(50), (QStringList{u"sum"_s, u"span"_s, u"odd"_s, u"ac"_s}));

    const QStringList newest = lines[3].split(u'\t');
    ASSERT_EQ(newest.size(), 54);
    EXPECT_EQ(newest[0], u"2026005"_s);
    EXPECT_EQ(newest[1], u"0"_s);  // red 01 drawn
    EXPECT_EQ(newest[33], u"5"_s); // red 33 never
    EXPECT_EQ(newest[35], u"0"_s); // blue 02 drawn
    EXPECT_EQ(newest.mid(50), (QStringList{u"121"_s, u"25"_s, u"3"_s, u"4"_s}));

    const QStringList labels = {u"出现次数"_s, u"平均遗漏"_s, u"最大遗漏"_s, u"最大连出"_s};
    for (int s = 0; s < 4; ++s) {
        const QStringList fields = lines[4 + s].split(u'\t');
        ASSERT_EQ(fields.size(), 54);
        EXPECT_EQ(fields[0], labels[s]);
        EXPECT_EQ(fields.mid(50), QStringList(4, QString()));
    }
    EXPECT_EQ(lines[6].split(u'\t')[33], u"5"_s); // 最大遗漏 of red 33
}
