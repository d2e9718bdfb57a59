#include <gtest/gtest.h>

#include "CliRunner.h"
#include "support/DrawFixtures.h"

using namespace Qt::Literals::StringLiterals;
using namespace testsupport;

namespace {

class AnalysisCommandsTest : public ::testing::Test
{
protected:
    CliRun cli(QStringList args, const QByteArray& input = {}) const
    {
        args.prepend(root.paths.runDir);
        args.prepend(u"--data-dir"_s);
        return runCli(args, input);
    }

    TempDataRoot root;
};

} // namespace

TEST_F(AnalysisCommandsTest, CombineWithBankersListsBankerBets)
{
    const auto run = runCli({u"combine"_s, u"--bankers"_s, u"01,02,03,04"_s, u"05,06,07"_s, u"08,09"_s});
    ASSERT_EQ(run.exitCode, 0) << run.errText().toStdString();
    EXPECT_EQ(QString::fromUtf8(run.out), u"01 02 03 04 05 06|08\n01 02 03 04 05 07|08\n01 02 03 04 06 07|08\n"
                                          u"01 02 03 04 05 06|09\n01 02 03 04 05 07|09\n01 02 03 04 06 07|09\n"
                                          u"合计组成:6注,全部投注需要资金:￥:12.00元\n"_s);
    const auto refused = runCli({u"combine"_s, u"--bankers"_s, u"01,05"_s, u"05,06,07,08"_s, u"08"_s});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.errText(), u"胆码05同时出现在拖码中,请去掉其中一个!\n"_s);
    EXPECT_TRUE(refused.out.isEmpty());
}

TEST_F(AnalysisCommandsTest, StatsOmissionIsATabSeparatedTable)
{
    writeDrawDatabase(root.paths, {makeDraw(1, u"2026001"_s, u"2026-01-01"_s, u"01 02 03 04 05 06"_s, u"01"_s),
                                   makeDraw(2, u"2026002"_s, u"2026-01-04"_s, u"01 07 08 09 10 11"_s, u"02"_s),
                                   makeDraw(3, u"2026003"_s, u"2026-01-06"_s, u"12 13 14 15 16 17"_s, u"01"_s)});
    const auto run = cli({u"stats"_s, u"--omission"_s, u"--count"_s, u"2"_s});
    ASSERT_EQ(run.exitCode, 0) << run.errText().toStdString();
    const QStringList lines = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 50);
    EXPECT_EQ(lines[0], u"球\t号码\t当前遗漏\t最大遗漏\t近2期出现次数"_s);
    EXPECT_EQ(lines[1], u"红球\t01\t1\t1\t1"_s);
    EXPECT_EQ(lines[2], u"红球\t02\t2\t2\t0"_s);
    EXPECT_EQ(lines[12], u"红球\t12\t0\t2\t1"_s);
    EXPECT_EQ(lines[34], u"蓝球\t01\t0\t1\t1"_s);
    EXPECT_EQ(lines[49], u"蓝球\t16\t3\t3\t0"_s);
    // The window defaults to 100 draws, cut to the three there are.
    EXPECT_TRUE(
        cli({u"stats"_s, u"--omission"_s}).out.startsWith(u"球\t号码\t当前遗漏\t最大遗漏\t近3期出现次数\n"_s.toUtf8()));
    EXPECT_EQ(cli({u"stats"_s, u"--omission=yes"_s}).exitCode, 2);
}

TEST_F(AnalysisCommandsTest, CheckBacktestsOverTheNewestDrawsOrARangeOfIssues)
{
    writeDrawDatabase(root.paths, {makeDraw(1, u"2026001"_s, u"2026-01-01"_s, u"01 02 03 04 05 06"_s, u"07"_s),
                                   makeDraw(2, u"2026002"_s, u"2026-01-04"_s, u"10 11 12 13 14 15"_s, u"08"_s),
                                   makeDraw(3, u"2026003"_s, u"2026-01-06"_s, u"20 21 22 23 24 25"_s, u"09"_s)});
    const QByteArray plan = "针对2026004期预测方案\r\n01 02 03 04 05 06|07\r\n01 02 03 04 05 10|08\r\n01 02|03\r\n"
                            "01 02 03 04 05 06|17\r\n";
    const auto newest = cli({u"check"_s, u"--last"_s, u"2"_s}, plan);
    ASSERT_EQ(newest.exitCode, 0) << newest.errText().toStdString();
    const QStringList lines = QString::fromUtf8(newest.out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[0], u"回测范围:第2026002期至第2026003期,共2期;每期投注2注。"_s);
    EXPECT_EQ(lines[1], u"奖级\t中奖注次\t单注中奖概率\t随机期望注次\t单注奖金"_s);
    EXPECT_TRUE(lines[7].startsWith(u"六等奖\t1\t"_s)) << lines[7].toStdString(); // 10 and the blue 08
    EXPECT_EQ(lines[8], u"投入:8元(4注次×2元)"_s);
    EXPECT_EQ(lines[10], u"浮动奖级中奖:一等奖0注次,二等奖0注次"_s);
    EXPECT_EQ(lines[11], u"回报率(只计固定奖金):62.50%"_s);
    EXPECT_EQ(newest.errText(), u"1行的蓝球不是01至16,未计入回测。\n"_s);

    const auto range = cli({u"check"_s, u"--from"_s, u"2026001"_s, u"--to"_s, u"2026001"_s}, plan);
    ASSERT_EQ(range.exitCode, 0);
    EXPECT_TRUE(range.out.contains(u"一等奖\t1\t1/17721088\t"_s.toUtf8()));
    EXPECT_TRUE(range.out.contains(u"四等奖\t1\t"_s.toUtf8()));

    const auto noBets = cli({u"check"_s, u"--last"_s, u"2"_s}, "第2026004期\n");
    EXPECT_EQ(noBets.exitCode, 1);
    EXPECT_TRUE(noBets.errText().startsWith(u"没有可回测的投注号码"_s));
    for (const QStringList& args : {QStringList{u"check"_s}, QStringList{u"check"_s, u"--last"_s, u"0"_s},
                                    QStringList{u"check"_s, u"--last"_s, u"2"_s, u"--from"_s, u"2026001"_s},
                                    QStringList{u"check"_s, u"--from"_s, u"26001"_s},
                                    QStringList{u"check"_s, u"--last"_s, u"2"_s, u"--issue"_s, u"2026001"_s}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        EXPECT_EQ(cli(args, plan).exitCode, 2);
    }
}
