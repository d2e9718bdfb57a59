#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "CliRunner.h"
#include "core/common/SqliteDb.h"
#include "support/AccessFixtures.h"
#include "support/DrawFixtures.h"

using namespace Qt::Literals::StringLiterals;
using namespace testsupport;

namespace {

class PrizePlansCommandsTest : public ::testing::Test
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

// The newest real draw, 2026096 on Thursday 2026-08-20.
const QByteArray kNewest = "01 04 16 22 26 31|04";

} // namespace

TEST_F(PrizePlansCommandsTest, CheckPrintsEachWinningBetOnceAndCountsTiers)
{
    writeDrawDatabase(root.paths, realDraws());
    const QByteArray bets = kNewest + "\r\n"
                                      "1 4 16 22 26 31|05\n"  // six reds as one-digit numbers, blue missed
                                      "2 04 16 22 26 31|04\n" // "2" is not the drawn 22: five reds and the blue
                                      "12:04\n3.04\n01 04 16 22 26 04\n" // passed over
                                      "01 04 16 22 26 31| 4\n"           // blue " 4" is not 04
                                      "02 03 05 06 07 08|04";            // no final line end
    const auto run = cli({u"check"_s, u"--issue"_s, u"2026096"_s}, bets);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "一等奖:01 04 16 22 26 31|04\n二等奖:1 4 16 22 26 31|05\n三等奖:2 04 16 22 26 31|04\n"
                       "二等奖:01 04 16 22 26 31| 4\n六等奖:02 03 05 06 07 08|04\n");
    EXPECT_EQ(run.errText(),
              u"本次对奖共检查 5 注，5 注中奖：一等奖 1 注，二等奖 2 注，三等奖 1 注，四等奖 0 注，"
              u"五等奖 0 注，六等奖 1 注。\n"
              u"奖金合计：固定奖金 3,005 元（三等奖 1 注×3,000 元，四等奖 0 注×200 元，五等奖 0 注×10 元，"
              u"六等奖 1 注×5 元）；一等奖 1 注、二等奖 2 注为浮动奖金，未计入。\n"_s);

    // The same numbers given by hand, the bets from a file.
    const QString file = root.paths.runDir + u"bets.txt"_s;
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bets);
    f.close();
    EXPECT_EQ(cli({u"check"_s, u"--draw"_s, u"1 4 16 22 26 31|4"_s, file}).out, run.out);

    const auto none = cli({u"check"_s, u"--draw"_s, u"01 05 12 20 23 31|07"_s}, "02 03 04 06 08 09|01\n");
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_TRUE(none.out.isEmpty());
    EXPECT_EQ(none.errText(), u"本次对奖共检查 1 注，没有中奖的投注。\n"_s);
}

TEST_F(PrizePlansCommandsTest, CheckRefusesWhatItCannotCheck)
{
    EXPECT_EQ(cli({u"check"_s, u"--issue"_s, u"2026096"_s}, kNewest).exitCode, 1); // no draw database
    writeDrawDatabase(root.paths, realDraws());
    const auto unknown = cli({u"check"_s, u"--issue"_s, u"1999001"_s}, kNewest);
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.errText(), u"对不起,当前没有或您未选择开奖的期号;\n"_s);
    EXPECT_EQ(cli({u"check"_s, u"--issue"_s, u"2026096"_s, u"/nonexistent/bets.txt"_s}).exitCode, 1);
    for (const QStringList& args :
         {QStringList{u"check"_s},
          QStringList{u"check"_s, u"--issue"_s, u"2026096"_s, u"--draw"_s, u"01 02 03 04 05 06|07"_s},
          QStringList{u"check"_s, u"--draw"_s, u"01 02 03 04 05 05|07"_s},
          QStringList{u"check"_s, u"--draw"_s, u"01 02 03 04 05 06|17"_s},
          QStringList{u"check"_s, u"--draw"_s, u"01 02 03 04 05 06"_s}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        EXPECT_EQ(cli(args, kNewest).exitCode, 2);
    }
}

