#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "core/hexagram/calendar/Astronomy.h"
#include "core/hexagram/calendar/ChineseCalendar.h"

namespace {

using namespace calendar;

/// Random moments, to the second, spread evenly over 1901-02-19 … 2048-12-31 (CST).
std::vector<CivilTime> randomMoments(std::size_t count)
{
    const std::int64_t first = astro::daysFromCivil(1901, 2, 19);
    const std::int64_t last = astro::daysFromCivil(2048, 12, 31);
    std::mt19937_64 generator(20140320);
    std::uniform_int_distribution<std::int64_t> dayPick(first, last);
    std::uniform_int_distribution<int> secondPick(0, 86399);
    std::vector<CivilTime> moments(count);
    for (CivilTime& t : moments) {
        astro::civilFromDays(dayPick(generator), t.year, t.month, t.day);
        const int second = secondPick(generator);
        t.hour = second / 3600;
        t.minute = second / 60 % 60;
        t.second = second % 60;
    }
    return moments;
}

void BM_PillarsAtRandomMoments(benchmark::State& state)
{
    const std::vector<CivilTime> moments = randomMoments(1 << 16);
    benchmark::DoNotOptimize(pillarsAt(moments.front())); // tables are built once, outside the timing
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pillarsAt(moments[i]));
        i = (i + 1) & (moments.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PillarsAtRandomMoments);

void BM_FirstUseBuildsTables(benchmark::State& state)
{
    // The one-off cost a fresh process pays on its first call: every term and new moon of 1899–2050.
    for (auto _ : state) {
        for (int year = 1899; year <= 2050; ++year)
            for (int index = 0; index < 24; ++index)
                benchmark::DoNotOptimize(astro::solarTermMomentJd(year, index));
        for (int k = -1239; k <= 622; ++k)
            benchmark::DoNotOptimize(astro::newMoonJd(k));
    }
}
BENCHMARK(BM_FirstUseBuildsTables)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
