/*
 * Exercises the trend table of the stats command and the keep mark on saved plans, both through
 * the command-line runner on a temporary data root. The trend test reads the tab-separated table
 * and checks its size, its ends and one row worked out by hand. The plan test depends on its order
 * of calls: the database stops one draw early, plans are saved and one is marked, and importing
 * the full draw file then supplies the missing result. Only after that can the mark be checked and
 * removed.
 */
#include <gtest/gtest.h>

#include "CliRunner.h"
#include "support/DrawFixtures.h"
#include "support/TestEnv.h"

using namespace Qt::Literals::StringLiterals;
using namespace testsupport;

namespace {

class TrendKeepCommandsTest : public ::testing::Test
{
protected:
    CliRun cli(QStringList args, const QByteArray& input = {}) const
    {
        args.prepend(root.paths.runDir);
        args.prepend(u"--data-dir"_s);
        return runCli(args, input);
    }

    // Shared by the commands of one test, so plans saved by one call are there for the next.
    TempDataRoot root;
};

} // namespace

TEST_F(TrendKeepCommandsTest, TrendPrintsTheNewestDrawsOldestFirstAndTheSummary)
{
    writeDrawDatabase(root.paths, realDraws());
    const auto run = cli({u"stats"_s, u"--trend"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
    // One header line, 30 draws and four summary lines.
    ASSERT_EQ(lines.size(), 1 + 30 + 4); // 30 by default
    EXPECT_TRUE(lines[0].startsWith(u"issue\tr01\tr02\t"_s));
    EXPECT_TRUE(lines[0].endsWith(u"\tb16\tsum\tspan\todd\tac"_s));
    // Thirty draws ending at 2026096 begin at 2026096 - 29 = 2026067.
    EXPECT_TRUE(lines[1].startsWith(u"2026067\t"_s));
    // 2026096: 01 04 16 22 26 31|04, sum 100, span 30, two odd, AC 9 (differences counted by hand).
    const QStringList newest = lines[30].split(u'\t');
    // 1 issue + 33 reds + 16 blues + 4 figures = 54 columns.
    ASSERT_EQ(newest.size(), 54);
    EXPECT_EQ(newest[0], u"2026096"_s);
    // A red that was drawn in the issue itself has omission 0. Column n holds red n, and column 33
    // + n holds blue n, so blue 04 is at 37.
    EXPECT_EQ(newest[1], u"0"_s);
    EXPECT_EQ(newest[33 + 4], u"0"_s);
    EXPECT_EQ(newest.mid(50), (QStringList{u"100"_s, u"30"_s, u"2"_s, u"9"_s}));
    EXPECT_TRUE(lines[31].startsWith(u"出现次数\t"_s));
    EXPECT_TRUE(lines[34].startsWith(u"最大连出\t"_s));

    // A count of 0 means the whole database, while -1 below is refused.
    EXPECT_EQ(QString::fromUtf8(cli({u"stats"_s, u"--trend"_s, u"--count"_s, u"0"_s}).out).count(u'\n'),
              1 + realDraws().size() + 4);
    EXPECT_EQ(cli({u"stats"_s, u"--trend"_s, u"--omission"_s}).exitCode, 2);
    EXPECT_EQ(cli({u"stats"_s, u"--trend"_s, u"--count"_s, u"-1"_s}).exitCode, 2);
}

TEST_F(TrendKeepCommandsTest, KeptPlanIsMarkedAndCheckedAfterAnImport)
{
    const auto& all = realDraws();
    writeDrawDatabase(root.paths, all.mid(0, all.size() - 1)); // to 2026095
    // Five reds and the blue of 2026096 (01 04 16 22 26 31|04): 三等奖.
    ASSERT_EQ(cli({u"plans"_s, u"save"_s, u"--name"_s, u"守号一"_s}, "01 04 16 22 26 02|04\n").exitCode, 0);
    // The same bet saved without a mark, so the two plans differ only in being kept.
    ASSERT_EQ(cli({u"plans"_s, u"save"_s, u"--name"_s, u"不守"_s}, "01 04 16 22 26 02|04\n").exitCode, 0);
    ASSERT_EQ(cli({u"plans"_s, u"keep"_s, u"1"_s}).exitCode, 0);
    // Plan 9 does not exist; marking and unmarking it both fail with exit code 1.
    EXPECT_EQ(cli({u"plans"_s, u"keep"_s, u"9"_s}).exitCode, 1);
    EXPECT_EQ(cli({u"plans"_s, u"unkeep"_s, u"9"_s}).exitCode, 1);
    const QStringList rows = QString::fromUtf8(cli({u"plans"_s, u"list"_s}).out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 2);
    // The newest plan is listed first. No issue was given on saving, and the plan got 2026096, the
    // one after the last stored draw.
    EXPECT_TRUE(rows[0].startsWith(u"2\t不守\t2026096\t"_s));
    // The mark is the last column, so an unmarked row ends with a tab.
    EXPECT_TRUE(rows[0].endsWith(u'\t'));
    EXPECT_TRUE(rows[1].endsWith(u"\t守号"_s));

    // The file holds the draw left out above, and its arrival triggers the check of the kept plan.
    const auto imported = cli({u"draws"_s, u"import"_s, testDataDir() + u"/ssq-draws.csv"_s});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_TRUE(imported.out.endsWith(u"守号 第2026096期 方案1（守号一）：三等奖，中1注，奖金3000元\n"_s.toUtf8()))
        << imported.out.toStdString();
    // Once: the same import again reports nothing for it.
    EXPECT_FALSE(cli({u"draws"_s, u"import"_s, testDataDir() + u"/ssq-draws.csv"_s}).out.contains("守号"));

    // Removing the mark must leave the plan itself in the list.
    ASSERT_EQ(cli({u"plans"_s, u"unkeep"_s, u"1"_s}).exitCode, 0);
    const QStringList after = QString::fromUtf8(cli({u"plans"_s, u"list"_s}).out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(after.size(), 2);
    EXPECT_TRUE(after[1].startsWith(u"1\t守号一\t"_s));
    EXPECT_TRUE(after[1].endsWith(u'\t')) << "the mark is gone";
}
