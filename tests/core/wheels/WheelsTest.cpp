#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "core/wheels/CoverSearch.h"
#include "core/wheels/WheelCatalog.h"
#include "core/wheels/WheelJoin.h"
#include "core/wheels/WheelPlan.h"
#include "core/wheels/WheelProver.h"
#include "support/ResultCheck.h"

using namespace wheels;

namespace {

/// The guarantee checked the slow, obvious way: every M-subset of 0..V-1 as a sorted vector, every bet as a
/// sorted vector, and the size of their intersection.
bool bruteForceHolds(const WheelKind& kind, const WheelBets& bets)
{
    std::vector<std::vector<int>> betLists;
    for (const std::uint32_t b : bets) {
        std::vector<int> list;
        for (int i = 0; i < 32; ++i)
            if (b & (1u << i))
                list.push_back(i);
        if (list.size() != 6 || list.back() >= kind.reds)
            return false;
        betLists.push_back(list);
    }
    std::vector<int> pick(static_cast<std::size_t>(kind.drawn));
    for (int i = 0; i < kind.drawn; ++i)
        pick[static_cast<std::size_t>(i)] = i;
    for (;;) {
        const bool held = std::any_of(betLists.begin(), betLists.end(), [&](const std::vector<int>& bet) {
            std::vector<int> common;
            std::set_intersection(bet.begin(), bet.end(), pick.begin(), pick.end(), std::back_inserter(common));
            return static_cast<int>(common.size()) >= kind.held;
        });
        if (!held)
            return false;
        int i = kind.drawn - 1;
        while (i >= 0 && pick[static_cast<std::size_t>(i)] == kind.reds - kind.drawn + i)
            --i;
        if (i < 0)
            return true;
        ++pick[static_cast<std::size_t>(i)];
        for (int j = i + 1; j < kind.drawn; ++j)
            pick[static_cast<std::size_t>(j)] = pick[static_cast<std::size_t>(j - 1)] + 1;
    }
}

std::vector<WheelKind> allGuarantees(int reds)
{
    std::vector<WheelKind> kinds;
    for (int m = GUARANTEE_MIN; m <= BET_REDS; ++m)
        for (int t = GUARANTEE_MIN; t <= m; ++t)
            kinds.push_back({reds, m, t});
    return kinds;
}

/// A control whose stop was asked for before the search began.
common::TaskControl stopped()
{
    return common::TaskControl().withStop(std::make_shared<const std::atomic<bool>>(true));
}

} // namespace

TEST(WheelProver, AgreesWithBruteForceOnRandomAndNearlyRightWheels)
{
    std::mt19937 rng(24);
    int passed = 0;
    int failed = 0;
    for (int reds = 7; reds <= 10; ++reds) {
        for (const WheelKind& kind : allGuarantees(reds)) {
            SCOPED_TRACE(QStringLiteral("%1 reds %2").arg(reds).arg(kind.guaranteeText()).toStdString());
            std::vector<std::uint32_t> all;
            forEachSubset((1u << reds) - 1u, 6, [&](std::uint32_t b) { all.push_back(b); });
            // Random wheels of every size, and a proven wheel with each bet left out in turn.
            for (std::size_t size = 1; size <= std::min<std::size_t>(all.size(), 12); ++size) {
                std::shuffle(all.begin(), all.end(), rng);
                const WheelBets bets(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(size));
                const bool holds = bruteForceHolds(kind, bets);
                EXPECT_EQ(WheelProver::proves(kind, bets), holds);
                (holds ? passed : failed)++;
            }
            const WheelBets greedy = CoverSearch(reds, 6, kind.drawn, kind.held).greedy();
            ASSERT_TRUE(bruteForceHolds(kind, greedy));
            EXPECT_TRUE(WheelProver::proves(kind, greedy));
            for (std::size_t i = 0; i < greedy.size(); ++i) {
                WheelBets less = greedy;
                less.erase(less.begin() + static_cast<std::ptrdiff_t>(i));
                EXPECT_EQ(WheelProver::proves(kind, less), bruteForceHolds(kind, less));
            }
        }
    }
    // Both verdicts were really exercised.
    EXPECT_GT(passed, 20);
    EXPECT_GT(failed, 20);
}

