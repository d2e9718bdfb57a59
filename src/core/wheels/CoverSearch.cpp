#include "core/wheels/CoverSearch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <queue>
#include <random>
#include <set>
#include <span>
#include <utility>

namespace wheels {

CoverSearch::CoverSearch(int points, int blockSize, int drawn, int held)
    : m_points(points), m_blockSize(blockSize), m_drawn(drawn), m_held(held),
      m_caseCount(static_cast<std::size_t>(binomial(points, drawn))), m_all(points >= 32 ? ~0u : (1u << points) - 1u)
{
    for (int n = 0; n < 33; ++n)
        for (int k = 0; k < 8; ++k)
            m_binom[n][k] = static_cast<std::uint32_t>(binomial(n, k));
}

// Colex rank of a `drawn`-subset: the sum of C(p_i, i) over its points p_1 < p_2 < ... (i from 1).
std::uint32_t CoverSearch::rank(std::uint32_t set) const
{
    std::uint32_t r = 0;
    int i = 1;
    for (; set != 0; set &= set - 1, ++i)
        r += m_binom[std::countr_zero(set)][i];
    return r;
}

template <typename F> void CoverSearch::forEachCovered(std::uint32_t block, F&& f) const
{
    const std::uint32_t outside = m_all & ~block;
    for (int j = m_held; j <= std::min(m_blockSize, m_drawn); ++j)
        forEachSubset(block, j, [&](std::uint32_t a) {
            forEachSubset(outside, m_drawn - j, [&](std::uint32_t c) { f(a | c); });
        });
}

WheelBets CoverSearch::greedy() const
{
    std::vector<std::uint32_t> blocks;
    forEachSubset(m_all, m_blockSize, [&](std::uint32_t b) { blocks.push_back(b); });
    std::vector<char> covered(m_caseCount, 0);
    std::vector<std::uint32_t> uncovered;
    forEachSubset(m_all, m_drawn, [&](std::uint32_t s) { uncovered.push_back(s); });
    std::size_t perBlock = 0;
    forEachCovered(blocks.front(), [&](std::uint32_t) { ++perBlock; });

    const auto gain = [&](std::uint32_t b) {
        std::uint32_t g = 0;
        if (uncovered.size() < perBlock) {
            for (const std::uint32_t s : uncovered)
                g += std::popcount(s & b) >= m_held ? 1u : 0u;
        } else {
            forEachCovered(b, [&](std::uint32_t s) { g += covered[rank(s)] ? 0u : 1u; });
        }
        return g;
    };
    // Lazy greedy: a block's gain never grows, so a stale gain is an upper bound. Ties go to the lower index.
    using Entry = std::pair<std::uint32_t, std::uint32_t>; // gain, ~index
    std::priority_queue<Entry> heap;
    for (std::uint32_t i = 0; i < blocks.size(); ++i)
        heap.emplace(static_cast<std::uint32_t>(perBlock), ~i);
    WheelBets chosen;
    while (!uncovered.empty() && !heap.empty()) {
        auto [stale, inv] = heap.top();
        heap.pop();
        const std::uint32_t fresh = gain(blocks[~inv]);
        if (fresh == 0)
            continue;
        if (!heap.empty() && Entry(fresh, inv) < heap.top()) {
            heap.emplace(fresh, inv);
            continue;
        }
        const std::uint32_t b = blocks[~inv];
        chosen.push_back(b);
        forEachCovered(b, [&](std::uint32_t s) { covered[rank(s)] = 1; });
        std::erase_if(uncovered, [&](std::uint32_t s) { return std::popcount(s & b) >= m_held; });
    }
    return chosen;
}

WheelBets CoverSearch::sampledGreedy(std::uint64_t seed, int samples) const
{
    std::mt19937_64 rng(seed);
    std::vector<std::uint32_t> uncovered;
    forEachSubset(m_all, m_drawn, [&](std::uint32_t s) { uncovered.push_back(s); });
    const auto randomPoints = [&](std::uint32_t from, int k) {
        std::uint32_t picked = 0;
        for (int n = 0; n < k;) {
            const std::uint32_t bit = 1u << (rng() % static_cast<std::uint64_t>(m_points));
            if ((from & bit) && !(picked & bit)) {
                picked |= bit;
                ++n;
            }
        }
        return picked;
    };
    WheelBets chosen;
    while (!uncovered.empty()) {
        std::uint32_t best = 0;
        std::size_t bestGain = 0;
        for (int i = 0; i < samples; ++i) {
            // Held points of a random uncovered case, the rest anywhere: the block covers that case.
            const std::uint32_t target = uncovered[rng() % uncovered.size()];
            const std::uint32_t core = randomPoints(target, std::min(m_held, m_blockSize));
            const std::uint32_t block = core | randomPoints(m_all & ~core, m_blockSize - std::popcount(core));
            std::size_t gain = 0;
            for (const std::uint32_t s : uncovered)
                gain += std::popcount(s & block) >= m_held ? 1 : 0;
            if (gain > bestGain) {
                bestGain = gain;
                best = block;
            }
        }
        chosen.push_back(best);
        std::erase_if(uncovered, [&](std::uint32_t s) { return std::popcount(s & best) >= m_held; });
    }
    return chosen;
}

namespace {

/// Annealing state: the blocks, how many blocks cover each case, and the uncovered cases in a list that
/// allows picking one at random and removing any in O(1).
struct AnnealState
{
    std::vector<std::uint32_t> blocks;
    std::vector<std::uint16_t> count;
    std::vector<std::uint32_t> uncovered; // case ranks
    std::vector<std::int32_t> position;   // rank -> index in uncovered, or -1
    std::vector<std::uint32_t> caseMask;  // rank -> mask

