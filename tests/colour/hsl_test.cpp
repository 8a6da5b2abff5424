// hsl() triples to colours against exact fractions (tests/colour/
// hsl_reference.py wrote the table): corners, sector edges, half-way
// channels and a spread of the whole range.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "huevora/colour.h"
#include "huevora/hsl.h"
#include "huevora/notation.h"

namespace huevora {
namespace {

TColor FromHex(const std::string& code)
{
    const unsigned rgb = std::stoul(code, nullptr, 16);
    return ColorOfChannels(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

TEST(HslTest, ColoursMatchExactFractions)
{
    std::ifstream in(HUEVORA_COLOUR_TEST_DATA "/hsl_to_rgb.txt");
    ASSERT_TRUE(in) << "cannot read hsl_to_rgb.txt";
    int cases = 0, halves = 0, mismatches = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "halves") {
            fields >> halves;
            continue;
        }
        HslTenths hsl;
        hsl.h = std::stoul(first);
        std::string code;
        fields >> hsl.s >> hsl.l >> code;
        ++cases;
        const TColor got = ColorOfHslTenths(hsl);
        if (got != FromHex(code) && ++mismatches <= 5)
            ADD_FAILURE() << "hsl " << hsl.h << " " << hsl.s << " " << hsl.l << ": "
                          << CssColor(got, CssNotation::Hex) << " want #" << code;
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(cases, 1000);
    // Half-way channels are in the table, so the even rounding is tried.
    EXPECT_GT(halves, 20);
}

// Out-of-range numbers: the hue wraps, saturation and lightness clamp.
TEST(HslTest, OutOfRangeIsClampedAndTheHueWraps)
{
    EXPECT_EQ(ColorOfHslTenths({3600 + 1200, 1000, 500}), ColorOfChannels(0, 255, 0));
    EXPECT_EQ(ColorOfHslTenths({0, 5000, 500}), ColorOfChannels(255, 0, 0));
    EXPECT_EQ(ColorOfHslTenths({0, 0, 4000}), ColorOfChannels(255, 255, 255));
}

}  // namespace
}  // namespace huevora
