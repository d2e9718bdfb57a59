#include <gtest/gtest.h>

#include "core/draws/DrawStore.h"
#include "core/numbers/BetCost.h"
#include "core/numbers/NumberFilter.h"
#include "support/DrawFixtures.h"
#include "support/ResultCheck.h"

using testsupport::valueOf;

using namespace Qt::Literals::StringLiterals;
using numbers::BetList;
using numbers::NumberFilter;
using testsupport::makeDraw;

namespace {

/// Draws oldest first (ids ascending) from their red texts; blues and dates do not matter here.
QList<draws::DrawRecord> drawsOldestFirst(const QStringList& reds)
{
    QList<draws::DrawRecord> rows;
    for (int i = 0; i < reds.size(); ++i)
        rows.append(makeDraw(i + 1, QStringLiteral("2014%1").arg(i + 1, 3, 10, QLatin1Char('0')), u"2014-01-02"_s,
                             reds[i], u"07"_s));
    return rows;
}

/// Five newest draws with red sums 121, 110, 102, 95, 80 (newest first) and an older one.
const QStringList kRangeDraws = {
    u"01 02 03 04 05 06"_s, // older draw, sum 21
    u"05 10 12 15 18 20"_s, // 80
    u"05 10 15 18 20 27"_s, // 95
    u"05 10 15 18 21 33"_s, // 102
    u"10 12 15 20 23 30"_s, // 110
    u"11 15 20 22 23 30"_s, // 121, newest
};

QString lines(std::initializer_list<const char16_t*> ls)
{
    QString out;
    for (const auto* l : ls)
        out += QString::fromUtf16(l) + u"\r\n";
    return out;
}

} // namespace

TEST(NumberFilter, SumOfLineAndRange)
{
    EXPECT_EQ(NumberFilter::sumOfLine(u"01 05 12 20 23 31"), 92);
    EXPECT_EQ(NumberFilter::sumOfLine(u"01  02 xx 03"), 6);
    EXPECT_EQ(NumberFilter::sumOfLine(u""), 0);
    const auto range = NumberFilter::computeSumRange(drawsOldestFirst(kRangeDraws).mid(1));
    EXPECT_EQ(range, (numbers::SumRange{75, 126})) << range.low << " " << range.high; // order does not matter
    EXPECT_EQ(NumberFilter::computeSumRange({}), (numbers::SumRange{-5, 5}));
    EXPECT_FALSE(NumberFilter::hasBets(u"  \u0020 "));
    EXPECT_TRUE(NumberFilter::hasBets(u" 01"));
    EXPECT_EQ(NumberFilter::resultLabel(6), u"经强化过滤后还有：6注，需：￥12.OO元"_s);
}

