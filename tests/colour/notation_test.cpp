// A colour in the CSS notations. Expected texts were worked out by hand or
// with exact rational and 50-digit arithmetic outside this program; the
// OKLCH ones also agree with the values Björn Ottosson publishes for the
// primaries and secondaries. The whole-domain and every-grey checks compute
// their expectations a second, independent way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "gtest_support.h"
#include "huevora/colour.h"
#include "huevora/notation.h"

namespace huevora {
namespace {

using test::PrintTo;

struct AllNotations {
    const char* name;
    TColor color;
    const char* hex;
    const char* rgb;
    const char* hsl;
    const char* oklch;
};

class CssColorTest : public testing::TestWithParam<AllNotations> {};

TEST_P(CssColorTest, WritesEveryNotation)
{
    const auto& row = GetParam();
    EXPECT_EQ(CssColor(row.color, CssNotation::Hex), row.hex);
    EXPECT_EQ(CssColor(row.color, CssNotation::Rgb), row.rgb);
    EXPECT_EQ(CssColor(row.color, CssNotation::Hsl), row.hsl);
    EXPECT_EQ(CssColor(row.color, CssNotation::Oklch), row.oklch);
}

// TColor is 0x00BBGGRR: the literals read blue first.
INSTANTIATE_TEST_SUITE_P(
    Colours, CssColorTest,
    testing::Values(AllNotations{"Red", 0x0000FF, "#FF0000", "rgb(255, 0, 0)", "hsl(0, 100%, 50%)",
                                 "oklch(62.80% 0.2577 29.23)"},
                    AllNotations{"Lime", 0x00FF00, "#00FF00", "rgb(0, 255, 0)",
                                 "hsl(120, 100%, 50%)", "oklch(86.64% 0.2948 142.50)"},
                    AllNotations{"Blue", 0xFF0000, "#0000FF", "rgb(0, 0, 255)",
                                 "hsl(240, 100%, 50%)", "oklch(45.20% 0.3132 264.05)"},
                    // Two equal maxima: either sector formula gives the same hue.
                    AllNotations{"Yellow", 0x00FFFF, "#FFFF00", "rgb(255, 255, 0)",
                                 "hsl(60, 100%, 50%)", "oklch(96.80% 0.2110 109.77)"},
                    // C is 0.15455001...: a hair above the half-way point.
                    AllNotations{"Cyan", 0xFFFF00, "#00FFFF", "rgb(0, 255, 255)",
                                 "hsl(180, 100%, 50%)", "oklch(90.54% 0.1546 194.77)"},
                    AllNotations{"Magenta", 0xFF00FF, "#FF00FF", "rgb(255, 0, 255)",
                                 "hsl(300, 100%, 50%)", "oklch(70.17% 0.3225 328.36)"},
                    AllNotations{"Slate", 0x996633, "#336699", "rgb(51, 102, 153)",
                                 "hsl(210, 50%, 40%)", "oklch(49.93% 0.0987 250.43)"},
                    AllNotations{"Orange", 0x0080FF, "#FF8000", "rgb(255, 128, 0)",
                                 "hsl(30.1, 100%, 50%)", "oklch(73.19% 0.1858 52.98)"},
                    AllNotations{"Grey", 0x808080, "#808080", "rgb(128, 128, 128)",
                                 "hsl(0, 0%, 50.2%)", "oklch(59.99% 0 0)"},
                    // The matrices' rows sum to 1 only to ten places: L is 99.99999935%.
                    AllNotations{"White", 0xFFFFFF, "#FFFFFF", "rgb(255, 255, 255)",
                                 "hsl(0, 0%, 100%)", "oklch(100.00% 0 0)"},
                    AllNotations{"Black", 0x000000, "#000000", "rgb(0, 0, 0)", "hsl(0, 0%, 0%)",
                                 "oklch(0.00% 0 0)"},
                    // Channels below 0.04045 * 255 take the linear part of the curve.
                    AllNotations{"DarkestRed", 0x000001, "#010000", "rgb(1, 0, 0)",
                                 "hsl(0, 100%, 0.2%)", "oklch(4.22% 0.0173 29.23)"}),
    test::RowName{});

struct Written {
    const char* name;
    TColor color;
    CssNotation notation;
    const char* text;
};

class CssTextTest : public testing::TestWithParam<Written> {};

TEST_P(CssTextTest, WritesTheRoundedText)
{
    EXPECT_EQ(CssColor(GetParam().color, GetParam().notation), GetParam().text);
}

using enum CssNotation;

// L = (max + min) / 510 has the odd denominator 51 in tenths of a percent,
// so it is never half-way; S and H are.
INSTANTIATE_TEST_SUITE_P(
    Hsl, CssTextTest,
    testing::Values(
        // #11100F: S = 2 / 32 = 6.25% -> 6.2, L = 6.27...% -> 6.3.
        Written{"SaturationTieRoundsDownToEven", 0x0F1011, Hsl, "hsl(30, 6.2%, 6.3%)"},
        // #13100D: S = 6 / 32 = 18.75% -> 18.8.
        Written{"SaturationTieRoundsUpToEven", 0x0D1013, Hsl, "hsl(30, 18.8%, 6.3%)"},
        // #F0EFEE: above the middle S = d / (510 - (max + min)) = 2 / 32.
        Written{"SaturationTieAboveMiddle", 0xEEEFF0, Hsl, "hsl(30, 6.2%, 93.7%)"},
        // #100100: H = 60 / 16 = 3.75 -> 3.8.
        Written{"HueTieRoundsUpToEven", 0x000110, Hsl, "hsl(3.8, 100%, 3.1%)"},
        // #100300: H = 180 / 16 = 11.25 -> 11.2.
        Written{"HueTieRoundsDownToEven", 0x000310, Hsl, "hsl(11.2, 100%, 3.1%)"},
        // #100001: H = 360 - 3.75 = 356.25 -> 356.2.
        Written{"HueTieBelowRed", 0x010010, Hsl, "hsl(356.2, 100%, 3.1%)"},
        // #FF0001: the hue nearest 360 of all, 360 - 60/255 = 359.76...
        Written{"HueNearestTo360", 0x0100FF, Hsl, "hsl(359.8, 100%, 50%)"},
        Written{"HueJustAboveRed", 0x0001FF, Hsl, "hsl(0.2, 100%, 50%)"},
        Written{"HueJustPastBlue", 0xFF0001, Hsl, "hsl(240.2, 100%, 50%)"},
        Written{"DarkestGrey", 0x010101, Hsl, "hsl(0, 0%, 0.4%)"},
        Written{"LightestGreyButWhite", 0xFEFEFE, Hsl, "hsl(0, 0%, 99.6%)"}),
    test::RowName{});

INSTANTIATE_TEST_SUITE_P(
    Oklch, CssTextTest,
    testing::Values(
        // #300115: H = 359.99917 rounds to 360.00, written 0.00.
        Written{"HueRoundingTo360IsZero", 0x150130, Oklch, "oklch(20.21% 0.0792 0.00)"},
        // #360B1C: H = 359.99653, also just past the last printed hundredth.
        Written{"HueJustPast359995IsZero", 0x1C0B36, Oklch, "oklch(23.21% 0.0706 0.00)"},
        // #4B0926: H = 359.99350 stays below.
        Written{"HueJustBelow360", 0x26094B, Oklch, "oklch(27.66% 0.0988 359.99)"},
        // #180B0F: H = 0.00321 from the positive side.
        Written{"HueJustAboveZero", 0x0F0B18, Oklch, "oklch(17.03% 0.0237 0.00)"},
        // #FFFFFE and #0A0A0B: next to a grey there is a hue all the same.
        Written{"NearWhite", 0xFEFFFF, Oklch, "oklch(99.97% 0.0013 106.42)"},
        Written{"NearBlackBluish", 0x0B0A0A, Oklch, "oklch(14.52% 0.0021 286.13)"},
        // #000001: the trailing zero of C is kept.
        Written{"DarkestBlue", 0x010000, Oklch, "oklch(3.04% 0.0210 264.05)"},
        // The colours whose exact L, C and H come nearest a printed half-way
        // point: L = 79.42499999964, C = 0.03205000000024 (halves to even
        // would give 0.0320 were the double to fall on the half) and
        // H = 137.11500000011.
        Written{"LightnessNearestHalfWay", 0x09E30E, Oklch, "oklch(79.42% 0.2680 142.46)"},
        Written{"ChromaNearestHalfWay", 0x696C51, Oklch, "oklch(50.90% 0.0321 187.76)"},
        Written{"HueNearestHalfWay", 0xB2F6C5, Oklch, "oklch(92.23% 0.1031 137.12)"}),
    test::RowName{});

// Tenths as CSS reads them: "50", "50.2", never "50.0".
std::string TenthsText(long tenths)
{
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) {
        text += '.';
        text += std::to_string(tenths % 10);
    }
    return text;
}

// A grey's L is v / 255; 1000 v / 255 has the odd denominator 51 once
// reduced, so it is never half-way and a long double rounds it right.
TEST(CssColorGreyTest, EveryGreyInHsl)
{
    for (int v = 0; v < 256; ++v) {
        const long tenths = std::lround(1000.0L * v / 255.0L);
        const std::string want = "hsl(0, 0%, " + TenthsText(tenths) + "%)";
        ASSERT_EQ(CssColor(ColorOfChannels(v, v, v), CssNotation::Hsl), want) << "grey " << v;
    }
}

long double LinearLight(int value)
{
    const long double c = value / 255.0L;
    return c <= 0.04045L ? c / 12.92L : std::pow((c + 0.055L) / 1.055L, 2.4L);
}

// Each matrix row sums to 1 (to its ten places), so a grey's l, m and s are
// all its linear light Y, and L is cbrt(Y). The nearest any grey comes to a
// half-way point at two decimals is 1.4e-5 of a percent (grey 28), far
// beyond the 1e-7 by which the rows miss 1.
TEST(CssColorGreyTest, EveryGreyInOklchIsTheCubeRootOfItsLight)
{
    for (int v = 0; v < 256; ++v) {
        char percent[32];
        std::snprintf(percent, sizeof percent, "%.2Lf", 100 * std::cbrt(LinearLight(v)));
        const std::string want = "oklch(" + std::string(percent) + "% 0 0)";
        ASSERT_EQ(CssColor(ColorOfChannels(v, v, v), CssNotation::Oklch), want) << "grey " << v;
    }
}

// Reads "W" or "W.T" (no leading zero, no ".0") as tenths, advancing `text`.
std::optional<long> ReadTenths(std::string_view& text)
{
    std::size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9')
        ++n;
    if (n == 0 || (n > 1 && text[0] == '0'))
        return std::nullopt;
    long tenths = std::stol(std::string(text.substr(0, n))) * 10;
    if (n + 1 < text.size() && text[n] == '.' && text[n + 1] >= '1' && text[n + 1] <= '9') {
        tenths += text[n + 1] - '0';
        n += 2;
    }
    text.remove_prefix(n);
    return tenths;
}

bool Skip(std::string_view& text, std::string_view literal)
{
    if (!text.starts_with(literal))
        return false;
    text.remove_prefix(literal.size());
    return true;
}

// Whether `tenths` is num / den (> 0) in tenths rounded to nearest, halves
// to even, decided on the numbers themselves.
bool IsRoundedTenths(long tenths, long num, long den)
{
    const long twice = 2 * (10 * num - tenths * den);  // twice the error, times den
    return std::labs(twice) < den || (std::labs(twice) == den && tenths % 2 == 0);
}

// Every colour: the text parses strictly and each number is the CSS Color 4
// value, as an exact fraction, rounded to tenths halves to even.
TEST(CssColorWholeDomainTest, HslOfEveryColourIsTheExactValueRounded)
{
    int mismatches = 0;
    for (TColor color = 0; color < (1u << 24); ++color) {
        const std::string got = CssColor(color, CssNotation::Hsl);
        std::string_view text = got;
        std::optional<long> h, s, l;
        const bool parsed = Skip(text, "hsl(") && (h = ReadTenths(text)) && Skip(text, ", ") &&
                            (s = ReadTenths(text)) && Skip(text, "%, ") && (l = ReadTenths(text)) &&
                            Skip(text, "%)") && text.empty();
        // In fractions of 255: max and min, the lightness (max + min) / 2
        // and the hue by sector, negative red hues taken from 360.
        const long r = RedOf(color), g = GreenOf(color), b = BlueOf(color);
        const long max = std::max({r, g, b}), min = std::min({r, g, b}), d = max - min;
        bool right = parsed && *h < 3600 && IsRoundedTenths(*l, 100 * (max + min), 510);
        if (right && d == 0) {
            right = *h == 0 && *s == 0;
        } else if (right) {
            // S = (max - L) / min(L, 1 - L), in 510ths.
            right = IsRoundedTenths(*s, 100 * d, std::min(max + min, 510 - (max + min)));
            long hue;
            if (r == max)
                hue = 60 * (g - b) + (g < b ? 360 * d : 0);
            else if (g == max)
                hue = 60 * (b - r) + 120 * d;
            else
                hue = 60 * (r - g) + 240 * d;
            right = right &&
                    (IsRoundedTenths(*h, hue, d) || (*h == 0 && IsRoundedTenths(3600, hue, d)));
        }
        if (!right && ++mismatches <= 5)
            ADD_FAILURE() << CssColor(color, CssNotation::Hex) << ": " << got;
    }
    EXPECT_EQ(mismatches, 0);
}

// The printed decimals survive double precision: the same steps in long
// double (powl, cbrtl, atan2l) print the same text. All 16.7 million
// colours agreed when this was written; a stride through the cube keeps
// the test quick.
TEST(CssColorWholeDomainTest, OklchDoublesKeepEveryPrintedDecimal)
{
    int mismatches = 0;
    for (TColor color = 0; color < (1u << 24); color += 97) {
        const int red = RedOf(color), green = GreenOf(color), blue = BlueOf(color);
        const long double r = LinearLight(red), g = LinearLight(green), b = LinearLight(blue);
        const long double l = std::cbrt(0.4122214708L * r + 0.5363325363L * g + 0.0514459929L * b);
        const long double m = std::cbrt(0.2119034982L * r + 0.6806995451L * g + 0.1073969566L * b);
        const long double s = std::cbrt(0.0883024619L * r + 0.2817188376L * g + 0.6299787005L * b);
        const long double L = 0.2104542553L * l + 0.7936177850L * m - 0.0040720468L * s;
        const long double A = 1.9779984951L * l - 2.4285922050L * m + 0.4505937099L * s;
        const long double B = 0.0259040371L * l + 0.7827717662L * m - 0.8086757660L * s;
        char want[96];
        if (red == green && green == blue) {
            std::snprintf(want, sizeof want, "oklch(%.2Lf%% 0 0)", 100 * L);
        } else {
            long double hue = std::atan2(B, A) * 180 / std::numbers::pi_v<long double>;
            if (hue < 0)
                hue += 360;
            char degrees[32];
            std::snprintf(degrees, sizeof degrees, "%.2Lf", hue);
            std::snprintf(want, sizeof want, "oklch(%.2Lf%% %.4Lf %s)", 100 * L, std::hypot(A, B),
                          std::string(degrees) == "360.00" ? "0.00" : degrees);
        }
        const std::string got = CssColor(color, CssNotation::Oklch);
        if (got != want && ++mismatches <= 5)
            ADD_FAILURE() << CssColor(color, CssNotation::Hex) << ": " << got << " want " << want;
    }
    EXPECT_EQ(mismatches, 0);
}

// A decimal comma in the program's locale must not reach the style sheet.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\1"; }
};

