// Issues, numbers and counts on the command line are read in the digits 0-9 only, and a number out of range
// is refused with the range named.
#include <gtest/gtest.h>

#include "CliRunner.h"
#include "support/DrawFixtures.h"

using namespace testsupport;
using namespace Qt::Literals::StringLiterals;

namespace {

// One command line with the refusal expected for it. Exit code 2 goes with the option values the
// command line rejects, 1 with the reported number and the plan id.
struct NumberCase
{
    const char* name;
    QStringList args;
    QByteArray input;
    int exitCode;
    // Searched for as UTF-8 anywhere in stderr, so the surrounding wording may change but the
    // named range may not.
    const char* messagePart;
};

TEST(ReadNumbers, OnlyAsciiDigitsAndNumbersInRangeAreTaken)
{
    // A well-formed bet, so in the cases that pass it the issue number is the only thing left to
    // refuse.
    const QString bet = u"01 02 03 04 05 06|07\n"_s;
    // QChar::isDigit() accepts full-width and Arabic-Indic digits, so these values look numeric to
    // a careless reader. 2147483648 is one more than the largest 32-bit signed int.
    const NumberCase cases[] = {
        {"full-width issue to save a plan for",
         {u"plans"_s, u"save"_s, u"--name"_s, u"x"_s, u"--issue"_s, u"２０２６０９７"_s},
         bet.toUtf8(),
         2,
         "0-9"},
        {"Arabic-Indic issue to save a plan for",
         {u"plans"_s, u"save"_s, u"--name"_s, u"x"_s, u"--issue"_s, u"٢٠٢٦٠٩٧"_s},
         bet.toUtf8(),
         2,
         "0-9"},
        {"full-width start of a backtest", {u"check"_s, u"--from"_s, u"２０２６００１"_s}, bet.toUtf8(), 2, "0-9"},
        {"full-width issue to check", {u"check"_s, u"--issue"_s, u"２０２６０９６"_s}, bet.toUtf8(), 2, "0-9"},
        {"full-width count", {u"draws"_s, u"list"_s, u"--count"_s, u"５"_s}, {}, 2, "0-9"},
        {"count past the largest", {u"draws"_s, u"list"_s, u"--count"_s, u"2147483648"_s}, {}, 2, "2147483647"},
        {"count with a sign", {u"stats"_s, u"--count"_s, u"+5"_s}, {}, 2, "1 to 2147483647"},
        {"reported number past the largest",
         {u"report"_s, u"--cast-moment"_s, u"2014-03-20 10:00:00"_s, u"--number"_s, u"2147483648"_s},
         {},
         1,
         "1 至 2147483647"},
        {"full-width plan id", {u"plans"_s, u"delete"_s, u"５"_s}, {}, 1, "方案不存在"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new root for each case keeps a plan wrongly saved by one case out of the next.
        TempDataRoot root;
        writeDrawDatabase(root.paths, realDraws().mid(0, 5));
        const auto run = runCli(QStringList{u"--data-dir"_s, root.paths.runDir} + c.args, c.input);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.errText().contains(QString::fromUtf8(c.messagePart))) << run.err.toStdString();
        // A refused command must leave stdout empty, since scripts read results from there.
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}

TEST(ReadNumbers, ALongValueIsNotEchoedWhole)
{
    TempDataRoot root;
    // All ASCII digits, so only the range check can refuse it.
    const QString huge(100000, u'9');
    const auto run = runCli({u"--data-dir"_s, root.paths.runDir, u"draws"_s, u"list"_s, u"--count"_s, huge});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.errText().contains(u"…"_s)) << run.err.left(300).toStdString();
    // The value alone is 100000 characters, so the limit holds only if the message cuts it; the
    // ellipsis marks the cut.
    EXPECT_LT(run.err.size(), 1000);
}

} // namespace
