/*
 * Checks the filter command by running it and comparing its output with what the core classes give
 * for the same bets and conditions. The fixture supplies a temporary data root and a list of 420
 * bets; each test writes the draw database first, since the command needs it even when only
 * conditions are given. Kept bets and a closing label go to stdout, one tally line per condition
 * goes to stderr. Further tests combine conditions with the filter against past draws and check
 * how bad options, empty input and a missing database are refused.
 */
#include <gtest/gtest.h>

#include "CliRunner.h"
#include "core/numbers/BetCost.h"
#include "core/numbers/NumberFilter.h"
#include "core/numbers/ShrinkFilter.h"
#include "support/DrawFixtures.h"
#include "support/ResultCheck.h"

using namespace testsupport;

namespace {

// GoogleTest builds a new fixture object for each test, so each starts with its own data root and
// no draw database.
class ShrinkCommandTest : public ::testing::Test
{
protected:
    // Prepends the path before the option name so that --data-dir ends up first, ahead of the
    // command name.
    CliRun cli(QStringList args, const QByteArray& input = {}) const
    {
        args.prepend(root.paths.runDir);
        args.prepend(QStringLiteral("--data-dir"));
        return runCli(args, input);
    }

    /// The bet lines of 10 reds and two blues (420 bets), as combine writes them.
    static QByteArray betLines()
    {
        // Ten reds give C(10,6) = 210 combinations, and two blues double that to 420 bets.
        const auto bets =
            numbers::BetCost::expandAndPrice(QStringLiteral("01,04,16,22,26,31,05,09,12,20"), QStringLiteral("04,11"))
                .bets;
        // The core writes CRLF while the command line uses LF, so the text is converted before it
        // serves as input.
        return bets.text().replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8();
    }

    TempDataRoot root;
};

// Builds core conditions in list order. Each text must be a valid one, because the parse result is
// dereferenced unchecked.
std::vector<numbers::ShrinkCondition> conditionsOf(const QList<std::pair<numbers::ShrinkKind, QString>>& list)
{
    std::vector<numbers::ShrinkCondition> out;
    for (const auto& [kind, text] : list)
        out.push_back(*numbers::ShrinkCondition::parse(kind, text));
    return out;
}

} // namespace

TEST_F(ShrinkCommandTest, ConditionsKeepWhatTheCoreKeepsAndReportEachCondition)
{
    const auto draws = realDraws();
    writeDrawDatabase(root.paths, draws);
    // The added heading must be passed over as no bet, neither kept nor turned into an error.
    const QByteArray input = betLines() + "a heading, not a bet\n";
    // --repeat stands before --zones here, while the core list below has Zones first. The test
    // therefore shows that the tally lines follow a fixed order and not the order typed.
    const QStringList args = {QStringLiteral("filter"),      QStringLiteral("--sum"),  QStringLiteral("60-110"),
                              QStringLiteral("--repeat"),    QStringLiteral("0-2"),    QStringLiteral("--zones"),
                              QStringLiteral("1-3,1-3,0-3"), QStringLiteral("--blue"), QStringLiteral("04")};
    const auto run = cli(args, input);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    // The same conditions in the core, in the order the options are listed in help.
    const auto conditions = conditionsOf({{numbers::ShrinkKind::Sum, QStringLiteral("60-110")},
                                          {numbers::ShrinkKind::Zones, QStringLiteral("1-3,1-3,0-3")},
                                          {numbers::ShrinkKind::Repeat, QStringLiteral("0-2")},
                                          {numbers::ShrinkKind::Blue, QStringLiteral("04")}});
    const auto history = valueOf(numbers::loadDrawnBets(root.paths));
    ASSERT_EQ(history.size(), static_cast<std::size_t>(draws.size()));
    // The reds of the newest draw are what the Repeat condition compares a bet with, so history
    // must end with the newest.
    const numbers::ShrinkFilter filter(conditions, history.back().reds);
    std::vector<numbers::ShrinkTally> tallies;
    // The input goes back to CRLF for the core. filterBets fills the tallies that tallyHistory
    // then completes, so the two calls keep this order.
    const auto kept = filter.filterBets(
        numbers::BetList::fromText(QString::fromUtf8(input).replace(u'\n', QStringLiteral("\r\n"))), &tallies);
    filter.tallyHistory(history, tallies);
    ASSERT_GT(kept.count(), 0u);
    // The blue condition alone leaves 210 of the 420 bets. Fewer than 210 proves that the
    // conditions on the reds dropped some as well.
    ASSERT_LT(kept.count(), 210u);
    const QString expectedOut = kept.text().replace(QStringLiteral("\r\n"), QStringLiteral("\n")) +
                                numbers::NumberFilter::resultLabel(kept.count()) + u'\n';
    EXPECT_EQ(QString::fromUtf8(run.out), expectedOut);

    QStringList expectedErr;
    for (std::size_t i = 0; i < conditions.size(); ++i)
        expectedErr << numbers::shrinkTallyLine(conditions[i], tallies[i]);
    EXPECT_EQ(run.errText(), QString(expectedErr.join(u'\n') + u'\n'));
    EXPECT_TRUE(run.errText().startsWith(u"和值 60-110：淘汰 "));
    // The blue condition is counted over all 420 bets, including those another condition already
    // dropped; otherwise the number would be below 210.
    EXPECT_EQ(tallies[3].failing, 210u); // every bet with blue 11
    EXPECT_EQ(tallies[0].historyTotal, draws.size());
    // Repeat needs a preceding draw, so the first draw in the database cannot be tested and the
    // total is one lower.
    EXPECT_EQ(tallies[2].historyTotal, draws.size() - 1);
    EXPECT_GT(tallies[0].historyPassed, 0);
}

