#include <gtest/gtest.h>

#include "CliRunner.h"
#include "core/numbers/BetCost.h"
#include "core/numbers/NumberFilter.h"
#include "support/DrawFixtures.h"

using namespace testsupport;

namespace {

class NumbersCommandsTest : public ::testing::Test
{
protected:
    CliRun cli(QStringList args, const QByteArray& input = {}) const
    {
        args.prepend(root.paths.runDir);
        args.prepend(QStringLiteral("--data-dir"));
        return runCli(args, input);
    }

    TempDataRoot root;
};

TEST_F(NumbersCommandsTest, StatsPrintsTheDataPageText)
{
    writeDrawDatabase(root.paths, {makeDraw(1, QStringLiteral("2014034"), QStringLiteral("2014-03-23"),
                                            QStringLiteral("02 04 06 08 10 12"), QStringLiteral("01")),
                                   makeDraw(2, QStringLiteral("2014035"), QStringLiteral("2014-03-25"),
                                            QStringLiteral("01 05 12 20 23 31"), QStringLiteral("07"))});
    const auto run = cli({QStringLiteral("stats")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(run.out),
              QStringLiteral("分析当前开奖数据中最新2条记录，以供参考号码的基本走势范围：\n") + QString(80, u'-') +
                  u'\n' +
                  QStringLiteral("第:2014035期数据:红球号【01 05 12 20 23 31】,蓝球号【07】  奇偶比为4:2 大小比为3:3 "
                                 "质合比为4:2 和值为92\n"
                                 "第:2014034期数据:红球号【02 04 06 08 10 12】,蓝球号【01】  奇偶比为0:6 大小比为6:0 "
                                 "质合比为1:5 和值为42\n"));
    const auto one = cli({QStringLiteral("stats"), QStringLiteral("--count"), QStringLiteral("1")});
    EXPECT_EQ(one.out.count('\n'), 3);
}

TEST_F(NumbersCommandsTest, StatsOfTheRealHistoryDefaultsToTenDraws)
{
    writeDrawDatabase(root.paths, realDraws());
    const auto run = cli({QStringLiteral("stats")});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.count('\n'), 12);
    EXPECT_TRUE(run.out.contains(QStringLiteral("第:2026096期数据:红球号【01 04 16 22 26 31】,蓝球号【04】").toUtf8()));
}

TEST_F(NumbersCommandsTest, RecommendIsRepeatableWithASeed)
{
    writeDrawDatabase(root.paths, realDraws());
    const QStringList args = {QStringLiteral("recommend"), QStringLiteral("--method"), QStringLiteral("3"),
                              QStringLiteral("--seed"), QStringLiteral("42")};
    const auto first = cli(args);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(cli(args).out, first.out);
    const QStringList lines = QString::fromUtf8(first.out).split(u'\n');
    // Ten reds, three blues, then the bets box (five bets and the closing note).
    EXPECT_EQ(lines.value(0).split(u',').size(), 10);
    EXPECT_EQ(lines.value(1).split(u',').size(), 3);
    EXPECT_FALSE(first.out.contains('\r'));
    EXPECT_TRUE(first.out.endsWith('\n'));
}

TEST_F(NumbersCommandsTest, CombineListsEveryBetThenTheLabel)
{
    const auto seven =
        runCli({QStringLiteral("combine"), QStringLiteral("01,02,03,04,05,06,07"), QStringLiteral("08")});
    ASSERT_EQ(seven.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(seven.out), QStringLiteral("01 02 03 04 05 06|08\n01 02 03 04 05 07|08\n"
                                                           "01 02 03 04 06 07|08\n01 02 03 05 06 07|08\n"
                                                           "01 02 04 05 06 07|08\n01 03 04 05 06 07|08\n"
                                                           "02 03 04 05 06 07|08\n"
                                                           "合计组成:7注,全部投注需要资金:￥:14.00元\n"));
    const auto ten = runCli(
        {QStringLiteral("combine"), QStringLiteral("01,02,03,04,05,06,07,08,09,10"), QStringLiteral("01,02,03")});
    EXPECT_EQ(ten.out.count('\n'), 631);
    EXPECT_TRUE(ten.out.endsWith(QStringLiteral("合计组成:630注,全部投注需要资金:￥:1260.00元\n").toUtf8()));
    const auto five = runCli({QStringLiteral("combine"), QStringLiteral("01,02,03,04,05"), QStringLiteral("08")});
    EXPECT_EQ(QString::fromUtf8(five.out), QStringLiteral("合计组成:0注,全部投注需要资金:￥:0.00元\n"));
}

TEST_F(NumbersCommandsTest, CombineRefusesEmptyBoxes)
{
    const auto noReds = runCli({QStringLiteral("combine"), QStringLiteral("  "), QStringLiteral("08")});
    EXPECT_EQ(noReds.exitCode, 1);
    EXPECT_EQ(noReds.errText(), QString::fromUtf16(numbers::MESSAGE_NO_REDS) + u'\n');
    const auto noBlues = runCli({QStringLiteral("combine"), QStringLiteral("01,02,03,04,05,06"), QString()});
    EXPECT_EQ(noBlues.exitCode, 1);
    EXPECT_EQ(noBlues.errText(), QString::fromUtf16(numbers::MESSAGE_NO_BLUES) + u'\n');
    EXPECT_EQ(runCli({QStringLiteral("combine"), QStringLiteral("01,02,03,04,05,06")}).exitCode, 2);
}

TEST_F(NumbersCommandsTest, FilterThinsCombinedBets)
{
    writeDrawDatabase(root.paths, realDraws());
    const auto bets =
        runCli({QStringLiteral("combine"), QStringLiteral("01,04,16,22,26,31,05,09,12,20"), QStringLiteral("04")});
    ASSERT_EQ(bets.exitCode, 0);
    // Drop the label line: only bet lines go in.
    const QByteArray lines = bets.out.left(bets.out.lastIndexOf('\n', bets.out.size() - 2) + 1);
    const auto fromStdin = cli({QStringLiteral("filter")}, lines);
    ASSERT_EQ(fromStdin.exitCode, 0) << fromStdin.err.toStdString();
    const QStringList out = QString::fromUtf8(fromStdin.out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(out.isEmpty());
    const qsizetype kept = out.size() - 1;
    EXPECT_EQ(out.last(), numbers::NumberFilter::resultLabel(static_cast<quint64>(kept)));
    EXPECT_LT(kept, 210);
    // The newest draw's own reds are drawn already: that bet is gone.
    EXPECT_FALSE(out.contains(QStringLiteral("01 04 16 22 26 31|04")));
    // A file gives the same as stdin.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bets.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(lines);
    f.close();
    EXPECT_EQ(cli({QStringLiteral("filter"), file}).out, fromStdin.out);
}

TEST_F(NumbersCommandsTest, RefusalsAndUsageErrors)
{
    // No database yet.
    for (const QStringList& args :
         {QStringList{QStringLiteral("stats")},
          QStringList{QStringLiteral("recommend"), QStringLiteral("--method"), QStringLiteral("1")},
          QStringList{QStringLiteral("filter"), QStringLiteral("-")}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const auto run = cli(args, "01 02 03 04 05 06|07\n");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.errText().startsWith(QStringLiteral("开奖数据库不存在：")));
    }
    writeDrawDatabase(root.paths, realDraws().mid(0, 10));
    const auto noBets = cli({QStringLiteral("filter")}, "   ");
    EXPECT_EQ(noBets.exitCode, 1);
    EXPECT_EQ(noBets.errText(), QString::fromUtf16(numbers::MESSAGE_NO_BETS) + u'\n');
    EXPECT_EQ(cli({QStringLiteral("filter"), QStringLiteral("/nonexistent/bets.txt")}).exitCode, 1);
    for (const QStringList& args :
         {QStringList{QStringLiteral("recommend")},
          QStringList{QStringLiteral("recommend"), QStringLiteral("--method"), QStringLiteral("6")},
          QStringList{QStringLiteral("recommend"), QStringLiteral("--method"), QStringLiteral("1"),
                      QStringLiteral("--seed"), QStringLiteral("x")},
          QStringList{QStringLiteral("stats"), QStringLiteral("--count"), QStringLiteral("-1")}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        EXPECT_EQ(cli(args).exitCode, 2);
    }
}

} // namespace

TEST_F(NumbersCommandsTest, StreamedFilterJudgesEveryLineAsTheBetsBoxDoes)
{
    writeDrawDatabase(root.paths, realDraws());
    // Edge lines: a drawn set in another order, an empty line inside, a line of spaces, LF and CR LF ends,
    // and a final empty line after the first pass (lost, as the filter always lost it).
    const QByteArray input = "31 26 22 16 04 01|04\r\n"
                             "05 09 12 20 22 26|04\n"
                             "\r\n"
                             "03 09 12 20 22 31|11\n"
                             "   \n"
                             "10 11 12 13 26 28|01\r\n"
                             "05 09 12 20 22 27|16\n"
                             "\n";
    QString asBox = QString::fromLatin1(input);
    asBox.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    asBox.replace(u'\n', QStringLiteral("\r\n"));
    quint64 kept = 0;
    QString expected = numbers::NumberFilter::fromDraws(root.paths).filterBets(asBox, &kept);
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    expected += numbers::NumberFilter::resultLabel(kept) + u'\n';

    const auto run = cli({QStringLiteral("filter")}, input);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(run.out), expected);
    EXPECT_EQ(kept, 3u);
    EXPECT_FALSE(run.out.contains("31 26 22 16 04 01"));
}