    void cover(std::uint32_t r)
    {
        if (count[r]++ == 0) {
            const std::int32_t p = position[r];
            position[uncovered.back()] = p;
            uncovered[static_cast<std::size_t>(p)] = uncovered.back();
            uncovered.pop_back();
            position[r] = -1;
        }
    }
    void uncover(std::uint32_t r)
    {
        if (--count[r] == 0) {
            position[r] = static_cast<std::int32_t>(uncovered.size());
            uncovered.push_back(r);
        }
    }
};

} // namespace

/// The annealing shared by shrink() and anneal(): the state of a fixed number of blocks and the move that
/// changes one point of one block.
class CoverSearch::Annealer
{
public:
    Annealer(const CoverSearch& search, const WheelBets& blocks, std::uint64_t seed) : m_search(search), m_rng(seed)
    {
        st.count.assign(search.m_caseCount, 0);
        st.position.assign(search.m_caseCount, -1);
        st.caseMask.assign(search.m_caseCount, 0);
        forEachSubset(search.m_all, search.m_drawn, [&](std::uint32_t s) { st.caseMask[search.rank(s)] = s; });
        st.blocks = blocks;
        for (const std::uint32_t b : st.blocks)
            search.forEachCovered(b, [&](std::uint32_t s) { ++st.count[search.rank(s)]; });
        for (std::uint32_t r = 0; r < search.m_caseCount; ++r) {
            if (st.count[r] == 0) {
                st.position[r] = static_cast<std::int32_t>(st.uncovered.size());
                st.uncovered.push_back(r);
            }
        }
    }

    bool solved() const { return st.uncovered.empty(); }
    std::size_t uncoveredCount() const { return st.uncovered.size(); }
    const WheelBets& blocks() const { return st.blocks; }
    std::mt19937_64& rng() { return m_rng; }

    /// Removes the block that alone covers the fewest cases.
    void removeWeakestBlock()
    {
        std::size_t weakest = 0;
        std::size_t fewest = SIZE_MAX;
        for (std::size_t i = 0; i < st.blocks.size(); ++i) {
            std::size_t unique = 0;
            m_search.forEachCovered(st.blocks[i],
                                    [&](std::uint32_t s) { unique += st.count[m_search.rank(s)] == 1 ? 1 : 0; });
            if (unique < fewest) {
                fewest = unique;
                weakest = i;
            }
        }
        const std::uint32_t b = st.blocks[weakest];
        st.blocks[weakest] = st.blocks.back();
        st.blocks.pop_back();
        m_search.forEachCovered(b, [&](std::uint32_t s) { st.uncover(m_search.rank(s)); });
    }

    /// Adds a block holding `held` points of a random uncovered case.
    void addBlockForUncovered()
    {
        const std::uint32_t target = st.caseMask[st.uncovered[m_rng() % st.uncovered.size()]];
        std::uint32_t block = 0;
        while (std::popcount(block) < std::min(m_search.m_held, m_search.m_blockSize))
            block |= pickBit(target & ~block);
        while (std::popcount(block) < m_search.m_blockSize)
            block |= pickBit(m_search.m_all & ~block);
        st.blocks.push_back(block);
        m_search.forEachCovered(block, [&](std::uint32_t s) { st.cover(m_search.rank(s)); });
    }