TEST_F(PrizePlansCommandsTest, PlansSaveListShowCheckDeleteAndClear)
{
    writeDrawDatabase(root.paths, realDraws());
    // What filter prints: bet lines, then its label, which is no bet.
    const auto saved =
        cli({u"plans"_s, u"save"_s, u"--name"_s, u"真实开奖"_s}, kNewest + "\n经强化过滤后还有：1注，需：￥2.OO元\n");
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    const auto second = cli({u"plans"_s, u"save"_s, u"--name"_s, u"第二"_s, u"--issue"_s, u"2026100"_s},
                            "01 02 03 04 05 06|07\r\n02 03 04 05 06 07|08");
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();

    const QStringList rows = QString::fromUtf8(cli({u"plans"_s, u"list"_s}).out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].startsWith(u"2\t第二\t2026100\t"_s)) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].startsWith(u"1\t真实开奖\t2026097\t"_s)) << rows[1].toStdString(); // the issue after 2026096

    EXPECT_EQ(cli({u"plans"_s, u"show"_s, u"2"_s}).out, "01 02 03 04 05 06|07\n02 03 04 05 06 07|08\n");
    const auto shown = cli({u"plans"_s, u"show"_s, u"1"_s});
    EXPECT_EQ(shown.out, kNewest + '\n');
    // The saved real draw is the first prize, once; the plan is stored as text with CR LF.
    EXPECT_EQ(cli({u"check"_s, u"--issue"_s, u"2026096"_s}, shown.out).out, "一等奖:" + kNewest + '\n');
    {
        common::SqliteDb db;
        ASSERT_TRUE(db.open(root.paths.planDir + u"plan.db"_s, common::SqliteDb::Mode::ReadOnly));
        auto q = db.prepare("SELECT typeof(presult), presult FROM planTable WHERE id = 1");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.columnText(0), u"text"_s);
        EXPECT_EQ(q.columnText(1), QString::fromUtf8(kNewest + "\r\n"));
    }

    const auto unknown = cli({u"plans"_s, u"show"_s, u"9"_s});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.errText(), u"方案不存在：9\n"_s);
    EXPECT_EQ(cli({u"plans"_s, u"show"_s, u"x"_s}).exitCode, 1);
    EXPECT_EQ(cli({u"plans"_s, u"delete"_s, u"9"_s}).errText(), u"方案不存在：9\n"_s);
    EXPECT_EQ(cli({u"plans"_s, u"save"_s, u"--name"_s, u"空"_s}, "标题\n").exitCode, 1); // no bet line
    EXPECT_EQ(cli({u"plans"_s, u"save"_s}, kNewest).exitCode, 2);
    EXPECT_EQ(cli({u"plans"_s, u"save"_s, u"--name"_s, u"n"_s, u"--issue"_s, u"26"_s}, kNewest).exitCode, 2);

    EXPECT_EQ(cli({u"plans"_s, u"delete"_s, u"1"_s}).exitCode, 0);
    EXPECT_EQ(cli({u"plans"_s, u"list"_s}).out.count('\n'), 1);
    EXPECT_EQ(cli({u"plans"_s, u"clear"_s}).exitCode, 0);
    EXPECT_TRUE(cli({u"plans"_s, u"list"_s}).out.isEmpty());
}

TEST_F(PrizePlansCommandsTest, PlanFileThatIsNoDatabaseIsKeptAsideAndAFolderIsRefused)
{
    const QString file = root.paths.planDir + u"plan.db"_s;
    QFile junk(file);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    // The first command says where the file went, once, and goes on with a new database.
    const auto first = cli({u"plans"_s, u"list"_s});
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.err.count('\n'), 1) << first.err.toStdString();
    EXPECT_TRUE(first.errText().contains(file + u".damaged-"_s)) << first.err.toStdString();
    const QStringList aside = QDir(root.paths.planDir).entryList({u"plan.db.damaged-*"_s});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(fileBytes(root.paths.planDir + aside.first()), QByteArray(4096, 'x'));
    EXPECT_TRUE(cli({u"plans"_s, u"list"_s}).err.isEmpty());

    // A folder in its place is never opened; every command says what it is.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file));
    const QStringList commands[] = {
        {u"plans"_s, u"list"_s},
        {u"plans"_s, u"show"_s, u"1"_s},
        {u"plans"_s, u"delete"_s, u"1"_s},
        {u"plans"_s, u"clear"_s},
        {u"plans"_s, u"save"_s, u"--name"_s, u"n"_s, u"--issue"_s, u"2026100"_s},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.join(u' ').toStdString());
        const auto run = cli(command, kNewest);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.errText().contains(u"是文件夹"_s)) << run.err.toStdString();
    }
}

TEST_F(PrizePlansCommandsTest, CombinedListStreamsIntoAPlanAndIsChecked)
{
    writeDrawDatabase(root.paths, realDraws());
    // 13 reds x 2 blues = 3432 bets.
    const auto combined = cli({u"combine"_s, u"01,04,16,22,26,31,02,03,05,06,07,08,09"_s, u"04,05"_s});
    ASSERT_EQ(combined.exitCode, 0) << combined.err.toStdString();
    const auto saved = cli({u"plans"_s, u"save"_s, u"--name"_s, u"组合"_s}, combined.out);
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    EXPECT_TRUE(saved.out.contains("3432 注")) << saved.out.toStdString();
    const auto run = cli({u"check"_s, u"--issue"_s, u"2026096"_s}, cli({u"plans"_s, u"show"_s, u"1"_s}).out);
    ASSERT_EQ(run.exitCode, 0);
    // One bet holds all six drawn reds with the blue, one without it.
    EXPECT_EQ(run.out.count("一等奖:"), 1);
    EXPECT_EQ(run.out.count("二等奖:"), 1);
    EXPECT_TRUE(run.errText().startsWith(u"本次对奖共检查 3432 注，"_s)) << run.err.toStdString();
}
