#pragma once

#include "core/common/Result.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace wheels {

/// Fewest and most reds a wheel is built on.
inline constexpr int WHEEL_REDS_MIN = 7;
inline constexpr int WHEEL_REDS_MAX = 20;
/// Reds in a bet, and the range of M and T in a guarantee 中M保T.
inline constexpr int BET_REDS = 6;
inline constexpr int GUARANTEE_MIN = 3;
/// The most bets a wheel may hold (per blue).
inline constexpr int WHEEL_BETS_MAX = 20'000;

/// A wheel's bets over the chosen reds: bit i stands for the i-th chosen red (ascending), six bits a bet.
using WheelBets = std::vector<std::uint32_t>;

/// What a wheel is asked for: V chosen reds and the guarantee 中M保T — whenever at least M of the six drawn
/// reds are among the V, some bet holds at least T of them.
struct WheelKind
{
    int reds = 0;  ///< V
    int drawn = 0; ///< M
    int held = 0;  ///< T

    bool operator==(const WheelKind&) const = default;
    /// "中6保5"
    QString guaranteeText() const;
    /// One plain sentence on what the guarantee promises and what it does not.
    QString promiseText() const;
};

/// Whether a wheel can be built for `kind`. Refused: V outside 7..20, M or T outside 3..6, T > M, and
/// 中6保6 on 19 or 20 reds (a 中6保6 wheel is the full 复式 itself: 27,132 and 38,760 bets, over the
/// 20,000-bet limit). Codes: "wheel-reds", "wheel-guarantee", "wheel-too-large".
common::Status checkWheelKind(const WheelKind& kind);

/// A number of bets no wheel for `kind` can go below. 中M保M (a covering design): the Schönheim bound
/// ceil(V/6 * ceil((V-1)/5 * ...)). M > T (a lotto design): counting — a bet holds T of
/// sum over j >= T of C(6, j) * C(V-6, M-j) of the C(V, M) cases — taken at the largest over V' <= V, since
/// a wheel on V reds gives one on fewer (move the bets' dropped reds onto kept ones).
std::uint64_t wheelLowerBound(const WheelKind& kind);

/// Schönheim's bound on the blocks of `blockSize` points (of `points`) that hold every t-set:
/// ceil(v/k * ceil((v-1)/(k-1) * ... ceil((v-t+1)/(k-t+1)))).
std::uint64_t schoenheimBound(int points, int blockSize, int t);

/// C(n, k) for 0 <= n <= 64 (0 when k is out of range).
std::uint64_t binomial(int n, int k);

} // namespace wheels