    /// One move at temperature `temp`: a random uncovered case, a block sharing held - 1 points with it (any
    /// block when there is none), one of the block's points outside the case swapped for one of the case's
    /// points outside the block. Kept when it leaves no more cases uncovered, else with probability
    /// exp(-worse / temp).
    void move(double temp)
    {
        const int held = m_search.m_held;
        const std::uint32_t target = st.caseMask[st.uncovered[m_rng() % st.uncovered.size()]];
        // Among many blocks, random picks find one sharing held - 1 points sooner than a scan (and any
        // such block is as likely as any other); the scan settles the rest.
        std::size_t chosen = SIZE_MAX;
        if (st.blocks.size() > 64) {
            for (int tries = 0; tries < 256 && chosen == SIZE_MAX; ++tries) {
                const std::size_t i = m_rng() % st.blocks.size();
                if (std::popcount(st.blocks[i] & target) == held - 1)
                    chosen = i;
            }
        }
        if (chosen == SIZE_MAX) {
            std::uint32_t seen = 0;
            for (std::size_t i = 0; i < st.blocks.size(); ++i) {
                if (std::popcount(st.blocks[i] & target) == held - 1 && m_rng() % ++seen == 0)
                    chosen = i;
            }
        }
        if (chosen == SIZE_MAX)
            chosen = m_rng() % st.blocks.size();
        const std::uint32_t block = st.blocks[chosen];
        if ((target & ~block) == 0 || (block & ~target) == 0)
            return;
        const std::uint32_t x = pickBit(block & ~target);
        const std::uint32_t y = pickBit(target & ~block);

        // Cases that change: those holding exactly held - 1 of the block's other points, drawn - held points
        // from outside both, and x (lose the block) or y (gain it).
        m_rest.clear();
        m_pool.clear();
        forEachSubset(m_search.m_all & ~block & ~y, m_search.m_drawn - held,
                      [&](std::uint32_t c) { m_pool.push_back(c); });
        forEachSubset(block & ~x, held - 1, [&](std::uint32_t a) {
            for (const std::uint32_t c : m_pool)
                m_rest.push_back(a | c);
        });
        long delta = 0;
        for (const std::uint32_t r : m_rest) {
            delta += st.count[m_search.rank(r | x)] == 1 ? 1 : 0;
            delta -= st.count[m_search.rank(r | y)] == 0 ? 1 : 0;
        }
        if (delta > 0 && m_unit(m_rng) >= std::exp(-static_cast<double>(delta) / temp))
            return;
        for (const std::uint32_t r : m_rest) {
            st.uncover(m_search.rank(r | x));
            st.cover(m_search.rank(r | y));
        }
        st.blocks[chosen] = (block & ~x) | y;
    }

private:
    std::uint32_t pickBit(std::uint32_t mask)
    {
        int k = static_cast<int>(m_rng() % static_cast<std::uint64_t>(std::popcount(mask)));
        while (k-- > 0)
            mask &= mask - 1;
        return mask & (~mask + 1u);
    }

