#pragma once

#include <QtGlobal>
#include <array>

namespace numbers {

/// Figures of a set of reds given as a bit mask (bit n for red n, 1..33), as players read a bet or a draw.
/// Odd, small and not-composite follow the data page's ratios (奇偶比, 大小比, 质合比): small is 01..16,
/// not composite is 01 02 03 05 07 11 13 17 19 23 29 31. Each is a few instructions on the mask, so a list of
/// millions of bets can be judged at memory speed. For masks of six reds unless noted.
namespace reds {

/// Bits 1..33 of the small reds, the not-composite reds, and the reds of each zone and remainder.
inline constexpr quint64 SMALL_MASK = ((quint64{1} << 17) - 1) & ~quint64{1};
inline constexpr quint64 NOT_COMPOSITE_MASK = (quint64{1} << 1) | (quint64{1} << 2) | (quint64{1} << 3) |
                                              (quint64{1} << 5) | (quint64{1} << 7) | (quint64{1} << 11) |
                                              (quint64{1} << 13) | (quint64{1} << 17) | (quint64{1} << 19) |
                                              (quint64{1} << 23) | (quint64{1} << 29) | (quint64{1} << 31);
inline constexpr quint64 ODD_MASK = 0xAAAAAAAAAAAAAAAAull & ((quint64{1} << 34) - 1);

inline int count(quint64 mask)
{
#ifdef __POPCNT__
    return __builtin_popcountll(mask);
#else
    // Without the popcnt instruction the builtin is a library call; this is a few inline operations.
    mask -= (mask >> 1) & 0x5555555555555555ull;
    mask = (mask & 0x3333333333333333ull) + ((mask >> 2) & 0x3333333333333333ull);
    mask = (mask + (mask >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((mask * 0x0101010101010101ull) >> 56);
#endif
}
inline int lowest(quint64 mask)
{
    return mask ? __builtin_ctzll(mask) : 0;
}
inline int highest(quint64 mask)
{
    return mask ? 63 - __builtin_clzll(mask) : 0;
}

/// 和值: the sum of the reds (any number of them).
int sum(quint64 mask);
/// 跨度: the largest red minus the smallest (0 for fewer than two).
inline int span(quint64 mask)
{
    return highest(mask) - lowest(mask);
}
inline int oddCount(quint64 mask)
{
    return count(mask & ODD_MASK);
}
inline int smallCount(quint64 mask)
{
    return count(mask & SMALL_MASK);
}
inline int notCompositeCount(quint64 mask)
{
    return count(mask & NOT_COMPOSITE_MASK);
}
/// 连号: the pairs of reds that differ by 1 (01 02 03 counts 2).
inline int consecutivePairs(quint64 mask)
{
    return count(mask & (mask >> 1));
}
/// AC value: the distinct differences among all pairs of reds, minus (reds − 1); 0 for 01 02 03 04 05 06,
/// 10 for 01 02 04 08 16 32.
int acValue(quint64 mask);
/// 三区比: the reds in 01–11, 12–22, 23–33.
std::array<int, 3> zoneCounts(quint64 mask);
/// 012路: the reds with remainder 0, 1 and 2 when divided by 3.
std::array<int, 3> remainderCounts(quint64 mask);
/// The distinct last digits among the reds.
int distinctTails(quint64 mask);

} // namespace reds
} // namespace numbers
