#include "core/wheels/WheelJoin.h"

#include <bit>
#include <set>

namespace wheels {

WheelBets joinWheels(const WheelBets& first, int firstReds, const WheelBets& second, int secondReds)
{
    const std::uint32_t all = (1u << (firstReds + secondReds)) - 1u;
    std::set<std::uint32_t> seen;
    WheelBets joined;
    const auto add = [&](std::uint32_t bet) {
        bet &= all;
        for (std::uint32_t lacking = all & ~bet; std::popcount(bet) < BET_REDS && lacking != 0; lacking = all & ~bet)
            bet |= lacking & (~lacking + 1u);
        if (seen.insert(bet).second)
            joined.push_back(bet);
    };
    for (const std::uint32_t b : first)
        add(b);
    for (const std::uint32_t b : second)
        add(b << firstReds);
    return joined;
}

std::optional<WheelBets> joinPart(const std::vector<StoredWheel>& wheels, int reds, int drawn, int held)
{
    if (drawn > reds)
        return WheelBets{};
    if (reds <= BET_REDS)
        return WheelBets{(1u << reds) - 1u};
    if (const StoredWheel* w = WheelCatalog::find(wheels, {reds, drawn, held}))
        return w->bets;
    return std::nullopt;
}

} // namespace wheels