    const CoverSearch& m_search;
    AnnealState st;
    std::mt19937_64 m_rng;
    std::uniform_real_distribution<double> m_unit{0.0, 1.0};
    std::vector<std::uint32_t> m_rest;
    std::vector<std::uint32_t> m_pool;
};

WheelBets CoverSearch::shrink(const WheelBets& start, std::uint64_t seed, Clock::time_point until,
                              const common::TaskControl& control) const
{
    const auto stop = [&] { return control.stopRequested() || Clock::now() >= until; };
    if (start.size() <= 1)
        return start;
    Annealer annealer(*this, start, seed);
    if (!annealer.solved())
        return start; // not a covering: nothing to shrink

    WheelBets best = start;
    annealer.removeWeakestBlock();
    const std::uint64_t baseMoves = 20'000 + 20 * m_caseCount;
    std::uint64_t movesPerAttempt = baseMoves;
    std::uint64_t sincePoll = 0;
    for (;;) {
        // One annealing run at this size: the temperature falls geometrically from 1 to 0.02.
        const double cooling = std::pow(0.02, 1.0 / static_cast<double>(movesPerAttempt));
        double temp = 1.0;
        for (std::uint64_t move = 0; move < movesPerAttempt && !annealer.solved(); ++move, temp *= cooling) {
            if (++sincePoll >= 2048) {
                sincePoll = 0;
                if (stop())
                    return best;
            }
            annealer.move(temp);
        }
        if (annealer.solved()) {
            best = annealer.blocks();
            if (best.size() <= 1)
                return best;
            annealer.removeWeakestBlock();
            movesPerAttempt = baseMoves;
        } else {
            movesPerAttempt = std::min<std::uint64_t>(movesPerAttempt * 2, 64 * baseMoves);
        }
        if (stop())
            return best;
    }
}

WheelBets CoverSearch::anneal(std::size_t size, const WheelBets& start, std::uint64_t seed, Clock::time_point until,
                              const common::TaskControl& control, const AnnealSchedule& schedule) const
{
    const auto stop = [&] { return control.stopRequested() || Clock::now() >= until; };
    if (size == 0)
        return {};
    Annealer annealer(*this, start, seed);
    while (annealer.blocks().size() > size)
        annealer.removeWeakestBlock();
    while (annealer.blocks().size() < size && !annealer.solved())
        annealer.addBlockForUncovered();
    const std::uint64_t firstRound = schedule.roundMoves != 0 ? schedule.roundMoves : 20'000 + 200 * m_caseCount;
    std::uint64_t roundMoves = firstRound;
    std::uint64_t sincePoll = 0;
    while (!annealer.solved()) {
        // Rounds of falling temperature, each from where the last one left the blocks.
        // Each round cools more slowly than the one before, up to 16 times the first.
        const double cooling = std::pow(schedule.cold / schedule.hot, 1.0 / static_cast<double>(roundMoves));
        double temp = schedule.hot;
        std::size_t fewest = annealer.uncoveredCount();
        for (std::uint64_t move = 0; move < roundMoves && !annealer.solved(); ++move, temp *= cooling) {
            if (++sincePoll >= 2048) {
                sincePoll = 0;
                if (stop())
                    return {};
            }
            annealer.move(temp);
            fewest = std::min(fewest, annealer.uncoveredCount());
        }
        control.note(QStringLiteral("%1 bets: %2 cases uncovered (fewest %3)")
                         .arg(size)
                         .arg(annealer.uncoveredCount())
                         .arg(fewest));
        roundMoves = std::min(roundMoves * 2, 16 * firstRound);
    }
    return annealer.blocks();
}

WheelBets CoverSearch::weightedShrink(const WheelBets& start, std::uint64_t seed, Clock::time_point until,
                                      const common::TaskControl& control, std::size_t goal, std::size_t from) const
{
    const auto stop = [&] { return control.stopRequested() || Clock::now() >= until; };
    for (const std::uint32_t b : start)
        if ((b & ~m_all) != 0 || std::popcount(b) != m_blockSize)
            return start;

    // Every block (indexed by colex rank) with the cases it covers, and every case with the blocks that cover
    // it. Every block covers as many cases as any other, and every case lies in as many blocks as any other.
    const std::uint32_t blockCount = m_binom[m_points][m_blockSize];
    std::vector<std::uint32_t> blockMask(blockCount);
    forEachSubset(m_all, m_blockSize, [&](std::uint32_t b) { blockMask[rank(b)] = b; });
    std::size_t perBlock = 0;
    forEachCovered(blockMask[0], [&](std::uint32_t) { ++perBlock; });
    std::vector<std::uint32_t> blockCases(blockCount * perBlock);
    std::vector<std::uint32_t> filled(m_caseCount, 0);
    for (std::uint32_t b = 0; b < blockCount; ++b) {
        std::uint32_t* out = &blockCases[b * perBlock];
        forEachCovered(blockMask[b], [&](std::uint32_t s) {
            *out = rank(s);
            ++filled[*out++];
        });
    }
    const std::size_t perCase = filled[0];
    std::vector<std::uint32_t> caseBlocks(m_caseCount * perCase);
    std::fill(filled.begin(), filled.end(), 0);
    for (std::uint32_t b = 0; b < blockCount; ++b)
        for (std::size_t i = 0; i < perBlock; ++i) {
            const std::uint32_t r = blockCases[b * perBlock + i];
            caseBlocks[r * perCase + filled[r]++] = b;
        }
    const auto casesOf = [&](std::uint32_t b) {
        return std::span<const std::uint32_t>(&blockCases[b * perBlock], perBlock);
    };
    const auto blocksOf = [&](std::uint32_t r) {
        return std::span<const std::uint32_t>(&caseBlocks[r * perCase], perCase);
    };

    std::vector<std::int64_t> weight(m_caseCount, 1);
    std::vector<std::int64_t> score(blockCount, static_cast<std::int64_t>(perBlock));
    // How many listed blocks cover each case, and the uncovered cases (at first all of them).
    AnnealState st;
    st.count.assign(m_caseCount, 0);
    st.uncovered.resize(m_caseCount);
    st.position.resize(m_caseCount);
    for (std::uint32_t r = 0; r < m_caseCount; ++r) {
        st.uncovered[r] = r;
        st.position[r] = static_cast<std::int32_t>(r);
    }
    std::vector<std::uint16_t>& count = st.count;
    const std::vector<std::uint32_t>& uncovered = st.uncovered;
    // The XOR of the listed blocks covering a case: the one block itself where the count is 1.
    std::vector<std::uint32_t> only(m_caseCount, 0);
    std::vector<std::uint64_t> stamp(blockCount, 0);
    std::vector<char> canAdd(blockCount, 1);
    std::vector<std::uint32_t> list;
    std::vector<std::int32_t> listPos(blockCount, -1);
    std::uint64_t clock = 0;

    const auto add = [&](std::uint32_t b) {
        listPos[b] = static_cast<std::int32_t>(list.size());
        list.push_back(b);
        for (const std::uint32_t r : casesOf(b)) {
            if (count[r] == 0) {
                for (const std::uint32_t other : blocksOf(r)) {
                    if (other != b) {
                        score[other] -= weight[r];
                        canAdd[other] = 1;
                    }
                }
            } else if (count[r] == 1) {
                score[only[r]] += weight[r];
            }
            st.cover(r);
            only[r] ^= b;
        }
        std::int64_t loss = 0;
        for (const std::uint32_t r : casesOf(b))
            loss -= count[r] == 1 ? weight[r] : 0;
        score[b] = loss;
        stamp[b] = ++clock;
    };
    const auto remove = [&](std::uint32_t b) {
        const std::int32_t p = listPos[b];
        listPos[list.back()] = p;
        list[static_cast<std::size_t>(p)] = list.back();
        list.pop_back();
        listPos[b] = -1;
        for (const std::uint32_t r : casesOf(b)) {
            st.uncover(r);
            only[r] ^= b;
            if (count[r] == 0) {
                for (const std::uint32_t other : blocksOf(r)) {
                    if (other != b) {
                        score[other] += weight[r];
                        canAdd[other] = 1;
                    }
                }
            } else if (count[r] == 1) {
                score[only[r]] -= weight[r];
            }
        }
        std::int64_t gain = 0;
        for (const std::uint32_t r : casesOf(b))
            gain += count[r] == 0 ? weight[r] : 0;
        score[b] = gain;
        stamp[b] = ++clock;
        canAdd[b] = 0;
    };
    // The better of two blocks: the higher score, then the one unchanged longer.
    const auto better = [&](std::uint32_t a, std::uint32_t b) {
        return score[a] != score[b] ? score[a] > score[b] : stamp[a] < stamp[b];
    };
    const auto removeLightest = [&](std::uint32_t spare) {
        std::uint32_t pick = UINT32_MAX;
        for (const std::uint32_t b : list)
            if (b != spare && (pick == UINT32_MAX || better(b, pick)))
                pick = b;
        remove(pick == UINT32_MAX ? list.front() : pick);
    };

    for (const std::uint32_t b : start)
        if (listPos[rank(b)] < 0)
            add(rank(b));
    if (!uncovered.empty())
        return start; // not a covering

    std::mt19937_64 rng(seed);
    WheelBets best = start;
    while (from > 0 && list.size() > from)
        removeLightest(UINT32_MAX);
    std::uint32_t lastAdded = UINT32_MAX;
    std::size_t fewest = SIZE_MAX; // since the last note
    for (std::uint64_t step = 0;; ++step) {
        while (uncovered.empty()) {
            if (list.size() < best.size()) {
                best.clear();
                for (const std::uint32_t b : list)
                    best.push_back(blockMask[b]);
                control.note(QStringLiteral("%1 bets").arg(best.size()));
            }
            if (list.size() <= std::max<std::size_t>(goal, 1))
                return best;
            removeLightest(UINT32_MAX);
        }
        if ((step & 63) == 0 && stop())
            return best;
        fewest = std::min(fewest, uncovered.size());
        if ((step & 0x3FFFFF) == 0x3FFFFF) {
            control.note(QStringLiteral("%1 bets: %2 cases uncovered (fewest %3)")
                             .arg(list.size())
                             .arg(uncovered.size())
                             .arg(fewest));
            fewest = SIZE_MAX;
        }
        removeLightest(lastAdded);
        const std::uint32_t target = uncovered[rng() % uncovered.size()];
        std::uint32_t pick = UINT32_MAX;
        for (const std::uint32_t b : blocksOf(target))
            if (canAdd[b] && (pick == UINT32_MAX || better(b, pick)))
                pick = b;
        if (pick == UINT32_MAX)
            for (const std::uint32_t b : blocksOf(target))
                if (pick == UINT32_MAX || better(b, pick))
                    pick = b;
        add(pick);
        lastAdded = pick;
        for (const std::uint32_t r : uncovered) {
            ++weight[r];
            for (const std::uint32_t b : blocksOf(r))
                ++score[b];
        }
    }
}

std::uint32_t mapPoints(const PointMap& map, std::uint32_t set)
{
    std::uint32_t image = 0;
    for (; set != 0; set &= set - 1)
        image |= 1u << map[static_cast<std::size_t>(std::countr_zero(set))];
    return image;
}

std::vector<PointMap> generateGroup(const std::vector<PointMap>& generators, int points)
{
    PointMap identity{};
    for (std::size_t i = 0; i < identity.size(); ++i)
        identity[i] = static_cast<std::uint8_t>(i);
    std::vector<PointMap> group{identity};
    std::set<PointMap> seen{identity};
    for (std::size_t next = 0; next < group.size(); ++next) {
        for (const PointMap& g : generators) {
            PointMap product = identity;
            for (int i = 0; i < points; ++i)
                product[static_cast<std::size_t>(i)] = g[group[next][static_cast<std::size_t>(i)]];
            if (seen.insert(product).second)
                group.push_back(product);
        }
    }
    return group;
}

WheelBets CoverSearch::shrinkSymmetric(const std::vector<PointMap>& group, std::uint64_t seed, Clock::time_point until,
                                       const common::TaskControl& control) const
{
    const auto stop = [&] { return control.stopRequested() || Clock::now() >= until; };
    for (const PointMap& g : group)
        if (mapPoints(g, m_all) != m_all)
            return {};
    const auto orbitOf = [&](std::uint32_t block) {
        std::vector<std::uint32_t> members;
        for (const PointMap& g : group)
            members.push_back(mapPoints(g, block));
        std::sort(members.begin(), members.end());
        members.erase(std::unique(members.begin(), members.end()), members.end());
        return members;
    };
    AnnealState st;
    st.count.assign(m_caseCount, 0);
    st.position.assign(m_caseCount, -1);
    st.caseMask.assign(m_caseCount, 0);
    forEachSubset(m_all, m_drawn, [&](std::uint32_t s) {
        const std::uint32_t r = rank(s);
        st.caseMask[r] = s;
        st.position[r] = static_cast<std::int32_t>(st.uncovered.size());
        st.uncovered.push_back(r);
    });
    const auto add = [&](const std::vector<std::uint32_t>& orbit) {
        for (const std::uint32_t b : orbit)
            forEachCovered(b, [&](std::uint32_t s) { st.cover(rank(s)); });
    };
    const auto remove = [&](const std::vector<std::uint32_t>& orbit) {
        for (const std::uint32_t b : orbit)
            forEachCovered(b, [&](std::uint32_t s) { st.uncover(rank(s)); });
    };

    // Greedy over whole orbits (lazy: an orbit's gain never grows).
    std::vector<std::vector<std::uint32_t>> orbits;
    {
        std::set<std::uint32_t> done;
        forEachSubset(m_all, m_blockSize, [&](std::uint32_t b) {
            if (done.count(b))
                return;
            orbits.push_back(orbitOf(b));
            done.insert(orbits.back().begin(), orbits.back().end());
        });
    }
    std::vector<std::uint32_t> stamp(m_caseCount, 0);
    std::uint32_t stampNow = 0;
    const auto gain = [&](const std::vector<std::uint32_t>& orbit) {
        ++stampNow;
        std::uint32_t g = 0;
        for (const std::uint32_t b : orbit)
            forEachCovered(b, [&](std::uint32_t s) {
                const std::uint32_t r = rank(s);
                if (st.count[r] == 0 && stamp[r] != stampNow) {
                    stamp[r] = stampNow;
                    ++g;
                }
            });
        return g;
    };
    using Entry = std::pair<std::uint32_t, std::uint32_t>; // gain, ~index
    std::priority_queue<Entry> heap;
    for (std::uint32_t i = 0; i < orbits.size(); ++i)
        heap.emplace(UINT32_MAX, ~i);
    std::vector<std::vector<std::uint32_t>> picked;
    while (!st.uncovered.empty() && !heap.empty()) {
        const auto [stale, inv] = heap.top();
        heap.pop();
        const std::uint32_t fresh = gain(orbits[~inv]);
        if (fresh == 0)
            continue;
        if (!heap.empty() && Entry(fresh, inv) < heap.top()) {
            heap.emplace(fresh, inv);
            continue;
        }
        picked.push_back(orbits[~inv]);
        add(picked.back());
    }
    orbits.clear();
    const auto total = [&] {
        WheelBets all;
        for (const auto& orbit : picked)
            all.insert(all.end(), orbit.begin(), orbit.end());
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        return all;
    };
    WheelBets best = total();

    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto removeWeakestOrbit = [&] {
        std::size_t weakest = 0;
        double fewest = 1e300;
        for (std::size_t i = 0; i < picked.size(); ++i) {
            std::size_t unique = 0;
            for (const std::uint32_t b : picked[i])
                forEachCovered(b, [&](std::uint32_t s) { unique += st.count[rank(s)] == 1 ? 1 : 0; });
            const double perBlock = static_cast<double>(unique) / static_cast<double>(picked[i].size());
            if (perBlock < fewest) {
                fewest = perBlock;
                weakest = i;
            }
        }
        remove(picked[weakest]);
        picked[weakest] = std::move(picked.back());
        picked.pop_back();
    };
    const auto pickBit = [&](std::uint32_t mask) {
        int k = static_cast<int>(rng() % static_cast<std::uint64_t>(std::popcount(mask)));
        while (k-- > 0)
            mask &= mask - 1;
        return mask & (~mask + 1u);
    };
    if (picked.size() <= 1)
        return best;
    removeWeakestOrbit();

    const std::uint64_t baseMoves = 20'000 + 20 * m_caseCount / group.size();
    std::uint64_t movesPerAttempt = baseMoves;
    for (;;) {
        bool solved = st.uncovered.empty();
        const double cooling = std::pow(0.02, 1.0 / static_cast<double>(movesPerAttempt));
        double temp = 1.0;
        for (std::uint64_t move = 0; move < movesPerAttempt && !solved; ++move, temp *= cooling) {
            if ((move & 255) == 0 && stop())
                return best;
            const std::uint32_t target = st.caseMask[st.uncovered[rng() % st.uncovered.size()]];
            std::size_t chosen = SIZE_MAX;
            std::uint32_t block = 0;
            std::uint32_t seen = 0;
            for (std::size_t i = 0; i < picked.size(); ++i)
                for (const std::uint32_t b : picked[i])
                    if (std::popcount(b & target) == m_held - 1 && rng() % ++seen == 0) {
                        chosen = i;
                        block = b;
                    }
            if (chosen == SIZE_MAX) {
                chosen = rng() % picked.size();
                block = picked[chosen][rng() % picked[chosen].size()];
            }
            if ((target & ~block) == 0 || (block & ~target) == 0)
                continue;
            const std::uint32_t moved = block ^ pickBit(block & ~target) ^ pickBit(target & ~block);
            std::vector<std::uint32_t> orbit = orbitOf(moved);
            const auto before = static_cast<long>(st.uncovered.size());
            remove(picked[chosen]);
            add(orbit);
            const long delta = static_cast<long>(st.uncovered.size()) - before;
            if (delta > 0 && unit(rng) >= std::exp(-static_cast<double>(delta) / temp)) {
                remove(orbit);
                add(picked[chosen]);
                continue;
            }
            picked[chosen] = std::move(orbit);
            solved = st.uncovered.empty();
        }
        if (solved) {
            WheelBets found = total();
            if (found.size() < best.size())
                best = std::move(found);
            if (picked.size() <= 1)
                return best;
            removeWeakestOrbit();
            movesPerAttempt = baseMoves;
        } else {
            movesPerAttempt = std::min<std::uint64_t>(movesPerAttempt * 2, 64 * baseMoves);
        }
        if (stop())
            return best;
    }
}

int CoverSearch::throughPoint(Clock::time_point until, const common::TaskControl& control) const
{
    if (m_drawn != m_held || m_held < 2 || m_blockSize < 2 || m_points < 2)
        return 0;
    const int points = m_points - 1, size = m_blockSize - 1, t = m_held - 1;
    if (size >= points)
        return 1;
    // Schönheim's bound for the smaller covering, then raised one block at a time while the search rules it out.
    int blocks = static_cast<int>(schoenheimBound(points, size, t));
    if (t == 1)
        return blocks; // ceil(points / size) blocks, disjoint but for the last, cover every point
    const CoverSearch smaller(points, size, t, t);
    for (;;) {
        const auto found = smaller.coversWithin(blocks, until, control);
        if (!found || *found)
            return blocks;
        ++blocks;
    }
}

std::optional<bool> CoverSearch::coversWithin(int blocks, Clock::time_point until,
                                              const common::TaskControl& control) const
{
    const auto stop = [&] { return control.stopRequested() || Clock::now() >= until; };
    std::vector<std::uint16_t> count(m_caseCount, 0);
    std::size_t uncovered = m_caseCount;
    std::size_t perBlock = 0;
    forEachCovered((1u << m_blockSize) - 1u, [&](std::uint32_t) { ++perBlock; });
    std::vector<std::uint32_t> caseMask(m_caseCount);
    forEachSubset(m_all, m_drawn, [&](std::uint32_t s) { caseMask[rank(s)] = s; });

    // Where cases are held whole: the blocks each point is in, the cases through it still uncovered, how many
    // of those one more block through it can cover, and how many blocks it lies in at least.
    const bool whole = m_drawn == m_held;
    std::array<int, 32> degree{};
    std::array<int, 32> open{};
    const int perPoint = whole ? static_cast<int>(m_binom[m_blockSize - 1][m_held - 1]) : 1;
    const int minDegree = whole ? throughPoint(until, control) : 0;
    if (whole)
        for (int p = 0; p < m_points; ++p)
            open[static_cast<std::size_t>(p)] = static_cast<int>(m_binom[m_points - 1][m_held - 1]);
    const auto places = [&] {
        int needed = 0;
        for (int p = 0; p < m_points; ++p) {
            const auto i = static_cast<std::size_t>(p);
            needed += std::max(minDegree, degree[i] + (open[i] + perPoint - 1) / perPoint);
        }
        return needed;
    };

    const auto add = [&](std::uint32_t block, int step) {
        forEachCovered(block, [&](std::uint32_t s) {
            const std::uint32_t r = rank(s);
            int opened = 0;
            if (step > 0 && count[r]++ == 0) {
                --uncovered;
                opened = -1;
            } else if (step < 0 && --count[r] == 0) {
                ++uncovered;
                opened = 1;
            }
            if (whole && opened != 0)
                for (std::uint32_t p = s; p != 0; p &= p - 1)
                    open[static_cast<std::size_t>(std::countr_zero(p))] += opened;
        });
        if (whole)
            for (std::uint32_t p = block; p != 0; p &= p - 1)
                degree[static_cast<std::size_t>(std::countr_zero(p))] += step;
    };
    std::uint64_t nodes = 0;
    bool stopped = false;

    const std::function<bool(int)> search = [&](int left) -> bool {
        if ((++nodes & 1023) == 0 && stop())
            stopped = true;
        if (uncovered == 0)
            return true;
        if (left == 0 || uncovered > static_cast<std::size_t>(left) * perBlock || stopped)
            return false;
        if (whole && places() > m_blockSize * blocks)
            return false;
        std::uint32_t first = 0;
        while (count[first] != 0)
            ++first;
        const std::uint32_t target = caseMask[first];
        const std::uint32_t outside = m_all & ~target;
        bool found = false;
        const bool top = left == blocks;
        for (int j = std::min(m_blockSize, m_drawn); j >= m_held && !found; --j) {
            if (m_blockSize - j > std::popcount(outside))
                continue;
            if (top) {
                // Every block meeting the first case in j points is an image of this one.
                std::uint32_t block = 0;
                int n = 0;
                for (std::uint32_t p = target; n < j; p &= p - 1, ++n)
                    block |= p & (~p + 1u);
                n = 0;
                for (std::uint32_t p = outside; n < m_blockSize - j; p &= p - 1, ++n)
                    block |= p & (~p + 1u);
                add(block, 1);
                found = search(left - 1);
                add(block, -1);
                continue;
            }
            forEachSubset(target, j, [&](std::uint32_t a) {
                forEachSubset(outside, m_blockSize - j, [&](std::uint32_t c) {
                    if (found || stopped)
                        return;
                    add(a | c, 1);
                    found = search(left - 1);
                    add(a | c, -1);
                });
            });
        }
        return found;
    };
    const bool found = search(blocks);
    if (stopped)
        return std::nullopt;
    return found;
}

std::optional<bool> CoverSearch::fewBlocksCover(int blocks, WheelBets* found, Clock::time_point until,
                                                const common::TaskControl& control) const
{
    if (blocks < 1 || blocks > FEW_BLOCKS_MAX)
        return std::nullopt;
    const auto stop = [&] { return control.stopRequested() || Clock::now() >= until; };
    // size[r]: how many points lie in exactly the blocks of the bit set r (r = 0: in none of them).
    std::array<int, std::size_t{1} << FEW_BLOCKS_MAX> size{};
    size[0] = m_points - m_blockSize;
    size[1] = m_blockSize;
    std::uint64_t layouts = 0;
    bool stopped = false;

    // Whether `drawn` points can be taken from the regions so that each block holds fewer than `held`.
    const auto escapes = [&](int regions) {
        std::array<int, FEW_BLOCKS_MAX> held{};
        const std::function<bool(int, int)> take = [&](int r, int left) -> bool {
            if (left == 0)
                return true;
            if (r == regions)
                return false;
            for (int n = std::min(left, size[static_cast<std::size_t>(r)]); n >= 0; --n) {
                bool fits = true;
                for (int i = 0; i < blocks; ++i)
                    fits = fits && (!(r >> i & 1) || held[static_cast<std::size_t>(i)] + n < m_held);
                if (!fits)
                    continue;
                for (int i = 0; i < blocks; ++i)
                    held[static_cast<std::size_t>(i)] += (r >> i & 1) ? n : 0;
                const bool ok = take(r + 1, left - n);
                for (int i = 0; i < blocks; ++i)
                    held[static_cast<std::size_t>(i)] -= (r >> i & 1) ? n : 0;
                if (ok)
                    return true;
            }
            return false;
        };
        return take(0, m_drawn);
    };

    // Blocks 0 and 1 are taken to be a pair that meets most (no two blocks share more points), and blocks 2
    // onwards in falling order of how much they meet block 0: every covering has such an order.
    // meet[j][i]: points block j has taken so far from the regions inside block i.
    std::array<std::array<int, FEW_BLOCKS_MAX>, FEW_BLOCKS_MAX> meet{};
    // Adds block j: `left` of its points still to take, from region r onwards (the regions of blocks 0..j-1).
    const std::function<bool(int, int, int)> place = [&](int j, int r, int left) -> bool {
        if (stopped || ((layouts++ & 4095) == 0 && stop())) {
            stopped = true;
            return false;
        }
        auto& meets = meet[static_cast<std::size_t>(j)];
        if (r == (1 << j)) {
            if (left != 0 || (j >= 3 && meets[0] > meet[static_cast<std::size_t>(j) - 1][0]))
                return false;
            if (j + 1 < blocks) {
                meet[static_cast<std::size_t>(j) + 1] = {};
                return place(j + 1, 0, m_blockSize);
            }
            return !escapes(1 << blocks);
        }
        const int most = j >= 2 ? meet[1][0] : m_blockSize;
        const auto from = static_cast<std::size_t>(r);
        const auto into = static_cast<std::size_t>(r | (1 << j));
        for (int n = std::min(left, size[from]); n >= 0; --n) {
            bool fits = true;
            for (int i = 0; i < j; ++i)
                fits = fits && (!(r >> i & 1) || meets[static_cast<std::size_t>(i)] + n <= most);
            if (!fits)
                continue;
            for (int i = 0; i < j; ++i)
                meets[static_cast<std::size_t>(i)] += (r >> i & 1) ? n : 0;
            size[from] -= n;
            size[into] = n;
            const bool covers = place(j, r + 1, left - n);
            if (covers)
                return true; // the layout stays in `size`
            size[into] = 0;
            size[from] += n;
            for (int i = 0; i < j; ++i)
                meets[static_cast<std::size_t>(i)] -= (r >> i & 1) ? n : 0;
        }
        return false;
    };
    const bool covers = blocks == 1 ? !escapes(2) : place(1, 0, m_blockSize);
    if (stopped)
        return std::nullopt;
    if (covers && found) {
        // Points in region order; block i is every region holding bit i.
        found->assign(static_cast<std::size_t>(blocks), 0);
        int point = 0;
        for (std::size_t r = 0; r < (std::size_t{1} << blocks); ++r)
            for (int n = 0; n < size[r]; ++n, ++point)
                for (int i = 0; i < blocks; ++i)
                    if (r >> i & 1)
                        (*found)[static_cast<std::size_t>(i)] |= 1u << point;
    }
    return covers;
}

} // namespace wheels
