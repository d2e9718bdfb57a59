#pragma once

#include "core/common/TaskControl.h"
#include "core/wheels/WheelKind.h"

#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace wheels {

/// A map of the points 0..19 to themselves (element i is the image of point i).
using PointMap = std::array<std::uint8_t, 20>;
/// The image of a set of points under a map.
std::uint32_t mapPoints(const PointMap& map, std::uint32_t set);
/// Every element of the group the permutations generate (closure under composition, identity first).
std::vector<PointMap> generateGroup(const std::vector<PointMap>& generators, int points);

/// The most blocks CoverSearch::fewBlocksCover() takes.
inline constexpr int FEW_BLOCKS_MAX = 6;

/// How CoverSearch::anneal() heats: rounds at a temperature falling geometrically from `hot` to `cold`, the
/// first of `roundMoves` moves (0: a number that grows with the cases), each later one twice as long as the
/// one before up to 16 times the first.
struct AnnealSchedule
{
    double hot = 0.6;
    double cold = 0.05;
    std::uint64_t roundMoves = 0;
};

/// Builds coverings: lists of `blockSize`-subsets (blocks) of `points` points such that every `drawn`-subset
/// (a case) shares at least `held` points with some block. Points are bits 0..points-1 (points <= 20).
///
/// greedy() is the plain construction (always add the block that covers the most uncovered cases; ties go to
/// the block that comes first in increasing mask order). shrink() is simulated annealing on a fixed number of
/// blocks (Nurmela and Östergård's neighbourhood: pick an uncovered case, move one point of a block that
/// shares held - 1 points with it so that it covers it); each time no case is left uncovered a block is
/// removed and the search goes on with one block fewer. Neither proves its result: callers run WheelProver.
///
/// The searches run until their deadline (`until`) or until `control` asks them to stop, whichever comes
/// first; the stop is asked every few thousand moves.
class CoverSearch
{
public:
    using Clock = std::chrono::steady_clock;

    CoverSearch(int points, int blockSize, int drawn, int held);

    WheelBets greedy() const;
    /// Greedy over a random sample: each step adds the best of `samples` random blocks (tried among those
    /// holding T points of a random uncovered case). Much faster than greedy() where blocks cover many
    /// cases, and usually a little larger; a start for shrink() when time is short.
    WheelBets sampledGreedy(std::uint64_t seed, int samples) const;
    /// The smallest covering found from `start` (a covering) before the search ends; `start` itself when no
    /// smaller one was found.
    WheelBets shrink(const WheelBets& start, std::uint64_t seed, Clock::time_point until,
                     const common::TaskControl& control = {}) const;

    /// A covering of `size` blocks (`start` itself if it is a smaller covering), by the annealing of shrink() at
    /// that size: from `start` cut to `size` (the blocks that alone cover fewest cases go first) or grown to it
    /// (blocks for random uncovered cases), round after round until no case is left uncovered. Empty when the
    /// search ended first. Reaching a size far below a known covering at once beats shrink()'s one block at a
    /// time on large coverings.
    WheelBets anneal(std::size_t size, const WheelBets& start, std::uint64_t seed, Clock::time_point until,
                     const common::TaskControl& control = {}, const AnnealSchedule& schedule = {}) const;

    /// The smallest covering found from `start` (a covering) before the search ends, by local search with case
    /// weights (the row weighting of unicost set cover): every block of the points is a candidate, and each
    /// block's score is the weight of the cases it would newly cover (outside the list) or that only it covers
    /// (in the list). Each time the list covers every case it is recorded and the block whose loss weighs least
    /// is removed; otherwise one step removes such a block (not the one just added), adds the best block for a
    /// random uncovered case (not one removed since none of its cases changed) and makes every case still
    /// uncovered one heavier, so that cases left out long pull hardest. Ties go to the block unchanged
    /// longest. With `from` below the size of `start` it first removes the lightest blocks down to `from` and
    /// searches there (a size far below `start` at once); it stops early once it holds a covering of at most
    /// `goal` blocks. `start` itself when nothing smaller was found (or it is no covering). Holds every block
    /// with the cases it covers: meant for the offline search tool.
    WheelBets weightedShrink(const WheelBets& start, std::uint64_t seed, Clock::time_point until,
                             const common::TaskControl& control = {}, std::size_t goal = 0, std::size_t from = 0) const;

