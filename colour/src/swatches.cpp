/*
 * Derives five companion colours from a primary given as HSV, as floating-point RGB or as a packed
 * colour. All routes end in MatchingColours, run on whole numbers through WholeForm. An RGB
 * primary whose channels are whole and within 0..255 is packed and stays in integers; any other
 * goes through RgbToHsv and ComputeSwatches, which rounds and clamps. SchemeColors puts the
 * primary itself ahead of the five.
 */
#include "huevora/swatches.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "swatch_rule.h"
#include "whole.h"

namespace huevora {
namespace {

using detail::HsvToRgbWhole;
using detail::WholeRgb;

// The rule on whole numbers, every step as the double form takes it.
struct WholeForm {
    using Number = std::uint32_t;
    using Rgb = WholeRgb;
    // Stops at 0, since 20 - 30 in unsigned numbers would wrap to a huge value.
    static Number Minus(Number x, Number y) { return x > y ? x - y : 0; }
    static Number AtMost100(Number x) { return std::min<Number>(x, 100); }
    static Number WrapHue(Number h) { return h % 360; }
    HUEVORA_ALWAYS_INLINE static Rgb Convert(Number h, Number s, Number v)
    {
        return HsvToRgbWhole(h, s, v);
    }
    // The qualifier is needed: a bare Grey would find this member and recurse.
    static Rgb Grey(Number v) { return detail::Grey(v); }
    static std::array<Number*, 3> Channels(Rgb& c) { return {&c.r, &c.g, &c.b}; }
    static Number Rounded(Number channel) { return channel; }
};

TRGBColor ToDoubles(WholeRgb c)
{
    return {static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b)};
}

// x as a whole number when it is one in 0..limit.
bool WholeUpTo(double x, std::uint32_t limit, std::uint32_t& n)
{
    // Written as a negated test so that NaN, which fails both comparisons, is rejected before the
    // cast.
    if (!(x >= 0 && x <= limit))
        return false;
    n = static_cast<std::uint32_t>(x);
    return n == x;
}

// The whole number in 0..limit nearest to x (0 for NaN).
std::uint32_t NearestUpTo(double x, std::uint32_t limit)
{
    if (!(x > 0))
        return 0;
    if (x >= limit)
        return limit;
    return static_cast<std::uint32_t>(Round(x));
}

TColor Pack(WholeRgb c)
{
    return ColorOfChannels(static_cast<int>(c.r), static_cast<int>(c.g), static_cast<int>(c.b));
}

}  // namespace

std::array<TRGBColor, 5> ComputeSwatches(THSVColor hsv)
{
    // Clamping comes first because the rule takes 100 - V in unsigned numbers, which would wrap
    // for V above 100. HSV (210, 80, 90) gives a shade of value 60, companion hues 50 and 40, and
    // greys of value 10 and 90.
    const auto swatches = detail::MatchingColours<WholeForm>(
        NearestUpTo(hsv.H, 360), NearestUpTo(hsv.S, 100), NearestUpTo(hsv.V, 100));
    return {ToDoubles(swatches[0]), ToDoubles(swatches[1]), ToDoubles(swatches[2]),
            ToDoubles(swatches[3]), ToDoubles(swatches[4])};
}

std::array<TColor, 6> SchemeColors(TRGBColor primary)
{
    std::uint32_t r = 0, g = 0, b = 0;
    if (!WholeUpTo(primary.R, 255, r) || !WholeUpTo(primary.G, 255, g) ||
        !WholeUpTo(primary.B, 255, b)) {
        const auto swatches = ComputeSwatches(RgbToHsv(primary));
        return {RgbToColor(primary),     RgbToColor(swatches[0]), RgbToColor(swatches[1]),
                RgbToColor(swatches[2]), RgbToColor(swatches[3]), RgbToColor(swatches[4])};
    }
    return SchemeColors(Pack({r, g, b}));
}

std::array<TColor, 6> SchemeColors(TColor primary)
{
    const int r = RedOf(primary), g = GreenOf(primary), b = BlueOf(primary);
    const detail::WholeHsv hsv =
        detail::RgbToHsvWhole(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(g),
                              static_cast<std::uint32_t>(b));
    const auto swatches = detail::MatchingColours<WholeForm>(hsv.h, hsv.s, hsv.v);
    // The primary is rebuilt from its own channels, not from the rounded HSV, which could shift
    // it.
    return {ColorOfChannels(r, g, b), Pack(swatches[0]), Pack(swatches[1]),
            Pack(swatches[2]),        Pack(swatches[3]), Pack(swatches[4])};
}

}  // namespace huevora
