#include "huevora/colour.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "exact.h"
#include "whole.h"

namespace huevora {
namespace {

using detail::HsvToRgbWhole;
using detail::WholeRgb;

double Shade(double x)
{
    return x > 70 ? x - 30 : x + 30;
}

// Greys of 76 and 178 are nudged up by one in the shade and the darker
// companion, so those swatches never land on the two half-way greys.
TRGBColor Adjust76(TRGBColor c)
{
    for (double* ch : {&c.R, &c.G, &c.B}) {
        const double r = Round(*ch);
        if (r == 76 || r == 178)
            *ch += 1;
    }
    return c;
}

std::uint32_t Adjust76(std::uint32_t channel)
{
    return channel == 76 || channel == 178 ? channel + 1 : channel;
}

WholeRgb Adjust76(WholeRgb c)
{
    return {Adjust76(c.r), Adjust76(c.g), Adjust76(c.b)};
}

TRGBColor ToDoubles(WholeRgb c)
{
    return {static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b)};
}

// x as a whole number when it is one in 0..limit.
bool WholeUpTo(double x, std::uint32_t limit, std::uint32_t& n)
{
    if (!(x >= 0 && x <= limit))
        return false;
    n = static_cast<std::uint32_t>(x);
    return n == x;
}

std::uint32_t MinusClamped(std::uint32_t x, std::uint32_t y)
{
    return x > y ? x - y : 0;
}

// The rule below on whole numbers, every step as the double form takes it.
HUEVORA_ALWAYS_INLINE inline std::array<WholeRgb, 5> SwatchesWhole(std::uint32_t H, std::uint32_t S,
                                                                   std::uint32_t V)
{
    const std::uint32_t shade = V > 70 ? V - 30 : V + 30;
    std::uint32_t aH = H, aS = S, aV = V, bH = H, bS = S, bV = shade;
    if (H < 30) {
        aH = bH = H + 20;
    } else if (H < 60) {
        aH = bH = H + 150;
        aS = MinusClamped(S, 30);
        aV = MinusClamped(V, 20);
        bS = MinusClamped(S, 70);
        bV = std::min<std::uint32_t>(V + 20, 100);
    } else if (H < 180) {
        aH = bH = H - 40;
    } else if (H < 220) {
        aH = H - 160;
        bH = H - 170;
    } else if (H < 300) {
        aS = bS = MinusClamped(S, 60);
    } else {
        aH = bH = (H + 20) % 360;
        aS = bS = S > 50 ? S - 40 : S + 40;
    }
    return {
        Adjust76(HsvToRgbWhole(H, S, shade)),
        HsvToRgbWhole(aH, aS, aV),
        Adjust76(HsvToRgbWhole(bH, bS, bV)),
        detail::Grey(100 - V),
        detail::Grey(V),
    };
}

TColor Pack(WholeRgb c)
{
    return ColorOfChannels(static_cast<int>(c.r), static_cast<int>(c.g), static_cast<int>(c.b));
}

}  // namespace

std::array<TRGBColor, 5> ComputeSwatches(THSVColor hsv)
{
    std::uint32_t H = 0, S = 0, V = 0;
    if (!WholeUpTo(hsv.H, 360, H) || !WholeUpTo(hsv.S, 100, S) || !WholeUpTo(hsv.V, 100, V)) {
        return detail::ComputeSwatchesDouble(hsv);
    }
    const auto swatches = SwatchesWhole(H, S, V);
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
    const auto r = static_cast<std::uint32_t>(RedOf(primary));
    const auto g = static_cast<std::uint32_t>(GreenOf(primary));
    const auto b = static_cast<std::uint32_t>(BlueOf(primary));
    const detail::WholeHsv hsv = detail::RgbToHsvWhole(r, g, b);
    const auto swatches = SwatchesWhole(hsv.h, hsv.s, hsv.v);
    return {Pack({r, g, b}),   Pack(swatches[0]), Pack(swatches[1]),
            Pack(swatches[2]), Pack(swatches[3]), Pack(swatches[4])};
}

namespace detail {

std::array<TRGBColor, 5> ComputeSwatchesDouble(THSVColor hsv)
{
    const double H = hsv.H, S = hsv.S, V = hsv.V;
    THSVColor a, b;
    if (H < 30) {
        a = {H + 20, S, V};
        b = {H + 20, S, Shade(V)};
    } else if (H < 60) {
        a = {H + 150, Clamp100(S - 30), Clamp100(V - 20)};
        b = {H + 150, Clamp100(S - 70), Clamp100(V + 20)};
    } else if (H < 180) {
        a = {H - 40, S, V};
        b = {H - 40, S, Shade(V)};
    } else if (H < 220) {
        a = {H - 160, S, V};
        b = {H - 170, S, Shade(V)};
    } else if (H < 300) {
        a = {H, Clamp100(S - 60), V};
        b = {H, Clamp100(S - 60), Shade(V)};
    } else {
        const double hue = std::fmod(H + 20, 360.0);
        const double sat = S > 50 ? S - 40 : S + 40;
        a = {hue, sat, V};
        b = {hue, sat, Shade(V)};
    }
    return {
        Adjust76(HsvToRgbExtended({H, S, Shade(V)})),
        HsvToRgbExtended(a),
        Adjust76(HsvToRgbExtended(b)),
        HsvToRgbExtended({0, 0, 100 - V}),
        HsvToRgbExtended({0, 0, V}),
    };
}

}  // namespace detail
}  // namespace huevora
