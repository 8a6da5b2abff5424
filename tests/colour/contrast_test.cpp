// Contrast between two colours against published reference pairs and values
// worked by hand from the definition.
#include <gtest/gtest.h>

#include "gtest_support.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <ostream>
#include <string>

#include "huevora/colour.h"

namespace huevora {
namespace {

using huevora::test::PrintTo;

struct RatioCase {
    const char* name;
    const char* a;
    const char* b;
    double ratio;       // unrounded, to 4 decimals
    const char* shown;  // two decimals and the mark, as the tool prints it
    bool passesAA;
};

class ContrastRatioTest : public testing::TestWithParam<RatioCase> {};

TEST_P(ContrastRatioTest, MatchesTheReference)
{
    const RatioCase& c = GetParam();
    const TRGBColor a = HtmlToRgb(c.a);
    const TRGBColor b = HtmlToRgb(c.b);
    const double ratio = ContrastRatio(a, b);
    EXPECT_NEAR(ratio, c.ratio, 5e-5);
    EXPECT_EQ(ContrastRatio(b, a), ratio);  // the order of the pair does not matter
    EXPECT_EQ(ContrastRatioText(ratio), c.shown);
    EXPECT_EQ(ratio >= kContrastAA, c.passesAA);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, ContrastRatioTest,
    testing::Values(
        // (1 + 0.05) / (0 + 0.05)
        RatioCase{"BlackOnWhite", "#000000", "#FFFFFF", 21.0, "21.00 AAA", true},
        // The two greys either side of AA on white.
        RatioCase{"Grey767676OnWhite", "#767676", "#FFFFFF", 4.5422, "4.54 AA", true},
        RatioCase{"Grey777777OnWhite", "#777777", "#FFFFFF", 4.4781, "4.48", false},
        // 4.49996: shown as 4.50, yet it fails.
        RatioCase{"JustBelowAA", "#A06866", "#FFFFFF", 4.5000, "4.50", false},
        RatioCase{"SameColour", "#336699", "#336699", 1.0, "1.00", false},
        // Grey 10 lies on the straight part of the curve: L = 10 / 255 / 12.92
        // = 0.0030353, and (0.0530353 / 0.05) = 1.0607.
        RatioCase{"LinearPartOfTheCurve", "#0A0A0A", "#000000", 1.0607, "1.06", false}),
    huevora::test::RowName{});

TEST(ContrastRatioTest, JustBelowAAIsBelowIt)
{
    // Judged on the exact value, not on the rounded one shown.
    EXPECT_LT(ContrastRatio(HtmlToRgb("#A06866"), HtmlToRgb("#FFFFFF")), 4.5);
}

// The mark judges the unrounded ratio at each threshold.
TEST(ContrastMarkTest, ThresholdsOnTheExactRatio)
{
    const struct {
        double ratio;
        const char* mark;
    } cases[] = {
        {1.0, ""}, {4.4999999, ""}, {4.5, "AA"}, {6.9999999, "AA"}, {7.0, "AAA"}, {21.0, "AAA"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContrastMark(c.ratio), c.mark) << c.ratio;
    // 4.49996 is shown as 4.50 and fails.
    EXPECT_EQ(ContrastMark(ContrastRatio(HtmlToRgb("#A06866"), HtmlToRgb("#FFFFFF"))), "");
}

// The shown text of a ratio, decided on its exact binary value. The expected
// texts come from the decimal expansion of each double (Python's
// Decimal(x), exact), rounded to hundredths: 2.675 is stored as
// 2.67499999999999982..., so "2.67"; 2.995 as 2.99500000000000010..., so
// "3.00". A value exactly half-way (1.125, 1.375 are exact in binary) goes
// to the even hundredth, as printf does. The mark follows the exact value
// too, so each threshold and the double just below it differ in the mark
// alone.
TEST(ContrastRatioTextTest, TwoDecimalsThenTheMark)
{
    const struct {
        double ratio;
        const char* text;
    } cases[] = {
        {1.0, "1.00"},
        {1.005, "1.00"},  // 1.00499999999999989...
        {1.015, "1.01"},  // 1.01499999999999990...
        {1.125, "1.12"},  // exactly half-way: to even
        {1.375, "1.38"},  // exactly half-way: to even
        {2.675, "2.67"},  // 2.67499999999999982...
        {2.995, "3.00"},  // 2.99500000000000010...
        // 3, the large-text threshold, earns no mark of its own.
        {std::nextafter(3.0, 0.0), "3.00"},
        {3.0, "3.00"},
        {3.0049999, "3.00"},
        {3.0050001, "3.01"},
        {4.495, "4.50"},  // 4.49500000000000010...
        {4.4999999, "4.50"},
        {std::nextafter(4.5, 0.0), "4.50"},
        {4.5, "4.50 AA"},
        {4.505, "4.50 AA"},  // 4.50499999999999989...
        {4.515, "4.51 AA"},  // 4.51499999999999968...
        {4.545, "4.54 AA"},  // 4.54499999999999992...
        {6.995, "7.00 AA"},  // 6.99500000000000010...
        {6.9999999, "7.00 AA"},
        {std::nextafter(7.0, 0.0), "7.00 AA"},
        {7.0, "7.00 AAA"},
        {7.005, "7.00 AAA"},    // 7.00499999999999989...
        {10.005, "10.01 AAA"},  // 10.0050000000000007...
        {12.345, "12.35 AAA"},  // 12.3450000000000006...
        {20.995, "21.00 AAA"},  // 20.9950000000000009...
        {21.0, "21.00 AAA"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContrastRatioText(c.ratio), c.text) << testing::PrintToString(c.ratio);
}

// The grid both front ends show: every pair exactly as ContrastRatio gives
// it, row colour against column colour.
TEST(ContrastGridTest, EveryPairAsContrastRatio)
{
    const std::array<const char*, 6> codes = {"#000000", "#FFFFFF", "#767676",
                                              "#A06866", "#0A0A0A", "#336699"};
    std::array<TColor, 6> colours{};
    for (std::size_t k = 0; k < codes.size(); ++k)
        colours[k] = RgbToColor(HtmlToRgb(codes[k]));
    const RowContrast grid = ContrastGrid(colours);
    EXPECT_EQ(grid.luminances[0], 0.0);
    EXPECT_NEAR(grid.luminances[1], 1.0, 1e-15);
    EXPECT_EQ(grid.ratios[0][1], 21.0);
    EXPECT_EQ(ContrastRatioText(grid.ratios[2][1]), "4.54 AA");
    EXPECT_EQ(ContrastRatioText(grid.ratios[1][3]), "4.50");
    for (std::size_t i = 0; i < codes.size(); ++i) {
        EXPECT_EQ(grid.luminances[i], RelativeLuminance(HtmlToRgb(codes[i]))) << codes[i];
        for (std::size_t j = 0; j < codes.size(); ++j) {
            EXPECT_EQ(grid.ratios[i][j], ContrastRatio(HtmlToRgb(codes[i]), HtmlToRgb(codes[j])))
                << codes[i] << " on " << codes[j];
        }
    }
}

TEST(RelativeLuminanceTest, ChannelWeightsAndEnds)
{
    EXPECT_DOUBLE_EQ(RelativeLuminance({0, 0, 0}), 0.0);
    EXPECT_NEAR(RelativeLuminance({255, 255, 255}), 1.0, 1e-15);
    EXPECT_NEAR(RelativeLuminance({255, 0, 0}), 0.2126, 1e-15);
    EXPECT_NEAR(RelativeLuminance({0, 255, 0}), 0.7152, 1e-15);
    EXPECT_NEAR(RelativeLuminance({0, 0, 255}), 0.0722, 1e-15);
    // 10 / 255 = 0.0392 is at or below the threshold (straight line); 11 / 255
    // = 0.0431 is above it: ((0.0431 + 0.055) / 1.055)^2.4 = 0.0033465.
    EXPECT_NEAR(RelativeLuminance({10, 10, 10}), 10.0 / 255.0 / 12.92, 1e-15);
    EXPECT_NEAR(RelativeLuminance({11, 11, 11}), 0.0033465, 1e-7);
}

// Black wins where (L + 0.05) / 0.05 >= 1.05 / (L + 0.05), that is from
// L = sqrt(0.0525) - 0.05 = 0.17913 up: #757575 (L 0.17789) takes white,
// #767676 (L 0.18116) black.
TEST(BlackTextOnTest, WhicheverStandsOutMore)
{
    const struct {
        TRGBColor background;
        bool black;
    } cases[] = {
        {{0, 0, 0}, false},       {{255, 255, 255}, true}, {{0x75, 0x75, 0x75}, false},
        {{0x76, 0x76, 0x76}, true}, {{255, 0, 0}, true},     {{0, 0, 255}, false},
        {{0, 255, 0}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BlackTextOn(c.background), c.black)
            << c.background.R << ' ' << c.background.G << ' ' << c.background.B;
    }
    EXPECT_FALSE(BlackTextOnLuminance(0.1791));
    EXPECT_TRUE(BlackTextOnLuminance(0.1792));
}

}  // namespace
}  // namespace huevora
