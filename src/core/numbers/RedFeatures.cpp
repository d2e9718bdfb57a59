#include "core/numbers/RedFeatures.h"

namespace numbers::reds {

namespace {

constexpr quint64 bitsFromTo(int first, int last)
{
    quint64 m = 0;
    for (int n = first; n <= last; ++n)
        m |= quint64{1} << n;
    return m;
}

constexpr quint64 everyThird(int start)
{
    quint64 m = 0;
    for (int n = start; n <= 33; n += 3)
        m |= quint64{1} << n;
    return m;
}

constexpr quint64 endingIn(int digit)
{
    quint64 m = 0;
    for (int n = digit == 0 ? 10 : digit; n <= 33; n += 10)
        m |= quint64{1} << n;
    return m;
}

} // namespace

int sum(quint64 mask)
{
    int total = 0;
    while (mask) {
        total += __builtin_ctzll(mask);
        mask &= mask - 1;
    }
    return total;
}

int acValue(quint64 mask)
{
    // Shifting the set against itself by d finds whether some pair differs by d.
    const int reds = count(mask);
    if (reds < 2)
        return 0;
    int differences = 0;
    for (int d = 1; d <= 32; ++d)
        differences += (mask & (mask >> d)) != 0;
    return differences - (reds - 1);
}

std::array<int, 3> zoneCounts(quint64 mask)
{
    return {count(mask & bitsFromTo(1, 11)), count(mask & bitsFromTo(12, 22)), count(mask & bitsFromTo(23, 33))};
}

std::array<int, 3> remainderCounts(quint64 mask)
{
    return {count(mask & everyThird(3)), count(mask & everyThird(1)), count(mask & everyThird(2))};
}

int distinctTails(quint64 mask)
{
    int tails = 0;
    for (int digit = 0; digit <= 9; ++digit)
        tails += (mask & endingIn(digit)) != 0;
    return tails;
}

} // namespace numbers::reds
