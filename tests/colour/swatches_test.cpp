// The matching-colour rule end to end: a primary's code in, the six codes of
// the swatch row out, across every hue band and its edges.
#include <gtest/gtest.h>

#include "KnownRows.h"
#include "gtest_support.h"

#include <ostream>
#include <string>

#include "huevora/colour.h"

namespace huevora {
namespace {

using huevora::test::PrintTo;

std::string Row(const char* primary)
{
    const TRGBColor rgb = HtmlToRgb(primary);
    std::string row = RgbToHtml(rgb);
    for (const TRGBColor& c : ComputeSwatches(RgbToHsv(rgb))) {
        row += ' ';
        row += RgbToHtml(c);
    }
    return row;
}

// Rows print as their names in test listings.
class SwatchRowTest : public testing::TestWithParam<test::KnownRow> {};

TEST_P(SwatchRowTest, GivesTheSixCodes)
{
    EXPECT_EQ(Row(GetParam().Primary()), test::SpacedCodes(GetParam()));
}

// The same row from the colour values of SchemeColors.
TEST_P(SwatchRowTest, SchemeColorsGiveTheSixCodes)
{
    const auto colors = SchemeColors(HtmlToRgb(GetParam().Primary()));
    std::string row;
    for (const TColor color : colors) {
        char code[7];
        WriteHtml(color, code);
        if (!row.empty())
            row += ' ';
        row.append(code, sizeof code);
    }
    EXPECT_EQ(row, test::SpacedCodes(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Primaries, SwatchRowTest, testing::ValuesIn(test::kKnownRows),
                         huevora::test::RowName{});

TEST(ShadeTest, ValueSeventyLightensAndSeventyOneDarkens)
{
    // V = 70 gives 100, V = 71 gives 41: the shade swatch of a grey shows it.
    EXPECT_EQ(ComputeSwatches({0, 0, 70})[0], (TRGBColor{255, 255, 255}));
    EXPECT_EQ(ComputeSwatches({0, 0, 71})[0], (TRGBColor{105, 105, 105}));
}

TEST(Adjust76Test, OnlyShadeAndDarkerCompanionAreNudged)
{
    // Black: the shade (V 30 -> 76) and companion B are nudged to 77; the
    // contrast grey of a V = 70 primary (V 30 -> 76) is not.
    const auto black = ComputeSwatches({0, 0, 0});
    EXPECT_EQ(black[0].R, 77);
    EXPECT_EQ(black[2].R, 77);
    const auto grey70 = ComputeSwatches({0, 0, 70});
    EXPECT_EQ(grey70[3], (TRGBColor{76, 76, 76}));
    EXPECT_EQ(grey70[4], (TRGBColor{178, 178, 178}));
}

}  // namespace
}  // namespace huevora
