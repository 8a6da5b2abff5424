// The notations CSS Color 4 added: hwb(), lab(), lch(), oklab() and
// color(display-p3). Expected texts were worked out with 50-digit
// arithmetic outside this program (tests/colour/css_colour4_reference.py);
// the whole-domain checks compute theirs a second, independent way.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>

#include "gtest_support.h"
#include "huevora/colour.h"

namespace huevora {
namespace {

using test::PrintTo;

struct Colour4 {
    const char* name;
    TColor color;
    const char* hwb;
    const char* lab;
    const char* lch;
    const char* oklab;
    const char* p3;
};

class CssColour4Test : public testing::TestWithParam<Colour4> {};

TEST_P(CssColour4Test, WritesEveryNewNotation)
{
    const auto& row = GetParam();
    EXPECT_EQ(CssColor(row.color, CssNotation::Hwb), row.hwb);
    EXPECT_EQ(CssColor(row.color, CssNotation::Lab), row.lab);
    EXPECT_EQ(CssColor(row.color, CssNotation::Lch), row.lch);
    EXPECT_EQ(CssColor(row.color, CssNotation::Oklab), row.oklab);
    EXPECT_EQ(CssColor(row.color, CssNotation::DisplayP3), row.p3);
}

// TColor is 0x00BBGGRR: the literals read blue first.
INSTANTIATE_TEST_SUITE_P(
    Colours, CssColour4Test,
    testing::Values(Colour4{"Red", 0x0000FF, "hwb(0 0% 0%)", "lab(54.29% 80.80 69.89)",
                            "lch(54.29% 106.84 40.86)", "oklab(62.80% 0.2249 0.1258)",
                            "color(display-p3 0.9175 0.2003 0.1386)"},
                    Colour4{"Lime", 0x00FF00, "hwb(120 0% 0%)", "lab(87.82% -79.27 80.99)",
                            "lch(87.82% 113.33 134.38)", "oklab(86.64% -0.2339 0.1795)",
                            "color(display-p3 0.4584 0.9853 0.2983)"},
                    Colour4{"Blue", 0xFF0000, "hwb(240 0% 0%)", "lab(29.57% 68.29 -112.03)",
                            "lch(29.57% 131.20 301.36)", "oklab(45.20% -0.0325 -0.3115)",
                            "color(display-p3 0.0000 0.0000 0.9596)"},
                    Colour4{"Yellow", 0x00FFFF, "hwb(60 0% 0%)", "lab(97.61% -15.75 93.39)",
                            "lch(97.61% 94.71 99.57)", "oklab(96.80% -0.0714 0.1986)",
                            "color(display-p3 1.0000 1.0000 0.3309)"},
                    Colour4{"Cyan", 0xFFFF00, "hwb(180 0% 0%)", "lab(90.67% -50.66 -14.96)",
                            "lch(90.67% 52.82 196.45)", "oklab(90.54% -0.1494 -0.0394)",
                            "color(display-p3 0.4584 0.9853 0.9925)"},
                    Colour4{"Magenta", 0xFF00FF, "hwb(300 0% 0%)", "lab(60.17% 93.54 -60.50)",
                            "lch(60.17% 111.40 327.11)", "oklab(70.17% 0.2746 -0.1692)",
                            "color(display-p3 0.9175 0.2003 0.9675)"},
                    Colour4{"Slate", 0x996633, "hwb(210 20% 40%)", "lab(41.52% -4.57 -33.49)",
                            "lch(41.52% 33.80 262.23)", "oklab(49.93% -0.0330 -0.0930)",
                            "color(display-p3 0.2499 0.3952 0.5840)"},
                    Colour4{"Orange", 0x0080FF, "hwb(30.1 0% 0%)", "lab(67.82% 45.49 74.84)",
                            "lch(67.82% 87.58 58.71)", "oklab(73.19% 0.1119 0.1484)",
                            "color(display-p3 0.9361 0.5290 0.1987)"},
                    Colour4{"Grey", 0x808080, "hwb(0 50.2% 49.8%)", "lab(53.59% 0 0)",
                            "lch(53.59% 0 0)", "oklab(59.99% 0 0)",
                            "color(display-p3 0.5020 0.5020 0.5020)"},
                    Colour4{"White", 0xFFFFFF, "hwb(0 100% 0%)", "lab(100.00% 0 0)",
                            "lch(100.00% 0 0)", "oklab(100.00% 0 0)",
                            "color(display-p3 1.0000 1.0000 1.0000)"},
                    Colour4{"Black", 0x000000, "hwb(0 0% 100%)", "lab(0.00% 0 0)", "lch(0.00% 0 0)",
                            "oklab(0.00% 0 0)", "color(display-p3 0.0000 0.0000 0.0000)"},
                    Colour4{"DarkestRed", 0x000001, "hwb(0 0% 99.6%)", "lab(0.06% 0.27 0.10)",
                            "lch(0.06% 0.29 19.70)", "oklab(4.22% 0.0151 0.0085)",
                            "color(display-p3 0.0032 0.0001 0.0001)"},
                    Colour4{"DarkestBlue", 0x010000, "hwb(240 0% 99.6%)", "lab(0.02% 0.10 -0.38)",
                            "lch(0.02% 0.39 285.25)", "oklab(3.04% -0.0022 -0.0209)",
                            "color(display-p3 0.0000 0.0000 0.0036)"},
                    Colour4{"NearWhite", 0xFEFFFF, "hwb(60 99.6% 0%)", "lab(99.98% -0.13 0.48)",
                            "lch(99.98% 0.50 105.22)", "oklab(99.97% -0.0004 0.0013)",
                            "color(display-p3 1.0000 1.0000 0.9964)"},
                    Colour4{"HueTie", 0x000110, "hwb(3.8 0% 93.7%)", "lab(1.24% 4.26 1.94)",
                            "lch(1.24% 4.68 24.52)", "oklab(11.42% 0.0324 0.0230)",
                            "color(display-p3 0.0541 0.0060 0.0014)"}),
    test::RowName{});

// ---------------------------------------------------------------------------
// Every colour. The same steps in long double (64-bit mantissa; powl, cbrtl,
// atan2l), from the exact fractions of the matrices, stand for the exact
// values: their own error is below 1e-16 of a printed unit. Each printed
// value must stay at least kMargin from a half-way point at its printed
// decimals, a hundred times the doubles' error or more, so that the double
// the library rounds lies on the same side as the exact value; and the text
// the library prints must be the long double's, rounded.

using Real = long double;
using Vec = std::array<Real, 3>;
using Mat = std::array<Vec, 3>;

constexpr Mat kToXyz{{{506752.0L / 1228815, 87881.0L / 245763, 12673.0L / 70218},
                      {87098.0L / 409605, 175762.0L / 245763, 12673.0L / 175545},
                      {7918.0L / 409605, 87881.0L / 737289, 1001167.0L / 1053270}}};
constexpr Mat kBradford{{{1.0479297925449969L, 0.022946870601609652L, -0.05019226628920524L},
                         {0.02962780877005599L, 0.9904344267538799L, -0.017073799063418826L},
                         {-0.009243040646204504L, 0.015055191490298152L, 0.7518742814281371L}}};
constexpr Mat kToP3{{{446124.0L / 178915, -333277.0L / 357830, -72051.0L / 178915},
                     {-14852.0L / 17905, 63121.0L / 35810, 423.0L / 17905},
                     {11844.0L / 330415, -50337.0L / 660830, 316169.0L / 330415}}};
constexpr Vec kWhite{0.3457L / 0.3585L, 1.0L, (1.0L - 0.3457L - 0.3585L) / 0.3585L};

Vec Times(const Mat& m, const Vec& v)
{
    Vec out{};
    for (int i = 0; i < 3; ++i)
        out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return out;
}

const std::array<Real, 256>& Linear()
{
    static const auto table = [] {
        std::array<Real, 256> t{};
        for (int v = 0; v < 256; ++v) {
            const Real c = v / 255.0L;
            t[v] = c <= 0.04045L ? c / 12.92L : std::pow((c + 0.055L) / 1.055L, 2.4L);
        }
        return t;
    }();
    return table;
}

struct Exact {
    Vec lab;    // L, a, b
    Real c;     // chroma of Lab
    Real h;     // hue of Lab, [0, 360)
    Vec oklab;  // L, a, b
    Vec p3;     // encoded
};

Exact ExactOf(TColor color)
{
    const auto& lin = Linear();
    const Vec rgb{lin[RedOf(color)], lin[GreenOf(color)], lin[BlueOf(color)]};
    const Vec xyz65 = Times(kToXyz, rgb);
    const Vec xyz = Times(kBradford, xyz65);
    Vec f{};
    for (int k = 0; k < 3; ++k) {
        const Real t = xyz[k] / kWhite[k];
        f[k] = t > 216.0L / 24389 ? std::cbrt(t) : (24389.0L / 27 * t + 16) / 116;
    }
    Exact e{};
    e.lab = {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
    e.c = std::hypot(e.lab[1], e.lab[2]);
    e.h = std::atan2(e.lab[2], e.lab[1]) * 180 / std::numbers::pi_v<Real>;
    if (e.h < 0)
        e.h += 360;
    const Real l =
        std::cbrt(0.4122214708L * rgb[0] + 0.5363325363L * rgb[1] + 0.0514459929L * rgb[2]);
    const Real m =
        std::cbrt(0.2119034982L * rgb[0] + 0.6806995451L * rgb[1] + 0.1073969566L * rgb[2]);
    const Real s =
        std::cbrt(0.0883024619L * rgb[0] + 0.2817188376L * rgb[1] + 0.6299787005L * rgb[2]);
    e.oklab = {0.2104542553L * l + 0.7936177850L * m - 0.0040720468L * s,
               1.9779984951L * l - 2.4285922050L * m + 0.4505937099L * s,
               0.0259040371L * l + 0.7827717662L * m - 0.8086757660L * s};
    const Vec p3 = Times(kToP3, xyz65);
    for (int k = 0; k < 3; ++k) {
        const Real x = std::fabs(p3[k]);
        const Real encoded = x > 0.0031308L ? 1.055L * std::pow(x, 1 / 2.4L) - 0.055L : 12.92L * x;
        e.p3[k] = p3[k] < 0 ? -encoded : encoded;
    }
    return e;
}

// How far x lies from the nearest half-way point at `decimals`, in units of
// the printed last place.
Real TieDistance(Real x, int decimals)
{
    const Real scaled = x * std::pow(10.0L, decimals);
    return std::fabs(scaled - std::floor(scaled) - 0.5L);
}

// x with `decimals`, "-0.00" written "0.00".
std::string Fixed(Real x, int decimals)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.*Lf", decimals, x);
    std::string s = text;
    if (s[0] == '-' && s.find_first_not_of("0.", 1) == std::string::npos)
        s.erase(0, 1);
    return s;
}

std::string Hue(Real h)
{
    const std::string s = Fixed(h, 2);
    return s == "360.00" ? "0.00" : s;
}

// The nearest any value comes to a half-way point, in units of its printed
// last place, is 7.3e-10 (lab's b of #517CA8, 7.3e-12 off one); the doubles
// are off by 3e-11 of that unit at most (LabOf by 2.8e-13, checked below;
// the 4-decimal values of Oklab and P3, below 1, by about 1e-16).
constexpr Real kMargin = 5e-10L;

struct Nearest {
    const char* what;
    Real distance = 1;
    TColor color = 0;
};

void Note(Nearest& nearest, TColor color, Real value, int decimals)
{
    const Real d = TieDistance(value, decimals);
    if (d < nearest.distance) {
        nearest.distance = d;
        nearest.color = color;
    }
}

void ExpectFarFromHalfWay(const Nearest& nearest)
{
    EXPECT_GT(nearest.distance, kMargin)
        << nearest.what << " of " << CssColor(nearest.color, CssNotation::Hex);
    std::printf("nearest to a half-way point: %s of %s, %.3Lg of the last place\n", nearest.what,
                CssColor(nearest.color, CssNotation::Hex).c_str(), nearest.distance);
}

bool IsGrey(TColor color)
{
    return RedOf(color) == GreenOf(color) && GreenOf(color) == BlueOf(color);
}

// The texts are checked on a stride through the cube: they cost more than
// the values.
constexpr TColor kTextStride = 101;

// The nearness to half-way points is a fact of the mathematics, not of the
// build: a build under the sanitizers or an emulator, where each colour
// costs many times more, walks a stride through the cube instead of all of
// it (see CMakeLists.txt).
#ifndef HUEVORA_PROOF_STRIDE
#define HUEVORA_PROOF_STRIDE 1
#endif
constexpr TColor kProofStride = HUEVORA_PROOF_STRIDE;

TEST(CssColour4WholeDomainTest, LabAndLchValuesStayFarFromHalfWayPoints)
{
    std::array<Nearest, 5> nearest{{{"lab L"}, {"lab a"}, {"lab b"}, {"lch C"}, {"lch H"}}};
    Real labError = 0;
    int mismatches = 0;
    for (TColor color = 0; color < (1u << 24); color += kProofStride) {
        const Exact e = ExactOf(color);
        const bool grey = IsGrey(color);
        Note(nearest[0], color, e.lab[0], 2);
        if (!grey) {
            Note(nearest[1], color, e.lab[1], 2);
            Note(nearest[2], color, e.lab[2], 2);
            Note(nearest[3], color, e.c, 2);
            Note(nearest[4], color, e.h, 2);
        }
        if (color % kTextStride != 0)
            continue;
        const CieLab lab = LabOf(color);
        labError = std::max({labError, std::fabs(lab.L - e.lab[0]), std::fabs(lab.a - e.lab[1]),
                             std::fabs(lab.b - e.lab[2])});
        const std::string want[] = {
            "lab(" + Fixed(e.lab[0], 2) + "% " +
                (grey ? "0 0)" : Fixed(e.lab[1], 2) + " " + Fixed(e.lab[2], 2) + ")"),
            "lch(" + Fixed(e.lab[0], 2) + "% " +
                (grey ? "0 0)" : Fixed(e.c, 2) + " " + Hue(e.h) + ")")};
        const std::string got[] = {CssColor(color, CssNotation::Lab),
                                   CssColor(color, CssNotation::Lch)};
        for (int k = 0; k < 2; ++k) {
            if (got[k] != want[k] && ++mismatches <= 5)
                ADD_FAILURE() << CssColor(color, CssNotation::Hex) << ": " << got[k] << " want "
                              << want[k];
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_LT(labError, 5e-13L);
    for (const Nearest& n : nearest)
        ExpectFarFromHalfWay(n);
}

TEST(CssColour4WholeDomainTest, OklabAndDisplayP3ValuesStayFarFromHalfWayPoints)
{
    std::array<Nearest, 3> nearest{{{"oklab a"}, {"oklab b"}, {"p3"}}};
    int mismatches = 0;
    for (TColor color = 0; color < (1u << 24); color += kProofStride) {
        const Exact e = ExactOf(color);
        const bool grey = IsGrey(color);
        if (!grey) {
            Note(nearest[0], color, e.oklab[1], 4);
            Note(nearest[1], color, e.oklab[2], 4);
        }
        for (const Real channel : e.p3)
            Note(nearest[2], color, channel, 4);
        if (color % kTextStride != 0)
            continue;
        // Oklab's L is oklch's, proven there.
        const std::string want[] = {
            "oklab(" + Fixed(100 * e.oklab[0], 2) + "% " +
                (grey ? "0 0)" : Fixed(e.oklab[1], 4) + " " + Fixed(e.oklab[2], 4) + ")"),
            "color(display-p3 " + Fixed(e.p3[0], 4) + " " + Fixed(e.p3[1], 4) + " " +
                Fixed(e.p3[2], 4) + ")"};
        const std::string got[] = {CssColor(color, CssNotation::Oklab),
                                   CssColor(color, CssNotation::DisplayP3)};
        for (int k = 0; k < 2; ++k) {
            if (got[k] != want[k] && ++mismatches <= 5)
                ADD_FAILURE() << CssColor(color, CssNotation::Hex) << ": " << got[k] << " want "
                              << want[k];
        }
    }
    EXPECT_EQ(mismatches, 0);
    for (const Nearest& n : nearest)
        ExpectFarFromHalfWay(n);
}

}  // namespace
}  // namespace huevora
