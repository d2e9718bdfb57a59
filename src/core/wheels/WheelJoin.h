#pragma once

#include "core/wheels/WheelCatalog.h"
#include "core/wheels/WheelKind.h"

#include <optional>

namespace wheels {

/// A wheel on the reds of two parts: the first `firstReds` reds (part A, bits 0..firstReds-1) and the next
/// `secondReds` (part B). `first` and `second` are bets over their own part's reds (bit i = the part's i-th
/// red); a part of six reds or fewer may hold its whole part as one bet of fewer than six reds. Each bet is
/// moved onto its part and, when it holds fewer than six reds, filled up with the lowest reds it lacks.
///
/// With `first` a 中s保T wheel on A and `second` a 中(M-s+1)保T wheel on B, the result is a 中M保T wheel on
/// A and B together: a draw with M reds among them puts x in A and M - x in B, and either x >= s or
/// M - x >= M - s + 1. A part of at most six reds needs one bet (all of it) for any s no larger than the part,
/// and none when s is larger (no draw puts s reds there).
WheelBets joinWheels(const WheelBets& first, int firstReds, const WheelBets& second, int secondReds);

/// The wheel a join takes for one part: 中s保T (s = `drawn`) on `reds` reds. The whole part as one bet when it
/// has six reds or fewer (no bet when s is larger: no draw puts s reds there), else the wheel `wheels` holds;
/// nullopt if it holds none.
std::optional<WheelBets> joinPart(const std::vector<StoredWheel>& wheels, int reds, int drawn, int held);

} // namespace wheels
