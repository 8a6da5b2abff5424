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
#include <utility>

#include "huevora/gamut.h"
#include "huevora/hsl.h"
#include "huevora/lab.h"
#include "huevora/notation.h"
#include "light.h"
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

// The hue of hsl() and hwb() in tenths of a degree, 0..3599, rounded from
// its exact value halves to even; 0 for a grey.
std::uint32_t HueTenths(TColor color)
{
    return HslTenthsOf(color).h;
}

// hsl(): every value of a colour with whole channels is a rational number
// with a small denominator, rounded to tenths exactly (huevora/hsl.h).
std::string Hsl(TColor color)
{
    const HslTenths hsl = HslTenthsOf(color);
    std::string text = "hsl(";
    AppendTenths(text, hsl.h);
    text += ", ";
    AppendTenths(text, hsl.s);
    text += "%, ";
    AppendTenths(text, hsl.l);
    text += "%)";
    return text;
}

// x rounded to `decimals` places as AppendFixed writes it, except that a
// value that rounds to zero from below is written without its sign: "0.00",
// never "-0.00".
void AppendFixedUnsigned0(std::string& text, double x, int decimals)
{
    const std::size_t start = text.size();
    AppendFixed(text, x, decimals);
    if (text[start] == '-' && text.find_first_not_of("0.", start + 1) == std::string::npos)
        text.erase(start, 1);
}

// An angle atan2(y, x) in degrees, written with two decimals in [0, 360):
// atan2 gives (-180, 180], a hue just below 360 may print as "360.00" and an
// atan2 of -0 as "-0.00"; both are written "0.00".
void AppendHue(std::string& text, double y, double x)
{
    double hue = std::atan2(y, x) * (180 / std::numbers::pi);
    if (hue < 0)
        hue += 360;
    std::string degrees;
    AppendFixed(degrees, hue, 2);
    if (degrees == "360.00" || degrees == "-0.00")
        degrees = "0.00";
    text += degrees;
}

bool IsGrey(TColor color)
{
    return RedOf(color) == GreenOf(color) && GreenOf(color) == BlueOf(color);
}

// The notations lab(), lch(), oklab(), oklch() and color(display-p3)
// involve roots, powers and an arc tangent, which have no exact integer
// form, so they are computed in double, in a fixed order of operations (the
// library is built without contraction into fused multiply-adds), with
// std::pow, std::cbrt and std::atan2, which glibc computes to within an ulp
// or better; where glibc picks a variant of a routine for the CPU the
// variants agree to that ulp. The printed decimals are rounded from these
// doubles, halves to even. A value within a few ulps of a printed half-way
// point (62.805, say) could not be decided exactly in doubles: there the
// last digit could differ from what exact arithmetic gives, and, through an
// ulp between routine variants, between CPUs. No colour comes that close
// with these constants: over all 16.7 million the exact values of lab(),
// lch(), oklab() and color(display-p3) stay at least 7.3e-10 of a unit in
// the last printed place from a half-way point (lab's b of #517CA8, 7.3e-12
// off 0.005), while the doubles are off by 3e-11 of that unit at most
// (tests/colour/css_colour4_test.cpp); for oklch, 3.6e-10 (L, in percent),
// 2.4e-13 (C) and 1.1e-10 degrees (H, where C is 0.10), against errors of
// 1e-13, 1e-15 and 1e-13. Oklab is OklabOf's (huevora/gamut.h).
//
// A grey has no chroma and no hue. In Oklab the matrices' rows sum to 1
// only to their ten decimals, so a and b come out a few 1e-8 off zero, with
// a meaningless angle; in Lab they are a few 1e-16 off: every notation
// writes them as "0".
std::string OklchText(TColor color)
{
    const Oklab lab = OklabOf(color);
    std::string text = "oklch(";
    AppendFixed(text, 100 * lab.L, 2);
    text += "% ";
    if (IsGrey(color))
        return text + "0 0)";
    AppendFixed(text, std::hypot(lab.a, lab.b), 4);
    text += ' ';
    AppendHue(text, lab.b, lab.a);
    text += ')';
    return text;
}