TEST(WheelProver, RejectsBetsThatAreNotSixOfTheChosenReds)
{
    const WheelKind kind{7, 3, 3};
    WheelBets all;
    forEachSubset(0x7f, 6, [&](std::uint32_t b) { all.push_back(b); });
    ASSERT_TRUE(WheelProver::proves(kind, all));
    for (const std::uint32_t bad : {0x1fu, 0x7fu, 0xbfu /* red 8 of 7 */}) {
        WheelBets bets = all;
        bets.push_back(bad);
        EXPECT_EQ(WheelProver::findUncovered(kind, bets), std::optional<std::uint32_t>(bad));
    }
}

struct Anchor
{
    int reds;
    int drawn;
    int held;
    std::size_t published;
};

// Published sizes: covering designs C(V,6,T) (M = T) and lotto designs (M = 6 > T).
const Anchor kAnchors[] = {
    {7, 5, 5, 6}, {8, 5, 5, 12}, {9, 5, 5, 30},  {10, 5, 5, 50}, {11, 5, 5, 100}, {12, 5, 5, 132}, {13, 5, 5, 245},
    {7, 4, 4, 5}, {8, 4, 4, 7},  {10, 4, 4, 20}, {12, 4, 4, 41}, {12, 3, 3, 15},  {13, 3, 3, 21},  {8, 6, 5, 4},
    {9, 6, 4, 3}, {10, 6, 4, 3}, {12, 6, 4, 6},  {18, 6, 4, 42}, {14, 6, 3, 4},   {15, 6, 3, 4},
};

TEST(WheelCatalog, MeetsEveryPublishedSizeWithAProvenWheel)
{
    for (const Anchor& a : kAnchors) {
        const WheelKind kind{a.reds, a.drawn, a.held};
        SCOPED_TRACE(QStringLiteral("%1 reds %2").arg(a.reds).arg(kind.guaranteeText()).toStdString());
        const auto wheel = makeWheel(kind);
        ASSERT_TRUE(wheel.ok()) << wheel.error().message.toStdString();
        std::printf("%2d reds %s: %zu bets (published %zu)\n", a.reds, qPrintable(kind.guaranteeText()), wheel->size(),
                    a.published);
        EXPECT_LE(wheel->size(), a.published);
        EXPECT_TRUE(WheelProver::proves(kind, *wheel));
        if (a.reds <= 13) {
            EXPECT_TRUE(bruteForceHolds(kind, *wheel));
        }
    }
}

TEST(WheelCatalog, EveryShippedWheelIsProvenAndNoLargerThanGreedy)
{
    const auto& shipped = WheelCatalog::shipped();
    std::size_t expected = 0;
    for (int reds = WHEEL_REDS_MIN; reds <= WHEEL_REDS_MAX; ++reds)
        for (const WheelKind& kind : allGuarantees(reds))
            expected += checkWheelKind(kind).ok() && !(kind.drawn == 6 && kind.held == 6) ? 1 : 0;
    EXPECT_EQ(shipped.size(), expected); // every wheel but the full 复式 (6:6) ships
    double worst = 0;
    for (const StoredWheel& w : shipped) {
        SCOPED_TRACE(QStringLiteral("%1 reds %2").arg(w.kind.reds).arg(w.kind.guaranteeText()).toStdString());
        EXPECT_TRUE(checkWheelKind(w.kind).ok());
        EXPECT_TRUE(WheelProver::proves(w.kind, w.bets));
        EXPECT_GE(w.bets.size(), wheelLowerBound(w.kind)); // a bound above a proven wheel would be wrong
        if (w.greedySize == 0)
            continue; // plain greedy too slow to run for this one (the sampled greedy started the search)
        EXPECT_LE(w.bets.size(), static_cast<std::size_t>(w.greedySize));
        worst = std::max(worst, static_cast<double>(w.bets.size()) / w.greedySize);
    }
    std::printf("largest shipped/greedy ratio: %.3f\n", worst);
}

