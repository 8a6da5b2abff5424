// All of the harmonies window's rows for one primary: every rule on the
// wheel the window shows, the mixes and a blend of the default five steps.
// The window works them out at each of the pick's 50 ms ticks, so they must
// take a small part of that; the budget is 100 us for one primary.
#include <vector>

#include <benchmark/benchmark.h>

#include <huevora/harmony.h>

namespace {

using huevora::TColor;

// Primaries spread over the cube, most of whose turned hues leave sRGB and
// go through the gamut mapping.
const std::vector<TColor>& Primaries()
{
    static const std::vector<TColor> primaries = [] {
        std::vector<TColor> all;
        for (int r = 0; r < 256; r += 51)
            for (int g = 0; g < 256; g += 51)
                for (int b = 0; b < 256; b += 51)
                    all.push_back(huevora::ColorOfChannels(r, g, b));
        return all;
    }();
    return primaries;
}

void BM_AllRowsOfOnePrimary(benchmark::State& state)
{
    const auto wheel = state.range(0) == 0 ? huevora::HueWheel::Oklch : huevora::HueWheel::Hsl;
    const std::vector<TColor>& primaries = Primaries();
    std::size_t next = 0;
    for (auto _ : state) {
        const TColor primary = primaries[next];
        next = next + 1 == primaries.size() ? 0 : next + 1;
        for (const huevora::HarmonyRule rule : huevora::kHarmonyRules)
            benchmark::DoNotOptimize(huevora::HarmonyColors(primary, rule, wheel));
        benchmark::DoNotOptimize(huevora::BlendColors(primary, 0x00FFFF00u));
    }
}
BENCHMARK(BM_AllRowsOfOnePrimary)
    ->ArgName("hsl")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