TEST_F(ShrinkCommandTest, HistoryAddsTheFilterAgainstTheDraws)
{
    writeDrawDatabase(root.paths, realDraws());
    const QByteArray input = betLines();
    // Four runs over the same input: the condition alone, the condition with --history, --history
    // alone, and neither.
    const auto onlyOdd = cli({QStringLiteral("filter"), QStringLiteral("--odd"), QStringLiteral("1-5")}, input);
    const auto both = cli(
        {QStringLiteral("filter"), QStringLiteral("--odd"), QStringLiteral("1-5"), QStringLiteral("--history")}, input);
    const auto history = cli({QStringLiteral("filter"), QStringLiteral("--history")}, input);
    const auto plain = cli({QStringLiteral("filter")}, input);
    ASSERT_EQ(both.exitCode, 0) << both.err.toStdString();
    EXPECT_EQ(history.out, plain.out); // no condition: the filter against the draws alone
    EXPECT_TRUE(history.err.isEmpty());

    // Both: the lines each alone keeps, in input order.
    const auto lines = [](const QByteArray& out) {
        // Splits the output into bet lines. The label must be present, since the last element is
        // removed unconditionally.
        QStringList l = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
        l.removeLast(); // the label
        return l;
    };
    QStringList expected;
    const QStringList odd = lines(onlyOdd.out);
    const QStringList drawn = lines(plain.out);
    // Walking the odd list keeps input order, which the comparison below depends on.
    for (const QString& l : odd)
        if (drawn.contains(l))
            expected << l;
    EXPECT_EQ(lines(both.out), expected);
    // Strictly smaller than both lists, so each filter dropped bets that the other kept and the
    // intersection is a real test.
    EXPECT_LT(expected.size(), odd.size());
    EXPECT_LT(expected.size(), drawn.size());
    // The filter against the draws adds nothing to stderr; only conditions are tallied there.
    EXPECT_EQ(both.err, onlyOdd.err);
}

TEST_F(ShrinkCommandTest, RefusesBadConditionsNamingTheOption)
{
    writeDrawDatabase(root.paths, realDraws().mid(0, 10));
    // Each value breaks one rule: a reversed range, a sum under 1+2+3+4+5+6 = 21, an AC above 15 -
    // 5 = 10, a full-width digit, two zones where three are needed, a remainder count above six, a
    // red above 33, a blue below 1, and text that is no number.
    const QList<QStringList> bad = {
        {QStringLiteral("--sum"), QStringLiteral("120-90")},   {QStringLiteral("--sum"), QStringLiteral("10-90")},
        {QStringLiteral("--ac"), QStringLiteral("11")},        {QStringLiteral("--span"), QStringLiteral("３-9")},
        {QStringLiteral("--zones"), QStringLiteral("1-2,3")},  {QStringLiteral("--mod3"), QStringLiteral("0,0,7")},
        {QStringLiteral("--include"), QStringLiteral("1,34")}, {QStringLiteral("--blue"), QStringLiteral("0")},
        {QStringLiteral("--tails"), QStringLiteral("x")},
    };
    for (const QStringList& option : bad) {
        SCOPED_TRACE(option.join(u' ').toStdString());
        const auto run = cli(QStringList{QStringLiteral("filter")} + option, "01 02 03 04 05 06|07\n");
        EXPECT_EQ(run.exitCode, 2);
        // The option name, a colon and an opening quote must appear, so the user sees which
        // condition was refused.
        EXPECT_TRUE(run.errText().contains(QString(option[0] + u": \""))) << run.errText().toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    // Nothing to filter, or no draw database, as without conditions.
    const auto empty = cli({QStringLiteral("filter"), QStringLiteral("--odd"), QStringLiteral("3")}, "  ");
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.errText(), QString(QString::fromUtf16(numbers::MESSAGE_NO_BETS) + u'\n'));
    // A second root in which no database is written; the fixture's own root already has one.
    TempDataRoot bare;
    const auto noDatabase = runCli({QStringLiteral("--data-dir"), bare.paths.runDir, QStringLiteral("filter"),
                                    QStringLiteral("--odd"), QStringLiteral("3")},
                                   "01 02 03 04 05 06|07\n");
    EXPECT_EQ(noDatabase.exitCode, 1);
    EXPECT_TRUE(noDatabase.errText().startsWith(QStringLiteral("开奖数据库不存在：")));
}
