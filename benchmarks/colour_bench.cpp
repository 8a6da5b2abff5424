#include <cstddef>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <huevora/colour.h>

#include "exact.h"
#include "reference.h"

namespace {

using huevora::THSVColor;
using huevora::TRGBColor;

// 16^3 primaries spread evenly over the RGB cube, so every hue band, greys
// and the half-way cases all take their share.
const std::vector<TRGBColor>& Primaries()
{
    static const std::vector<TRGBColor> primaries = [] {
        std::vector<TRGBColor> all;
        for (int r = 0; r < 256; r += 17)
            for (int g = 0; g < 256; g += 17)
                for (int b = 0; b < 256; b += 17)
                    all.push_back({double(r), double(g), double(b)});
        return all;
    }();
    return primaries;
}

// Whole-number HSV inputs over the whole domain, chromatic (S > 0) or grey.
std::vector<THSVColor> HsvInputs(bool chromatic)
{
    std::vector<THSVColor> all;
    for (int h = 0; h <= 360; h += 7)
        for (int s = chromatic ? 1 : 0; s <= (chromatic ? 100 : 0); s += 3)
            for (int v = 0; v <= 100; v += 3)
                all.push_back({double(h), double(s), double(v)});
    return all;
}

// What the window does on every colour change: the primary's HSV, then the
// five swatches that go with it.
void BM_ComputeSwatchesOfPrimary(benchmark::State& state)
{
    const auto& primaries = Primaries();
    std::size_t k = 0;
    for (auto _ : state) {
        auto swatches = huevora::ComputeSwatches(huevora::RgbToHsv(primaries[k]));
        benchmark::DoNotOptimize(swatches);
        k = k + 1 == primaries.size() ? 0 : k + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComputeSwatchesOfPrimary);

void BM_RgbToHsv(benchmark::State& state)
{
    const auto& primaries = Primaries();
    std::size_t k = 0;
    for (auto _ : state) {
        auto hsv = huevora::RgbToHsv(primaries[k]);
        benchmark::DoNotOptimize(hsv);
        k = k + 1 == primaries.size() ? 0 : k + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RgbToHsv);

// The reference formulations the shipped routines fall back to, and which
// they replaced: the "before" of each pair.
template <huevora::TRGBColor (*Convert)(THSVColor)>
void HsvToRgbOf(benchmark::State& state)
{
    const std::vector<THSVColor> inputs = HsvInputs(state.range(0) != 0);
    std::size_t k = 0;
    for (auto _ : state) {
        auto rgb = Convert(inputs[k]);
        benchmark::DoNotOptimize(rgb);
        k = k + 1 == inputs.size() ? 0 : k + 1;
    }
    state.SetItemsProcessed(state.iterations());
}

// Arg 1: the chromatic branch; arg 0: the grey case.
void BM_HsvToRgb(benchmark::State& state)
{
    HsvToRgbOf<huevora::HsvToRgb>(state);
}
BENCHMARK(BM_HsvToRgb)->ArgName("chromatic")->Arg(1)->Arg(0);

// Every chromatic step in emulated extended precision.
void BM_HsvToRgbExtended(benchmark::State& state)
{
    HsvToRgbOf<huevora::detail::HsvToRgbExtended>(state);
}
BENCHMARK(BM_HsvToRgbExtended)->ArgName("chromatic")->Arg(1)->Arg(0);

// The swatch row through doubles and the reference conversions.
void BM_ComputeSwatchesDoubleOfPrimary(benchmark::State& state)
{
    const auto& primaries = Primaries();
    std::size_t k = 0;
    for (auto _ : state) {
        auto swatches =
            huevora::detail::ComputeSwatchesDouble(huevora::detail::RgbToHsvDouble(primaries[k]));
        benchmark::DoNotOptimize(swatches);
        k = k + 1 == primaries.size() ? 0 : k + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComputeSwatchesDoubleOfPrimary);

// The whole row as colour values, as huevora-scheme takes it.
void BM_SchemeColors(benchmark::State& state)
{
    const auto& primaries = Primaries();
    std::size_t k = 0;
    for (auto _ : state) {
        auto colors = huevora::SchemeColors(primaries[k]);
        benchmark::DoNotOptimize(colors);
        k = k + 1 == primaries.size() ? 0 : k + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SchemeColors);

// Six codes as a string each, the way a caller of RgbToHtml writes a row...
void BM_RgbToHtmlSixCodes(benchmark::State& state)
{
    const auto& primaries = Primaries();
    std::size_t k = 0;
    for (auto _ : state) {
        for (int n = 0; n < 6; ++n) {
            auto code = huevora::RgbToHtml(primaries[k]);
            benchmark::DoNotOptimize(code.data());
        }
        k = k + 1 == primaries.size() ? 0 : k + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RgbToHtmlSixCodes);

// ...and written into one buffer.
void BM_WriteHtmlSixCodes(benchmark::State& state)
{
    const auto& primaries = Primaries();
    std::size_t k = 0;
    char row[6 * 8];
    for (auto _ : state) {
        const huevora::TColor color = huevora::RgbToColor(primaries[k]);
        for (int n = 0; n < 6; ++n)
            huevora::WriteHtml(color + n, row + 8 * n);
        benchmark::DoNotOptimize(row);
        k = k + 1 == primaries.size() ? 0 : k + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteHtmlSixCodes);

// One colour in a CSS notation, as --notation writes each line's colours:
// arg 0..8 is Hex, Rgb, Hsl, Oklch, Hwb, Lab, Lch, Oklab, DisplayP3.
void BM_CssColor(benchmark::State& state)
{
    const auto& primaries = Primaries();
    const auto notation = static_cast<huevora::CssNotation>(state.range(0));
    std::size_t k = 0;
    for (auto _ : state) {
        auto text = huevora::CssColor(huevora::RgbToColor(primaries[k]), notation);
        benchmark::DoNotOptimize(text);
        k = k + 1 == primaries.size() ? 0 : k + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CssColor)->ArgName("notation")->DenseRange(0, 8);

// Reading one CSS colour, as a paste or a line of huevora-scheme does: arg
// 0..8 reads the text CssColor prints in that notation (as BM_CssColor
// numbers them), 9 a named colour, 10 an oklch() far outside sRGB, which
// the gamut mapping's search brings in.
void BM_ReadCssColor(benchmark::State& state)
{
    const auto& primaries = Primaries();
    std::vector<std::string> texts;
    if (state.range(0) <= 8) {
        for (const auto& primary : primaries)
            texts.push_back(huevora::CssColor(huevora::RgbToColor(primary),
                                              static_cast<huevora::CssNotation>(state.range(0))));
    } else if (state.range(0) == 9) {
        texts = {"rebeccapurple", "LightGoldenrodYellow", "steelblue", "white"};
    } else {
        texts = {"oklch(70% 0.4 140)", "oklch(45% 0.5 264)", "oklch(90% 0.3 100)",
                 "oklch(60% 0.35 20)"};
    }
    std::size_t k = 0;
    for (auto _ : state) {
        auto result = huevora::ReadCssColor(texts[k]);
        benchmark::DoNotOptimize(result);
        k = k + 1 == texts.size() ? 0 : k + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadCssColor)->ArgName("form")->DenseRange(0, 10);

// The name of one colour, as --names writes six a line and the window one
// a swatch: Lab of the colour, then CIEDE2000 against the named colours its
// cell of the cube cannot rule out (each cell's bounds worked out on first
// use, here in the first iterations). ColourName adds the text "near ...".
void BM_ColourName(benchmark::State& state)
{
    const auto& primaries = Primaries();
    const bool text = state.range(0) != 0;
    std::size_t k = 0;
    for (auto _ : state) {
        const huevora::TColor color = huevora::RgbToColor(primaries[k]);
        if (text) {
            auto name = huevora::ColourName(color);
            benchmark::DoNotOptimize(name);
        } else {
            auto name = huevora::NearestColourName(color);
            benchmark::DoNotOptimize(name);
        }
        k = k + 1 == primaries.size() ? 0 : k + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ColourName)->ArgName("text")->Arg(0)->Arg(1);

// The same by the definition: CIEDE2000 against every named colour.
void BM_ColourNameByEveryName(benchmark::State& state)
{
    const auto& primaries = Primaries();
    std::size_t k = 0;
    for (auto _ : state) {
        auto name =
            huevora::detail::NearestColourNameByEveryName(huevora::RgbToColor(primaries[k]));
        benchmark::DoNotOptimize(name);
        k = k + 1 == primaries.size() ? 0 : k + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ColourNameByEveryName);

// One colour as a deficiency sees it: arg 1..4 is Protan, Deutan, Tritan,
// Achromatopsia, at full severity.
void BM_SimulateColourVision(benchmark::State& state)
{
    const auto& primaries = Primaries();
    const auto vision = static_cast<huevora::ColourVision>(state.range(0));
    std::size_t k = 0;
    for (auto _ : state) {
        auto seen = huevora::SimulateColourVision(huevora::RgbToColor(primaries[k]), vision);
        benchmark::DoNotOptimize(seen);
        k = k + 1 == primaries.size() ? 0 : k + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SimulateColourVision)->ArgName("vision")->DenseRange(1, 4);

}  // namespace
