// A colour written in the notations of a style sheet. Numbers are written
// with std::to_chars, which never looks at the locale: a user whose locale
// writes a decimal comma still gets text a browser reads.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <string>
#include <system_error>

#include "huevora/notation.h"
#include "whole.h"

namespace huevora {
namespace {

void AppendWhole(std::string& text, std::uint32_t value)
{
    std::array<char, 16> digits{};
    const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    text.append(digits.data(), end);
}

// Appends a number of tenths (0..3600) as CSS reads it: "50", "50.2"; a
// zero tenth is dropped rather than written as ".0".
void AppendTenths(std::string& text, std::uint32_t tenths)
{
    AppendWhole(text, tenths / 10);
    if (tenths % 10 != 0) {
        text += '.';
        text += static_cast<char>('0' + tenths % 10);
    }
}

// Appends x rounded to `decimals` places; std::to_chars rounds the double's
// exact binary value, halves to even, whatever the locale and FPU mode.
void AppendFixed(std::string& text, double x, int decimals)
{
    std::array<char, 32> digits{};
    const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), x,
                                         std::chars_format::fixed, decimals);
    if (ec != std::errc{})
        throw std::logic_error("number too long for its notation");
    text.append(digits.data(), end);
}

// hsl(): every value of a colour with whole channels is a rational number
// with a small denominator, so each is rounded to tenths on its numerator
// and denominator alone: halves to even, decided exactly, no floating point.
std::string Hsl(TColor color)
{
    const std::uint32_t r = RedOf(color), g = GreenOf(color), b = BlueOf(color);
    const std::uint32_t max = std::max({r, g, b});
    const std::uint32_t min = std::min({r, g, b});
    const std::uint32_t d = max - min;
    const std::uint32_t sum = max + min;
    // L = (max + min) / 510; in tenths of a percent that is 100 sum / 51, and
    // an odd denominator never lands on a half.
    const std::uint32_t lightness = detail::RoundDiv(100 * sum, 51);
    std::uint32_t hue = 0;
    std::uint32_t saturation = 0;
    if (d != 0) {
        // S = d / (255 - |max + min - 255|): the denominator is max + min
        // below the middle and 510 - (max + min) above it, never 0 here.
        saturation = detail::RoundDiv(1000 * d, sum <= 255 ? sum : 510 - sum);
        // The hue in tenths of a degree as a numerator over d, kept in
        // [0, 3600 d) by taking red's negative sector from 360; the sector
        // is picked in the order R, G, B, as two equal maxima give one hue.
        std::uint32_t n;
        if (r == max)
            n = g >= b ? 600 * (g - b) : 3600 * d - 600 * (b - g);
        else if (g == max)
            n = 1200 * d + 600 * b - 600 * r;  // b - r > -d: never below 600 d
        else
            n = 2400 * d + 600 * r - 600 * g;
        // H lies in [0, 360): were a hue to round up to 360.0 it would be
        // written 0. With whole channels none does (the nearest to 360 is
        // 360 - 60/255 = 359.76..., written 359.8), but the rule keeps the
        // text in range should the arithmetic above ever change.
        hue = detail::RoundDiv(n, d);
        if (hue == 3600)
            hue = 0;
    }
    std::string text = "hsl(";
    AppendTenths(text, hue);
    text += ", ";
    AppendTenths(text, saturation);
    text += "%, ";
    AppendTenths(text, lightness);
    text += "%)";
    return text;
}

// A channel 0..255 through the sRGB transfer curve, to linear light 0..1.
double LinearOfChannel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// oklch(): Oklab from linear sRGB by Björn Ottosson's published matrices,
// then its polar form. Roots, powers and an arc tangent have no exact
// integer form, so this is computed in double, in a fixed order of
// operations (the library is built without contraction into fused
// multiply-adds), with std::pow, std::cbrt and std::atan2, which glibc
// computes to within an ulp or better; where glibc picks a variant of a
// routine for the CPU the variants agree to that ulp. The printed decimals
// are rounded from these doubles, halves to even. A value within a few ulps
// of a printed half-way point (62.805, say) cannot be decided exactly in
// doubles: there the last digit may differ from what exact arithmetic gives,
// and, through an ulp between routine variants, between CPUs. No colour
// comes that close with these constants: over all 16.7 million the exact
// values stay at least 3.6e-10 (L, in percent), 2.4e-13 (C) and 1.1e-10
// degrees (H, where C is 0.10) from a half-way point, while the doubles
// are off by about 1e-13, 1e-15 and 1e-13 at most.
std::string Oklch(TColor color)
{
    const int red = RedOf(color), green = GreenOf(color), blue = BlueOf(color);
    const double r = LinearOfChannel(red);
    const double g = LinearOfChannel(green);
    const double b = LinearOfChannel(blue);
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    const double L = 0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s;
    std::string text = "oklch(";
    // s is at most 2.3 times l and 1.9 times m, so the small negative term
    // never outweighs the others: L > 0, and black gives exactly 0: no "-0.00".
    AppendFixed(text, 100 * L, 2);
    text += "% ";
    if (red == green && green == blue) {
        // A grey has no chroma and no hue. The matrices' rows sum to 1 only
        // to their ten decimals, so a and b come out a few 1e-8 off zero,
        // with a meaningless angle: write both as 0.
        text += "0 0)";
        return text;
    }
    const double a = 1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s;
    const double bb = 0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s;
    AppendFixed(text, std::hypot(a, bb), 4);
    text += ' ';
    // atan2 gives (-180, 180]; the hue is written in [0, 360). A hue just
    // below 360 may print as "360.00", and an atan2 of -0 would print "-0.00":
    // both are written "0.00".
    double hue = std::atan2(bb, a) * (180 / std::numbers::pi);
    if (hue < 0)
        hue += 360;
    std::string degrees;
    AppendFixed(degrees, hue, 2);
    if (degrees == "360.00" || degrees == "-0.00")
        degrees = "0.00";
    text += degrees;
    text += ')';
    return text;
}

}  // namespace

std::string CssColor(TColor color, CssNotation notation)
{
    switch (notation) {
    case CssNotation::Hex: return ColorToHtml(color);
    case CssNotation::Rgb: {
        std::string text = "rgb(";
        AppendWhole(text, RedOf(color));
        text += ", ";
        AppendWhole(text, GreenOf(color));
        text += ", ";
        AppendWhole(text, BlueOf(color));
        text += ')';
        return text;
    }
    case CssNotation::Hsl: return Hsl(color);
    case CssNotation::Oklch: return Oklch(color);
    }
    throw std::invalid_argument("unknown CSS notation");
}

}  // namespace huevora