TEST(WheelKind, LowerBoundIsSchoenheimForCoveringsAndCountingForLottoDesigns)
{
    struct Case
    {
        WheelKind kind;
        std::uint64_t bound;
    };
    const Case cases[] = {
        {{7, 5, 5}, 6},    {{12, 5, 5}, 132}, {{13, 5, 5}, 245}, {{12, 3, 3}, 14},
        {{10, 6, 6}, 210}, {{18, 6, 4}, 18}, // C(18,6) = 18,564 draws; a bet holds 4 of 15 * 66 + 6 * 12 + 1 = 1,063
        {{12, 6, 5}, 25},                    // 924 draws; 6 * 6 + 1 = 37 a bet
        {{9, 5, 3}, 2},                      // one bet is too few: 126 draws, 111 a bet
        {{8, 6, 3}, 1},                      // every draw among 8 reds shares 4 reds with any bet
    };
    for (const Case& c : cases)
        EXPECT_EQ(wheelLowerBound(c.kind), c.bound) << c.kind.reds << " " << c.kind.guaranteeText().toStdString();
}

TEST(CoverSearch, ExhaustiveSearchFindsTheSmallestWheelTheBruteForceFinds)
{
    // On 7 and 8 reds: every set of up to four bets, against the exhaustive search's answer for each size.
    for (int reds = 7; reds <= 8; ++reds) {
        WheelBets all;
        forEachSubset((1u << reds) - 1u, 6, [&](std::uint32_t b) { all.push_back(b); });
        for (const WheelKind& kind : allGuarantees(reds)) {
            SCOPED_TRACE(QStringLiteral("%1 reds %2").arg(reds).arg(kind.guaranteeText()).toStdString());
            const CoverSearch search(reds, 6, kind.drawn, kind.held);
            bool exists = false;
            for (int size = 1; size <= 4; ++size) {
                // Bets as indices i0 < i1 < ... into `all`.
                std::vector<std::size_t> pick(static_cast<std::size_t>(size));
                for (std::size_t i = 0; i < pick.size(); ++i)
                    pick[i] = i;
                for (bool more = pick.back() < all.size(); more && !exists;) {
                    WheelBets bets;
                    for (const std::size_t i : pick)
                        bets.push_back(all[i]);
                    exists = bruteForceHolds(kind, bets);
                    std::size_t i = pick.size();
                    while (i > 0 && pick[i - 1] == all.size() - pick.size() + i - 1)
                        --i;
                    more = i > 0;
                    if (more) {
                        ++pick[i - 1];
                        for (std::size_t j = i; j < pick.size(); ++j)
                            pick[j] = pick[j - 1] + 1;
                    }
                }
                EXPECT_EQ(search.coversWithin(size), std::optional<bool>(exists)) << size;
                WheelBets found;
                EXPECT_EQ(search.fewBlocksCover(size, &found), std::optional<bool>(exists)) << size;
                if (exists) {
                    EXPECT_EQ(found.size(), static_cast<std::size_t>(size));
                    EXPECT_TRUE(WheelProver::proves(kind, found)) << size;
                }
            }
        }
    }
    // Sizes known to be the least possible: C(8,6,4) = 7 and C(8,6,5) = 12.
    EXPECT_EQ(CoverSearch(8, 6, 4, 4).coversWithin(6), std::optional<bool>(false));
    EXPECT_EQ(CoverSearch(8, 6, 4, 4).coversWithin(7), std::optional<bool>(true));
    EXPECT_EQ(CoverSearch(8, 6, 5, 5).coversWithin(11), std::optional<bool>(false));
    // Lotto designs on more reds, where the search over how the bets meet settles what the block search
    // cannot: 中6保4 on 10 reds and 中6保3 on 15 reds take 3 and 4 bets, and no fewer.
    EXPECT_EQ(CoverSearch(10, 6, 6, 4).fewBlocksCover(2), std::optional<bool>(false));
    EXPECT_EQ(CoverSearch(10, 6, 6, 4).fewBlocksCover(3), std::optional<bool>(true));
    EXPECT_EQ(CoverSearch(15, 6, 6, 3).fewBlocksCover(3), std::optional<bool>(false));
    WheelBets fifteen;
    EXPECT_EQ(CoverSearch(15, 6, 6, 3).fewBlocksCover(4, &fifteen), std::optional<bool>(true));
    EXPECT_TRUE(WheelProver::proves({15, 6, 3}, fifteen));
    EXPECT_EQ(CoverSearch(15, 6, 6, 3).fewBlocksCover(4, nullptr, CoverSearch::Clock::now()), std::nullopt);
    // Six bets: C(7,6,5) = 6, C(8,6,4) = 7 and C(8,6,5) = 12 as above, and 16 reds 中6保3 (five suffice).
    WheelBets six;
    EXPECT_EQ(CoverSearch(7, 6, 5, 5).fewBlocksCover(5), std::optional<bool>(false));
    EXPECT_EQ(CoverSearch(7, 6, 5, 5).fewBlocksCover(6, &six), std::optional<bool>(true));
    EXPECT_TRUE(WheelProver::proves({7, 5, 5}, six));
    EXPECT_EQ(CoverSearch(8, 6, 4, 4).fewBlocksCover(6), std::optional<bool>(false));
    EXPECT_EQ(CoverSearch(8, 6, 5, 5).fewBlocksCover(6), std::optional<bool>(false));
    EXPECT_EQ(CoverSearch(16, 6, 6, 3).fewBlocksCover(6, &six), std::optional<bool>(true));
    EXPECT_EQ(six.size(), 6u);
    EXPECT_TRUE(WheelProver::proves({16, 6, 3}, six));
    // A search that is stopped, or out of time, has no answer.
    EXPECT_EQ(CoverSearch(12, 6, 4, 4).coversWithin(40, CoverSearch::Clock::time_point::max(), stopped()),
              std::nullopt);
    EXPECT_EQ(CoverSearch(12, 6, 4, 4).coversWithin(40, CoverSearch::Clock::now()), std::nullopt);
}

