// Contrast between two colours against published reference pairs and values
// worked by hand from the definition.
#include <gtest/gtest.h>

#include "gtest_support.h"

#include <cstdio>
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
    const char* shown;  // with two decimals, as the tool prints it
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
    char shown[16];
    std::snprintf(shown, sizeof shown, "%.2f", ratio);
    EXPECT_STREQ(shown, c.shown);
    EXPECT_EQ(ratio >= kContrastAA, c.passesAA);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, ContrastRatioTest,
    testing::Values(
        // (1 + 0.05) / (0 + 0.05)
        RatioCase{"BlackOnWhite", "#000000", "#FFFFFF", 21.0, "21.00", true},
        // The two greys either side of AA on white.
        RatioCase{"Grey767676OnWhite", "#767676", "#FFFFFF", 4.5422, "4.54", true},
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

}  // namespace
}  // namespace huevora
