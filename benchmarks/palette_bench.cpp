// Loading and saving a large palette file: the work the palette store does
// off the window's thread for a palette of 100,000 colours.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <huevora/colour.h>

namespace {

// Every benchmark here starts from these same entries, so the formats are compared on equal data.
// Red steps with k, green moves on once every 256 entries, and blue follows k * 7: k = 1001 gives
// (233, 3, 95), named "Colour number 1001". Blue depends only on k % 256, so the colours repeat
// after 65,536 entries and the list holds duplicates. Each fourth entry has an empty name, so
// unnamed colours are exercised too.
std::vector<huevora::TPaletteEntry> LargePalette()
{
    std::vector<huevora::TPaletteEntry> entries;
    for (int k = 0; k < 100000; ++k)
        entries.push_back({huevora::ColorOfChannels(k % 256, (k / 256) % 256, (k * 7) % 256),
                           k % 4 == 0 ? std::string() : "Colour number " + std::to_string(k)});
    return entries;
}

void ReadGimpPalette100k(benchmark::State& state)
{
    // Built before the loop, so neither making the entries nor writing the text counts towards the
    // reading time.
    const std::string text = huevora::WriteGimpPalette("Huevora", LargePalette());
    for (auto _ : state)
        benchmark::DoNotOptimize(huevora::ReadGimpPalette(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    // The 100000 must match the loop bound in LargePalette, or the items per second come out
    // wrong.
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(ReadGimpPalette100k)->Unit(benchmark::kMillisecond);

// The exported JSON and style sheet of the same palette, read back as an
// import reads them.
void ReadJsonPalette100k(benchmark::State& state)
{
    const std::string text = huevora::PaletteJsonText(LargePalette());
    for (auto _ : state)
        benchmark::DoNotOptimize(huevora::ReadJsonPalette(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(ReadJsonPalette100k)->Unit(benchmark::kMillisecond);

void ReadCssPalette100k(benchmark::State& state)
{
    const std::string text = huevora::PaletteCssText(LargePalette());
    for (auto _ : state)
        benchmark::DoNotOptimize(huevora::ReadCssPalette(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(ReadCssPalette100k)->Unit(benchmark::kMillisecond);

void WriteGimpPalette100k(benchmark::State& state)
{
    const std::vector<huevora::TPaletteEntry> entries = LargePalette();
    // DoNotOptimize keeps the compiler from dropping a result nobody reads.
    for (auto _ : state)
        benchmark::DoNotOptimize(huevora::WriteGimpPalette("Huevora", entries));
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(WriteGimpPalette100k)->Unit(benchmark::kMillisecond);

}  // namespace