TEST(CoverSearch, BetsThroughARedCoverThePairsOfTheOthers)
{
    // In a 中3保3 wheel on 10 reds the bets through a red, less that red, hold every pair of the other nine. By
    // brute force over every set of four 5-sets of nine points, four never do (Schönheim's bound says four).
    std::vector<std::uint64_t> pairsHeld;
    forEachSubset((1u << 9) - 1u, 5, [&](std::uint32_t block) {
        std::uint64_t held = 0;
        int pair = 0;
        for (int a = 0; a < 9; ++a)
            for (int b = a + 1; b < 9; ++b, ++pair)
                held |= (block >> a & 1u) && (block >> b & 1u) ? std::uint64_t{1} << pair : 0;
        pairsHeld.push_back(held);
    });
    const std::uint64_t everyPair = (std::uint64_t{1} << 36) - 1;
    bool fourDo = false;
    const std::size_t n = pairsHeld.size();
    for (std::size_t a = 0; a < n && !fourDo; ++a)
        for (std::size_t b = a + 1; b < n && !fourDo; ++b)
            for (std::size_t c = b + 1; c < n && !fourDo; ++c)
                for (std::size_t d = c + 1; d < n && !fourDo; ++d)
                    fourDo = (pairsHeld[a] | pairsHeld[b] | pairsHeld[c] | pairsHeld[d]) == everyPair;
    ASSERT_FALSE(fourDo);
    // So every red lies in five bets at least, and the wheel has 10 * 5 / 6, i.e. 9, bets at least.
    EXPECT_EQ(CoverSearch(10, 6, 3, 3).throughPoint(), 5);
    EXPECT_EQ(CoverSearch(10, 6, 3, 3).coversWithin(8), std::optional<bool>(false));
    // Through a red of a 中4保4 wheel on 8 reds: every 3-set of the other seven in 5-sets, five of them; 8 * 5 / 6
    // gives the 7 bets of the smallest such wheel.
    EXPECT_EQ(CoverSearch(8, 6, 4, 4).throughPoint(), 5);
    // A lotto design's draws can be held by bets without the red: no such bound.
    EXPECT_EQ(CoverSearch(10, 6, 5, 3).throughPoint(), 0);
}