    /// A covering that is a union of orbits of `group` (every element of the group, identity included; each
    /// maps point i to element[i]): greedy over whole orbits, then the annealing of shrink() with a move
    /// changing a block and with it every block of its orbit. The search space is |group| times smaller,
    /// which finds small symmetric coverings that the plain search misses. The smallest covering found before
    /// the search ends; empty if the group is not a permutation group of the points.
    WheelBets shrinkSymmetric(const std::vector<PointMap>& group, std::uint64_t seed, Clock::time_point until,
                              const common::TaskControl& control = {}) const;

    /// Whether a covering of at most `blocks` blocks exists, by exhaustive search: depth first, the first
    /// uncovered case (in rank order) taken by each block that covers it in turn, the first block only once
    /// for each size of its meet with the first case (all others are images of it), and a branch given up when
    /// the blocks left cannot cover the cases left. Where every case is to be held whole (drawn == held), a
    /// branch is also given up when the points need more places in blocks than `blocks` blocks have: the
    /// blocks through a point, less the point, cover every (held - 1)-set of the others (so there are at
    /// least throughPoint() of them), and each further one covers at most C(blockSize - 1, held - 1) of the
    /// cases through the point still uncovered. nullopt when the search ended before the answer.
    std::optional<bool> coversWithin(int blocks, Clock::time_point until = Clock::time_point::max(),
                                     const common::TaskControl& control = {}) const;

    /// Whether a covering of at most `blocks` blocks (at most FEW_BLOCKS_MAX) exists, by an exhaustive search over how
    /// the blocks meet: the first block is any, each further block is given by how many points it takes from each
    /// region the blocks before it cut the points into (which points does not matter; the first two are a pair
    /// that meets most, the rest come in falling order of how much they meet the first), and each such layout is
    /// a covering unless some case meets every block in fewer than `held` points. Far faster than
    /// coversWithin() where one block covers many cases (the lotto designs). When one exists and `found` is
    /// given, it receives one. nullopt when the search ended before the answer.
    std::optional<bool> fewBlocksCover(int blocks, WheelBets* found = nullptr,
                                       Clock::time_point until = Clock::time_point::max(),
                                       const common::TaskControl& control = {}) const;

    /// Where drawn == held: a number of blocks that every point of a covering lies in, the size of the smallest
    /// covering of the other points by blocks of blockSize - 1 that hold every (held - 1)-set, as far as
    /// coversWithin() on that smaller covering settles it before `until` (a lower bound beyond that).
    int throughPoint(Clock::time_point until = Clock::time_point::max(), const common::TaskControl& control = {}) const;

    /// Number of cases, C(points, drawn).
    std::size_t caseCount() const { return m_caseCount; }

private:
    class Annealer;

    std::uint32_t rank(std::uint32_t set) const;
    template <typename F> void forEachCovered(std::uint32_t block, F&& f) const;

    int m_points;
    int m_blockSize;
    int m_drawn;
    int m_held;
    std::size_t m_caseCount;
    std::uint32_t m_all;
    std::uint32_t m_binom[33][8] = {};
};

/// Calls f(mask) for every k-subset of the bits of `pool`.
template <typename F> void forEachSubset(std::uint32_t pool, int k, F&& f)
{
    int elems[32];
    int n = 0;
    for (std::uint32_t p = pool; p != 0; p &= p - 1)
        elems[n++] = std::countr_zero(p);
    if (k < 0 || k > n)
        return;
    int idx[8];
    for (int i = 0; i < k; ++i)
        idx[i] = i;
    for (;;) {
        std::uint32_t mask = 0;
        for (int i = 0; i < k; ++i)
            mask |= 1u << elems[idx[i]];
        f(mask);
        int i = k - 1;
        while (i >= 0 && idx[i] == n - k + i)
            --i;
        if (i < 0)
            return;
        ++idx[i];
        for (int j = i + 1; j < k; ++j)
            idx[j] = idx[j - 1] + 1;
    }
}

} // namespace wheels
