#include "core/wheels/WheelKind.h"

namespace wheels {

QString WheelKind::guaranteeText() const
{
    return QStringLiteral("中%1保%2").arg(drawn).arg(held);
}

QString WheelKind::promiseText() const
{
    if (drawn == BET_REDS && held == BET_REDS)
        return QStringLiteral("这是全部复式：六个开奖红球都在所选 %1 个红球中时，必有一注中 6 个红球。").arg(reds);
    return QStringLiteral("保证：开奖的六个红球中有 %1 个在所选 %2 个红球中时，至少有一注中 %3 个红球；"
                          "不保证更高的奖级，所选红球中得少于 %1 个时也不作保证。")
        .arg(drawn)
        .arg(reds)
        .arg(held);
}

common::Status checkWheelKind(const WheelKind& kind)
{
    if (kind.reds < WHEEL_REDS_MIN || kind.reds > WHEEL_REDS_MAX)
        return common::makeError(common::ErrorCode::WheelReds,
                                 QStringLiteral("旋转矩阵需要 %1 到 %2 个红球，现有 %3 个。")
                                     .arg(WHEEL_REDS_MIN)
                                     .arg(WHEEL_REDS_MAX)
                                     .arg(kind.reds));
    if (kind.drawn < GUARANTEE_MIN || kind.drawn > BET_REDS || kind.held < GUARANTEE_MIN || kind.held > BET_REDS ||
        kind.held > kind.drawn)
        return common::makeError(
            common::ErrorCode::WheelGuarantee,
            QStringLiteral("保证条件 中%1保%2 无效：须 3 ≤ 保 ≤ 中 ≤ 6。").arg(kind.drawn).arg(kind.held));
    if (kind.drawn == BET_REDS && kind.held == BET_REDS && binomial(kind.reds, BET_REDS) > WHEEL_BETS_MAX)
        return common::makeError(common::ErrorCode::WheelTooLarge,
                                 QStringLiteral("中6保6 即全部复式，%1 个红球有 %2 注，超过 %3 注的上限。")
                                     .arg(kind.reds)
                                     .arg(binomial(kind.reds, BET_REDS))
                                     .arg(WHEEL_BETS_MAX));
    return common::Done{};
}

std::uint64_t wheelLowerBound(const WheelKind& kind)
{
    if (kind.drawn == kind.held)
        return schoenheimBound(kind.reds, BET_REDS, kind.held);
    std::uint64_t bound = 1;
    for (int v = std::max(kind.drawn, BET_REDS); v <= kind.reds; ++v) {
        std::uint64_t perBet = 0;
        for (int j = kind.held; j <= std::min(BET_REDS, kind.drawn); ++j)
            perBet += binomial(BET_REDS, j) * binomial(v - BET_REDS, kind.drawn - j);
        bound = std::max(bound, (binomial(v, kind.drawn) + perBet - 1) / perBet);
    }
    return bound;
}

std::uint64_t schoenheimBound(int points, int blockSize, int t)
{
    // C(v, k, t) >= ceil(v/k * C(v-1, k-1, t-1)), down to C(v-t, k-t, 0) = 1.
    std::uint64_t bound = 1;
    for (int j = t - 1; j >= 0; --j) {
        const auto v = static_cast<std::uint64_t>(points - j);
        const auto k = static_cast<std::uint64_t>(blockSize - j);
        bound = (v * bound + k - 1) / k;
    }
    return bound;
}

std::uint64_t binomial(int n, int k)
{
    if (k < 0 || n < 0 || k > n)
        return 0;
    k = std::min(k, n - k);
    std::uint64_t r = 1;
    for (int i = 1; i <= k; ++i)
        r = r * static_cast<std::uint64_t>(n - k + i) / static_cast<std::uint64_t>(i);
    return r;
}

} // namespace wheels