TEST(CoverSearch, SymmetricSearchGivesAProvenWheelMadeOfWholeOrbits)
{
    // The reds of 12 turned in four cycles of three.
    PointMap turn{};
    for (std::size_t p = 0; p < turn.size(); ++p)
        turn[p] = static_cast<std::uint8_t>(p < 12 ? p / 3 * 3 + (p + 1) % 3 : p);
    const auto group = generateGroup({turn}, 12);
    ASSERT_EQ(group.size(), 3u);
    const CoverSearch search(12, 6, 4, 4);
    const WheelBets wheel =
        search.shrinkSymmetric(group, 1, CoverSearch::Clock::now() + std::chrono::milliseconds(500));
    EXPECT_TRUE(WheelProver::proves({12, 4, 4}, wheel));
    for (const std::uint32_t bet : wheel)
        EXPECT_NE(std::find(wheel.begin(), wheel.end(), mapPoints(turn, bet)), wheel.end());
    // A map that is no permutation of the reds is no group to search under.
    PointMap squash = turn;
    squash[1] = 0;
    EXPECT_TRUE(search.shrinkSymmetric({squash}, 1, CoverSearch::Clock::now()).empty());
    // A stop ends the searches whatever time is left: each gives back a proven wheel.
    const auto never = CoverSearch::Clock::time_point::max();
    EXPECT_TRUE(WheelProver::proves({12, 4, 4}, search.shrinkSymmetric(group, 1, never, stopped())));
    const WheelBets greedy = search.greedy();
    const WheelBets shrunk = search.shrink(greedy, 1, never, stopped());
    EXPECT_LE(shrunk.size(), greedy.size());
    EXPECT_TRUE(WheelProver::proves({12, 4, 4}, shrunk));
}

TEST(CoverSearch, AnnealingAtAFixedSizeReachesSmallerWheelsThanGreedy)
{
    // The seed fixes every move, so the result does not depend on the machine; the deadline only guards a hang.
    const auto soon = CoverSearch::Clock::now() + std::chrono::minutes(10);
    // Grown from no bets at all: C(8,6,4) = 7, where plain greedy takes 8.
    const CoverSearch eight(8, 6, 4, 4);
    ASSERT_EQ(eight.greedy().size(), 8u);
    const WheelBets seven = eight.anneal(7, {}, 1, soon);
    EXPECT_EQ(seven.size(), 7u);
    EXPECT_TRUE(WheelProver::proves({8, 4, 4}, seven));
    // Cut down from plain greedy: 12 reds 中4保4 at the published 41 at once.
    const CoverSearch twelve(12, 6, 4, 4);
    const WheelBets greedy = twelve.greedy();
    ASSERT_GT(greedy.size(), 41u);
    const WheelBets cut = twelve.anneal(41, greedy, 1, soon);
    EXPECT_EQ(cut.size(), 41u);
    EXPECT_TRUE(WheelProver::proves({12, 4, 4}, cut));
    // Below the lower bound (36) no covering exists: only the stop ends the search, with nothing.
    EXPECT_TRUE(twelve.anneal(30, greedy, 1, CoverSearch::Clock::time_point::max(), stopped()).empty());
    EXPECT_TRUE(twelve.anneal(30, greedy, 1, CoverSearch::Clock::now()).empty());
}