TEST(NumberFilter, FiltersTextByDrawsAndSums)
{
    testsupport::TempDataRoot root;
    testsupport::writeDrawDatabase(root.paths, drawsOldestFirst(kRangeDraws));
    const NumberFilter filter = NumberFilter::fromDraws(root.paths);
    EXPECT_EQ(filter.sumRange(), (numbers::SumRange{75, 126}));

    struct Case
    {
        const char* name;
        QString in;
        QString out;
    };
    const Case cases[] = {
        {"sum bounds: 75 kept, 74 and 126 dropped, 125 kept",
         lines({u"01 05 10 15 20 24|01", u"01 05 10 15 20 23|02", u"10 15 20 23 25 33|03", u"10 15 20 22 25 33|04"}),
         lines({u"01 05 10 15 20 24|01", u"10 15 20 22 25 33|04"})},
        // The newest draw's set in another order, then after a miss an older draw's set: both are dropped.
        {"drawn sets in any order",
         lines({u"30 23 22 20 15 11|01", u"01 05 10 15 20 24|02", u"20 18 15 12 10 05|03", u"05 10 15 18 21 33|04",
                u"10 12 15 20 23 31|05"}),
         lines({u"01 05 10 15 20 24|02", u"10 12 15 20 23 31|05"})},
        {"an empty line is not counted", u"01 05 10 15 20 24|01\r\n\r\n10 15 20 22 25 33|04"_s,
         lines({u"01 05 10 15 20 24|01", u"10 15 20 22 25 33|04"})},
        {"all bets dropped", lines({u"01 02 03 04 05 06|01", u"20 21 25 30 32 33|02"}), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        quint64 n = 99;
        EXPECT_EQ(filter.filterBets(c.in, &n), c.out);
        EXPECT_EQ(n, static_cast<quint64>(c.out.count(u"\r\n"_s)));
    }
}

TEST(NumberFilter, NoDrawsDropsEveryBet)
{
    testsupport::TempDataRoot root;
    const NumberFilter filter = NumberFilter::fromDraws(root.paths);
    EXPECT_EQ(filter.sumRange(), (numbers::SumRange{-5, 5}));
    quint64 n = 99;
    EXPECT_EQ(filter.filterBets(lines({u"01 02 03 04 05 06|01", u"28 29 30 31 32 33|16"}), &n), QString());
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(NumberFilter::resultLabel(n), u"经强化过滤后还有：0注，需：￥0.OO元"_s);
    const auto bets = numbers::BetCost::expandAndPrice(u"01,02,03,04,05,06,07"_s, u"01"_s).bets;
    EXPECT_EQ(filter.filterBets(bets).count(), 0u);
}

TEST(NumberFilter, CombinedListMatchesTheTextFilterOnRealHistory)
{
    testsupport::TempDataRoot root;
    testsupport::writeDrawDatabase(root.paths, testsupport::realDraws());
    const NumberFilter filter = NumberFilter::fromDraws(root.paths);

    // Reds of stored draws spread over the list so that the first pass has work; odd pieces included.
    struct Case
    {
        const char* name;
        QString reds;
        QString blues;
    };
    const Case cases[] = {
        {"plain", u"02,04,07,09,10,13,19,22,24,26,28,30,33"_s, u"05,11"_s},
        {"spaces and a short piece", u"02, 04, 07,9,10, 13,19,22,24,26 ,30"_s, u" 5,11"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BetList bets = numbers::BetCost::expandAndPrice(c.reds, c.blues).bets;
        ASSERT_TRUE(bets.isCombined());
        int drawn = 0;
        for (quint64 i = 0; i < bets.count(); ++i)
            drawn += filter.isDrawn(bets.line(i)) ? 1 : 0;
        EXPECT_EQ(drawn, c.reds.contains(u' ') ? 0 : 4 * 2); // four stored sets among the plain reds, per blue
        quint64 textCount = 0;
        const QString expected = filter.filterBets(bets.text(), &textCount);
        const BetList once = filter.filterBets(bets);
        ASSERT_TRUE(once.isCombined());
        EXPECT_EQ(once.count(), textCount);
        EXPECT_EQ(once.text(), expected);
        EXPECT_EQ(once.utf8Size(), static_cast<quint64>(expected.toUtf8().size()));
        if (textCount > 0) {
            EXPECT_EQ(once.line(textCount - 1) + u"\r\n"_s, expected.section(u"\r\n"_s, -2));
        }
        // Filtering again filters the filtered list.
        EXPECT_EQ(filter.filterBets(once).text(), filter.filterBets(expected));
    }
}

TEST(NumberFilter, DropsEveryDrawnSetOfTheRealHistory)
{
    testsupport::TempDataRoot root;
    const auto& real = testsupport::realDraws();
    testsupport::writeDrawDatabase(root.paths, real);
    const NumberFilter filter(valueOf(draws::DrawStore(root.paths).drawnRedMasks()), {0, 1000});
    int drawn = 0;
    for (const auto& d : real)
        drawn += filter.isDrawn(QString(d.hong + u"|01"_s)) ? 1 : 0;
    EXPECT_EQ(drawn, real.size());
    EXPECT_FALSE(filter.isDrawn(u"01 02 03 04 05 06 07|01"));
}
