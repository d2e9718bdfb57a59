#pragma once

#include "core/wheels/WheelKind.h"

#include <cstdint>
#include <optional>

namespace wheels {

/// The exhaustive proof of a wheel: every M-subset of the V reds (bit masks, all C(V, M) of them) is
/// checked against every bet until one holds at least T of it. Also checks that each bet is six reds
/// among the V. At most C(20, 6) = 38,760 cases; about 0.1 s for the largest wheels.
class WheelProver
{
public:
    /// The first M-subset (in increasing mask order) no bet holds T of; nullopt when the wheel keeps its
    /// guarantee. A bet that is not six of the V reds makes the wheel fail with its own mask returned.
    static std::optional<std::uint32_t> findUncovered(const WheelKind& kind, const WheelBets& bets);
    static bool proves(const WheelKind& kind, const WheelBets& bets) { return !findUncovered(kind, bets); }
};

} // namespace wheels
