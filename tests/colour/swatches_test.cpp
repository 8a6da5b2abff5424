// The matching-colour rule end to end: a primary's code in, the six codes of
// the swatch row out, across every hue band and its edges.
#include <gtest/gtest.h>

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

struct RowCase {
    const char* name;
    const char* primary;
    const char* row;
};

// Rows print as their names in test listings.
class SwatchRowTest : public testing::TestWithParam<RowCase> {};

TEST_P(SwatchRowTest, GivesTheSixCodes)
{
    EXPECT_EQ(Row(GetParam().primary), GetParam().row);
}

// The same row from the colour values of SchemeColors.
TEST_P(SwatchRowTest, SchemeColorsGiveTheSixCodes)
{
    const auto colors = SchemeColors(HtmlToRgb(GetParam().primary));
    std::string row;
    for (const TColor color : colors) {
        char code[7];
        WriteHtml(color, code);
        if (!row.empty())
            row += ' ';
        row.append(code, sizeof code);
    }
    EXPECT_EQ(row, GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(
    Primaries, SwatchRowTest,
    testing::Values(
        RowCase{"BlackShadesAdjustedFrom76", "#000000",
                "#000000 #4D4D4D #000000 #4D4D4D #FFFFFF #000000"},
        RowCase{"WhiteShadesAdjustedFrom178", "#FFFFFF",
                "#FFFFFF #B3B3B3 #FFFFFF #B3B3B3 #000000 #FFFFFF"},
        RowCase{"PureRed", "#FF0000", "#FF0000 #B30000 #FF5500 #B33B00 #000000 #FFFFFF"},
        RowCase{"PureGreen", "#00FF00", "#00FF00 #00B300 #AAFF00 #77B300 #000000 #FFFFFF"},
        RowCase{"Hue360TakesTheLastBand", "#FF0001",
                "#FF0001 #B30000 #FF9966 #B36B47 #000000 #FFFFFF"},
        RowCase{"SteelBlueAdjustsOneChannel", "#336699",
                "#336699 #4D99E6 #998832 #E6B34D #666666 #999999"},
        RowCase{"GreyFiftyIs128", "#808080", "#808080 #CCCCCC #808080 #CCCCCC #808080 #808080"},
        RowCase{"HalfSaturationRoundsToGrey", "#C8C7C7",
                "#C8C7C7 #7A7A7A #C7C7C7 #7A7A7A #383838 #C7C7C7"},
        RowCase{"ShadeOfTwentyIsGreyFifty", "#333333",
                "#333333 #808080 #333333 #808080 #CCCCCC #333333"},
        RowCase{"Hue29", "#FF7B00", "#FF7B00 #B35600 #FFD000 #B39200 #000000 #FFFFFF"},
        RowCase{"Hue30StartsSecondBand", "#FF8000",
                "#FF8000 #B35900 #3DCCCC #B3FFFF #000000 #FFFFFF"},
        RowCase{"Hue179", "#33CCC9", "#33CCC9 #20807E #33CC63 #20803E #333333 #CCCCCC"},
        RowCase{"Hue180StartsFourthBand", "#33CCCB",
                "#33CCCB #208080 #CC6633 #803020 #333333 #CCCCCC"},
        RowCase{"Hue219", "#0059FF", "#0059FF #003EB3 #FFFB00 #B39200 #000000 #FFFFFF"},
        RowCase{"Hue220StartsFifthBand", "#0055FF",
                "#0055FF #003CB3 #99BBFF #6B83B3 #000000 #FFFFFF"},
        RowCase{"Hue299", "#FB00FF", "#FB00FF #B000B3 #FD99FF #B16BB3 #000000 #FFFFFF"},
        RowCase{"Hue300StartsLastBand", "#CC33CC",
                "#CC33CC #802080 #CC85B4 #805371 #333333 #CCCCCC"},
        RowCase{"ClampedCompanionsAreGrey", "#C8B4A0",
                "#C8B4A0 #7A6E62 #949494 #FAFAFA #383838 #C7C7C7"},
        RowCase{"Hue359AndAHalf", "#C85051", "#C85051 #7A3131 #C7AC9F #7A6A62 #383838 #C7C7C7"}),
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
