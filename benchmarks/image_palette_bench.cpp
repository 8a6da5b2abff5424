// The palette of a 24-megapixel photograph-like scene (6000 x 4000, smooth
// gradients, a few objects, noise on every channel), on one thread, for the
// default number of colours and for the most a user may ask.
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

}  // namespace