TEST(CoverSearch, WeightedSearchReachesPublishedSizesFromGreedy)
{
    // The seed fixes every step, so the result does not depend on the machine; the deadline only guards a hang.
    const auto soon = CoverSearch::Clock::now() + std::chrono::minutes(10);
    struct Case
    {
        int reds, drawn, held;
        std::size_t goal; // the smallest published size (for 12 reds 中4保3 proven optimal)
    };
    const Case cases[] = {{12, 4, 4, 41}, {12, 4, 3, 6}, {11, 6, 5, 22}, {13, 5, 4, 21}};
    for (const Case& c : cases) {
        const WheelKind kind{c.reds, c.drawn, c.held};
        SCOPED_TRACE(QStringLiteral("%1 reds %2").arg(c.reds).arg(kind.guaranteeText()).toStdString());
        const CoverSearch search(c.reds, 6, c.drawn, c.held);
        const WheelBets greedy = search.greedy();
        ASSERT_GT(greedy.size(), c.goal);
        const WheelBets found = search.weightedShrink(greedy, 1, soon, {}, c.goal);
        EXPECT_EQ(found.size(), c.goal);
        EXPECT_TRUE(WheelProver::proves(kind, found));
    }
    // A stop ends the search with a proven wheel no larger than the start; a start that is no wheel comes back.
    const CoverSearch twelve(12, 6, 4, 4);
    const WheelBets greedy = twelve.greedy();
    const WheelBets stoppedAt = twelve.weightedShrink(greedy, 1, CoverSearch::Clock::time_point::max(), stopped());
    EXPECT_LE(stoppedAt.size(), greedy.size());
    EXPECT_TRUE(WheelProver::proves({12, 4, 4}, stoppedAt));
    const WheelBets partial(greedy.begin() + 1, greedy.end());
    EXPECT_EQ(twelve.weightedShrink(partial, 1, soon), partial);
}

TEST(WheelJoin, TwoPartWheelsMakeAProvenLottoWheel)
{
    // 中M保T on V reds from 中s保T on the first `part` reds and 中(M-s+1)保T on the rest: the shipped wheels
    // (all optimal), a part of six reds or fewer as one bet of its whole part, a part smaller than s as none.
    struct Case
    {
        int reds, drawn, held, part, s;
        std::size_t size;
    };
    const Case cases[] = {
        {18, 6, 3, 6, 3, 7},  // the first six reds as one bet, 12 reds 中4保3 (6)
        {20, 6, 3, 8, 3, 10}, // 8 reds 中3保3 (4), 12 reds 中4保3 (6)
        {17, 5, 3, 8, 3, 11}, // 8 reds 中3保3 (4), 9 reds 中3保3 (7)
        {9, 5, 3, 2, 3, 4},   // no draw puts 3 reds among the first two: 7 reds 中3保3 (4) alone
        {10, 5, 3, 4, 3, 2},  // four reds filled up with two of the rest, and the other six: one bet each
    };
    for (const Case& c : cases) {
        const WheelKind kind{c.reds, c.drawn, c.held};
        SCOPED_TRACE(QStringLiteral("%1 reds %2 from %3 and %4 reds")
                         .arg(c.reds)
                         .arg(kind.guaranteeText())
                         .arg(c.part)
                         .arg(c.reds - c.part)
                         .toStdString());
        const auto first = joinPart(WheelCatalog::shipped(), c.part, c.s, c.held);
        const auto second = joinPart(WheelCatalog::shipped(), c.reds - c.part, c.drawn - c.s + 1, c.held);
        ASSERT_TRUE(first && second);
        const WheelBets joined = joinWheels(*first, c.part, *second, c.reds - c.part);
        EXPECT_EQ(joined.size(), c.size);
        EXPECT_TRUE(WheelProver::proves(kind, joined));
        if (c.reds <= 13) {
            EXPECT_TRUE(bruteForceHolds(kind, joined));
        }
    }
}