TEST(CssColorTest, IgnoresTheGlobalLocale)
{
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    const std::string hsl = CssColor(0x808080, CssNotation::Hsl);
    const std::string oklch = CssColor(0x0000FF, CssNotation::Oklch);
    const std::string rgb = CssColor(0xFFFFFF, CssNotation::Rgb);
    std::locale::global(previous);
    EXPECT_EQ(hsl, "hsl(0, 0%, 50.2%)");
    EXPECT_EQ(oklch, "oklch(62.80% 0.2577 29.23)");
    EXPECT_EQ(rgb, "rgb(255, 255, 255)");
}

// The names both programs take: each listed name is a different notation,
// and nothing else is one (the match is exact, lower case only).
TEST(ParseNotationTest, TakesExactlyTheListedNames)
{
    const std::pair<std::string_view, CssNotation> names[] = {
        {"hex", CssNotation::Hex},      {"rgb", CssNotation::Rgb},
        {"hsl", CssNotation::Hsl},      {"hwb", CssNotation::Hwb},
        {"lab", CssNotation::Lab},      {"lch", CssNotation::Lch},
        {"oklab", CssNotation::Oklab},  {"oklch", CssNotation::Oklch},
        {"p3", CssNotation::DisplayP3},
    };
    for (const auto& [name, notation] : names) {
        EXPECT_EQ(ParseNotation(name), notation) << name;
        EXPECT_NE(kNotationNames.find(name), std::string_view::npos) << name;
    }
    for (const std::string_view bad :
         {"", "HEX", "Rgb", "hex ", " hex", "display-p3", "oklc", "color"})
        EXPECT_EQ(ParseNotation(bad), std::nullopt) << '"' << bad << '"';
}

}  // namespace
}  // namespace huevora
