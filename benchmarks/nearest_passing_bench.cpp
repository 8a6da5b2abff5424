// The nearest colour that reaches a contrast ratio, on one thread: 1,000
// random (colour, against) pairs, each for AA large (3), AA (4.5) and AAA
// (7). One search answers one line of the contrast window's fix panel, so
// the worst case matters as much as the median: both are reported, with
// the 90th percentile, as counters: milliseconds of the thread's own CPU
// time, so that other work on the machine does not count.
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include <huevora/contrast.h>
#include <huevora/nearest_passing.h>

namespace {

double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

struct Pair {
    huevora::TColor colour, against;
};

const std::vector<Pair>& Pairs()
{
    static const std::vector<Pair> pairs = [] {
        std::mt19937 draw(20261219);
        std::vector<Pair> all(1000);
        for (Pair& p : all)
            p = {static_cast<huevora::TColor>(draw() & 0xFFFFFF),
                 static_cast<huevora::TColor>(draw() & 0xFFFFFF)};
        return all;
    }();
    return pairs;
}

void BM_NearestPassingEveryPair(benchmark::State& state)
{
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (const Pair& p : Pairs()) {
            for (const double ratio :
                 {huevora::kContrastAALarge, huevora::kContrastAA, huevora::kContrastAAA}) {
                const double start = ThreadMilliseconds();
                auto fix = huevora::NearestPassing(p.colour, p.against, ratio);
                benchmark::DoNotOptimize(fix);
                times.push_back(ThreadMilliseconds() - start);
            }
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p90_ms"] = times[times.size() * 9 / 10];
    state.counters["worst_ms"] = times.back();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * times.size()));
}
BENCHMARK(BM_NearestPassingEveryPair)->Unit(benchmark::kMillisecond)->Iterations(1);

// One pair that fails far from any answer: a saturated orange that must
// lighten a long way to reach AA on a dark green.
void BM_NearestPassingHardPair(benchmark::State& state)
{
    for (auto _ : state) {
        auto fix = huevora::NearestPassing(0x0B5AE5, 0x276749, huevora::kContrastAA);
        benchmark::DoNotOptimize(fix);
    }
}
BENCHMARK(BM_NearestPassingHardPair)->Unit(benchmark::kMillisecond);

}  // namespace
