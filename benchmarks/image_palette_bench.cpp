// The palette of a 24-megapixel photograph-like scene (6000 x 4000, smooth
// gradients, a few objects, noise on every channel), on one thread, for the
// default number of colours and for the most a user may ask.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include <huevora/image_palette.h>

#include "photo_scene.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kNoise = 18;

const std::vector<std::uint32_t>& Scene()
{
    static const std::vector<std::uint32_t> scene =
        huevora::test::PhotoScene(kWidth, kHeight, kNoise);
    return scene;
}

double DistinctColours()
{
    std::vector<bool> seen(std::size_t{1} << 24);
    double distinct = 0;
    for (const std::uint32_t argb : Scene())
        if (!seen[argb & 0xFFFFFF]) {
            seen[argb & 0xFFFFFF] = true;
            ++distinct;
        }
    return distinct;
}

void BM_ImagePalette(benchmark::State& state)
{
    const huevora::TImagePixels image{Scene().data(), kWidth, kHeight, kWidth};
    const int colours = static_cast<int>(state.range(0));
    std::size_t found = 0;
    for (auto _ : state) {
        const auto result = huevora::ImagePalette(image, colours);
        found = result.colours.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["colours"] = static_cast<double>(found);
    state.counters["distinct"] = DistinctColours();
}
BENCHMARK(BM_ImagePalette)
    ->Arg(huevora::kDefaultImageColours)
    ->Arg(huevora::kMostImageColours)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// How long the work goes without telling its progress (the longest gap
// between two calls, the first after the start and the return after the
// last counted), and how soon it returns once a call has asked it to stop
// halfway through.
void BM_ImagePaletteProgressGaps(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const huevora::TImagePixels image{Scene().data(), kWidth, kHeight, kWidth};
    double longest = 0, stopping = 0;
    std::size_t calls = 0;
    for (auto _ : state) {
        Clock::time_point last = Clock::now();
        calls = 0;
        huevora::ImagePalette(image, huevora::kDefaultImageColours, [&](double) {
            const Clock::time_point now = Clock::now();
            longest =
                std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
            ++calls;
            return true;
        });
        longest = std::max(longest,
                           std::chrono::duration<double, std::milli>(Clock::now() - last).count());
        std::size_t made = 0;
        Clock::time_point stopped;
        huevora::ImagePalette(image, huevora::kDefaultImageColours, [&](double) {
            if (++made < calls / 2)
                return true;
            stopped = Clock::now();
            return false;
        });
        stopping = std::max(
            stopping, std::chrono::duration<double, std::milli>(Clock::now() - stopped).count());
    }
    state.counters["calls"] = static_cast<double>(calls);
    state.counters["longest_gap_ms"] = longest;
    state.counters["stop_ms"] = stopping;
}
BENCHMARK(BM_ImagePaletteProgressGaps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
