#include <gtest/gtest.h>

#include "core/numbers/NumberStats.h"
#include "core/numbers/RedFeatures.h"

#include <QStringList>
#include <random>
#include <set>

namespace r = numbers::reds;

namespace {

quint64 maskOf(std::initializer_list<int> reds)
{
    quint64 m = 0;
    for (int n : reds)
        m |= quint64{1} << n;
    return m;
}

} // namespace

TEST(RedFeatures, HandWorkedBets)
{
    struct Case
    {
        std::initializer_list<int> reds;
        int sum, span, odd, small, notComposite, consecutive, ac, tails;
        std::array<int, 3> zones, remainders;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6}, 21, 5, 3, 6, 4, 5, 0, 6, {6, 0, 0}, {2, 2, 2}},
        {{1, 2, 4, 8, 16, 32}, 63, 31, 1, 5, 2, 1, 10, 5, {4, 1, 1}, {0, 3, 3}},
        {{1, 2, 3, 20, 30, 33}, 89, 32, 3, 3, 3, 2, 9, 4, {3, 1, 2}, {3, 1, 2}},
        {{11, 12, 22, 23, 31, 33}, 132, 22, 4, 2, 3, 2, 6, 3, {1, 2, 3}, {2, 2, 2}},
    };
    for (const auto& c : cases) {
        const quint64 m = maskOf(c.reds);
        SCOPED_TRACE(m);
        EXPECT_EQ(r::sum(m), c.sum);
        EXPECT_EQ(r::span(m), c.span);
        EXPECT_EQ(r::oddCount(m), c.odd);
        EXPECT_EQ(r::smallCount(m), c.small);
        EXPECT_EQ(r::notCompositeCount(m), c.notComposite);
        EXPECT_EQ(r::consecutivePairs(m), c.consecutive);
        EXPECT_EQ(r::acValue(m), c.ac);
        EXPECT_EQ(r::distinctTails(m), c.tails);
        EXPECT_EQ(r::zoneCounts(m), c.zones);
        EXPECT_EQ(r::remainderCounts(m), c.remainders);
    }
}

// Random bets against a plain count and against the data page's own ratios.
TEST(RedFeatures, AgreeWithAPlainCountAndTheDataPageRatios)
{
    std::mt19937 rng(20261214);
    std::vector<int> all(33);
    for (int i = 0; i < 33; ++i)
        all[i] = i + 1;
    for (int round = 0; round < 2000; ++round) {
        std::shuffle(all.begin(), all.end(), rng);
        std::vector<int> bet(all.begin(), all.begin() + 6);
        quint64 m = 0;
        QStringList texts;
        for (int n : bet) {
            m |= quint64{1} << n;
            texts << QString::asprintf("%02d", n);
        }
        std::set<int> diffs;
        int odd = 0, small = 0;
        for (int a : bet) {
            odd += a % 2;
            small += a <= 16;
            for (int b : bet)
                if (a < b)
                    diffs.insert(b - a);
        }
        const int notComposite = r::notCompositeCount(m);
        EXPECT_EQ(r::acValue(m), static_cast<int>(diffs.size()) - 5);
        EXPECT_EQ(numbers::NumberStats::oddEven(texts), QStringLiteral("%1:%2").arg(odd).arg(6 - odd));
        EXPECT_EQ(numbers::NumberStats::smallBig(texts), QStringLiteral("%1:%2").arg(small).arg(6 - small));
        EXPECT_EQ(numbers::NumberStats::primeComposite(texts),
                  QStringLiteral("%1:%2").arg(notComposite).arg(6 - notComposite));
        EXPECT_EQ(r::oddCount(m), odd);
        EXPECT_EQ(r::smallCount(m), small);
    }
}