std::string OklabText(TColor color)
{
    const Oklab lab = OklabOf(color);
    std::string text = "oklab(";
    AppendFixed(text, 100 * lab.L, 2);
    text += "% ";
    if (IsGrey(color))
        return text + "0 0)";
    AppendFixedUnsigned0(text, lab.a, 4);
    text += ' ';
    AppendFixedUnsigned0(text, lab.b, 4);
    text += ')';
    return text;
}

// L of Lab is 116 f(Y) - 16 with f(Y) >= 16/116, so never below 0 in exact
// arithmetic; black's is a rounding error's worth off 0 and must not print
// "-0.00".
std::string LabText(TColor color)
{
    const CieLab lab = LabOf(color);
    std::string text = "lab(";
    AppendFixedUnsigned0(text, lab.L, 2);
    text += "% ";
    if (IsGrey(color))
        return text + "0 0)";
    AppendFixedUnsigned0(text, lab.a, 2);
    text += ' ';
    AppendFixedUnsigned0(text, lab.b, 2);
    text += ')';
    return text;
}

std::string LchText(TColor color)
{
    const CieLab lab = LabOf(color);
    std::string text = "lch(";
    AppendFixedUnsigned0(text, lab.L, 2);
    text += "% ";
    if (IsGrey(color))
        return text + "0 0)";
    AppendFixed(text, std::hypot(lab.a, lab.b), 2);
    text += ' ';
    AppendHue(text, lab.b, lab.a);
    text += ')';
    return text;
}

// hwb(): W = min / 255 and B = 1 - max / 255 in tenths of a percent are
// 200 min / 51 and 200 (255 - max) / 51, whose odd denominator never lands
// on a half; the hue is hsl()'s.
std::string Hwb(TColor color)
{
    const std::uint32_t r = RedOf(color), g = GreenOf(color), b = BlueOf(color);
    std::string text = "hwb(";
    AppendTenths(text, HueTenths(color));
    text += ' ';
    AppendTenths(text, detail::RoundDiv(200 * std::min({r, g, b}), 51));
    text += "% ";
    AppendTenths(text, detail::RoundDiv(200 * (255 - std::max({r, g, b})), 51));
    text += "%)";
    return text;
}

// color(display-p3): sRGB's gamut lies inside Display P3's, so every channel
// is in [0, 1] but for rounding errors around 0 (sRGB's blue is P3's blue).
std::string DisplayP3(TColor color)
{
    using namespace detail;
    const Vector3 linear{LinearOfChannel(RedOf(color)), LinearOfChannel(GreenOf(color)),
                         LinearOfChannel(BlueOf(color))};
    const Vector3 p3 = Multiply(kXyzD65ToLinearP3, Multiply(kLinearSrgbToXyzD65, linear));
    std::string text = "color(display-p3";
    for (const double channel : p3) {
        text += ' ';
        AppendFixedUnsigned0(text, EncodedOfLinear(channel), 4);
    }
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
    case CssNotation::Oklch: return OklchText(color);
    case CssNotation::Hwb: return Hwb(color);
    case CssNotation::Lab: return LabText(color);
    case CssNotation::Lch: return LchText(color);
    case CssNotation::Oklab: return OklabText(color);
    case CssNotation::DisplayP3: return DisplayP3(color);
    }
    throw std::invalid_argument("unknown CSS notation");
}

std::optional<CssNotation> ParseNotation(std::string_view name)
{
    static constexpr std::pair<std::string_view, CssNotation> kNotations[] = {
        {"hex", CssNotation::Hex},      {"rgb", CssNotation::Rgb},
        {"hsl", CssNotation::Hsl},      {"oklch", CssNotation::Oklch},
        {"hwb", CssNotation::Hwb},      {"lab", CssNotation::Lab},
        {"lch", CssNotation::Lch},      {"oklab", CssNotation::Oklab},
        {"p3", CssNotation::DisplayP3},
    };
    for (const auto& [known, notation] : kNotations)
        if (name == known)
            return notation;
    return std::nullopt;
}

}  // namespace huevora
