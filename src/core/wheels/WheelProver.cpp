#include "core/wheels/WheelProver.h"

#include <bit>

namespace wheels {

std::optional<std::uint32_t> WheelProver::findUncovered(const WheelKind& kind, const WheelBets& bets)
{
    if (kind.reds < 1 || kind.reds > 31 || kind.drawn < 1 || kind.drawn > kind.reds)
        return 0u;
    const std::uint32_t all = (1u << kind.reds) - 1u;
    for (const std::uint32_t bet : bets) {
        if ((bet & ~all) != 0 || std::popcount(bet) != BET_REDS)
            return bet;
    }
    // Gosper's hack walks the M-subsets in increasing order; the bet that held the last case is tried first,
    // since neighbouring cases are mostly held by the same bet.
    std::size_t last = 0;
    for (std::uint32_t set = (1u << kind.drawn) - 1u; set <= all;) {
        bool held = false;
        for (std::size_t i = 0; i < bets.size() && !held; ++i) {
            const std::size_t j = (last + i) % bets.size();
            if (std::popcount(set & bets[j]) >= kind.held) {
                held = true;
                last = j;
            }
        }
        if (!held)
            return set;
        const std::uint32_t low = set & (~set + 1u);
        const std::uint32_t ripple = set + low;
        set = (((ripple ^ set) >> 2) / low) | ripple;
        if (ripple == 0)
            break;
    }
    return std::nullopt;
}

} // namespace wheels