TEST(WheelCatalog, BuildsAProvenWheelOnTheFly)
{
    for (const WheelKind kind : {WheelKind{9, 6, 4}, WheelKind{11, 5, 4}, WheelKind{14, 4, 3}, WheelKind{15, 6, 5}}) {
        SCOPED_TRACE(QStringLiteral("%1 reds %2").arg(kind.reds).arg(kind.guaranteeText()).toStdString());
        const auto wheel = buildWheel(kind, std::chrono::milliseconds(1000));
        ASSERT_TRUE(wheel.ok());
        EXPECT_TRUE(WheelProver::proves(kind, *wheel));
        EXPECT_LE(wheel->size(), CoverSearch(kind.reds, 6, kind.drawn, kind.held).greedy().size());
    }
    // 中6保6 is the full 复式.
    const auto full = buildWheel({10, 6, 6}, std::chrono::milliseconds(10));
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(full->size(), 210u);
}

TEST(WheelKind, RefusesWhatCannotBeBuilt)
{
    struct Case
    {
        WheelKind kind;
        const char* code;
    };
    const Case cases[] = {
        {{6, 5, 5}, "wheel-reds"},       {{21, 5, 5}, "wheel-reds"},      {{12, 5, 6}, "wheel-guarantee"},
        {{12, 2, 2}, "wheel-guarantee"}, {{12, 7, 5}, "wheel-guarantee"}, {{19, 6, 6}, "wheel-too-large"},
        {{20, 6, 6}, "wheel-too-large"},
    };
    for (const Case& c : cases) {
        const auto wheel = makeWheel(c.kind);
        ASSERT_FALSE(wheel.ok());
        EXPECT_EQ(testsupport::codeText(wheel.error()), c.code);
    }
    EXPECT_TRUE(checkWheelKind({18, 6, 6}).ok()); // 18,564 bets: under the limit
}

TEST(WheelPlan, ListsEachBetForEachBlueWithItsCostAndSaving)
{
    const auto plan = WheelPlan::make(QStringLiteral("12,1,2,3,4,5,6,7,8,9,10,11"), QStringLiteral("07, 16"), 5, 5);
    ASSERT_TRUE(plan.ok());
    EXPECT_EQ(plan->betsPerBlue, 132u);
    EXPECT_EQ(plan->fullPerBlue, 924u);
    EXPECT_EQ(plan->bets.count(), 264u);
    EXPECT_EQ(plan->comparison, QStringLiteral("复式 1848 注 → 旋转矩阵 264 注，节省 86%"));
    EXPECT_EQ(plan->label, QStringLiteral("中5保5旋转矩阵:每个蓝球132注,合计组成:264注,全部投注需要资金:￥:528.00元"));
    EXPECT_TRUE(plan->bets.line(0).endsWith(QStringLiteral("|07")));
    EXPECT_TRUE(plan->bets.line(263).endsWith(QStringLiteral("|16")));
    EXPECT_EQ(plan->bets.line(0).size(), 20);

    struct Bad
    {
        const char* reds;
        const char* blues;
        const char* code;
    };
    const Bad bad[] = {
        {"01,02,03,04,05,06", "01", "wheel-reds"},       {"01,02,03,04,05,06,07,08,08", "01", "repeated-number"},
        {"01,02,03,04,05,06,07,34", "01", "bad-number"}, {"01,02,03,04,05,06,07,08", "17", "bad-number"},
        {"01,02,03,04,05,06,07,08", "", "no-numbers"},
    };
    for (const Bad& b : bad) {
        const auto refused = WheelPlan::make(QString::fromUtf8(b.reds), QString::fromUtf8(b.blues), 6, 5);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(testsupport::codeText(refused.error()), b.code) << b.reds;
    }
}
