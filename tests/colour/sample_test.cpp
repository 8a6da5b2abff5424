// The averaged pick sample against a table worked out independently in
// 50-digit and exact arithmetic (tests/colour/sample_reference.py): chequers
// of two colours as 3 x 3 and 5 x 5 samples, the same cut by a corner or an
// edge of the screen, half-way means, single pixels and random areas.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "huevora/colour.h"

namespace huevora {
namespace {

TColor FromHex(const std::string& code)
{
    const unsigned rgb = std::stoul(code, nullptr, 16);
    return ColorOfChannels(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

TEST(LinearMeanTest, MatchesTheIndependentTable)
{
    std::ifstream in(HUEVORA_COLOUR_TEST_DATA "/linear_means.txt");
    ASSERT_TRUE(in) << "cannot read linear_means.txt";
    int cases = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name, want, code;
        fields >> name >> want;
        std::vector<TColor> pixels;
        while (fields >> code)
            pixels.push_back(FromHex(code));
        ASSERT_FALSE(pixels.empty()) << name;
        ++cases;
        const std::optional<TColor> got = MeanInLinearLight(pixels);
        ASSERT_TRUE(got) << name;
        EXPECT_EQ(CssColor(*got, CssNotation::Hex), CssColor(FromHex(want), CssNotation::Hex))
            << name;
    }
    EXPECT_GE(cases, 70);
}

TEST(LinearMeanTest, HalvesGoToTheEvenValue)
{
    // 3 and 10 on the straight part of the curve: exactly 6.5, kept at 6;
    // 5 and 10: 7.5, up to 8.
    const std::vector<TColor> down{0x030303, 0x0A0A0A};
    const std::vector<TColor> up{0x050505, 0x0A0A0A};
    EXPECT_EQ(MeanInLinearLight(down), ColorOfChannels(6, 6, 6));
    EXPECT_EQ(MeanInLinearLight(up), ColorOfChannels(8, 8, 8));
}

TEST(LinearMeanTest, BrighterThanTheMeanOfTheStoredValues)
{
    // Black and white in linear light: half the light, #BCBCBC, not #808080.
    const std::vector<TColor> pixels{0x000000, 0xFFFFFF};
    EXPECT_EQ(MeanInLinearLight(pixels), ColorOfChannels(0xBC, 0xBC, 0xBC));
}

TEST(LinearMeanTest, NoPixelsNoMean)
{
    EXPECT_EQ(MeanInLinearLight({}), std::nullopt);
}

}  // namespace
}  // namespace huevora
