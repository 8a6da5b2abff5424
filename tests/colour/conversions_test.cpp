// RGB <-> HSV, the packed colour value and the small helpers, on the worked
// cases where the rounding rules decide the answer.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "gtest_support.h"
#include "huevora/colour.h"

namespace huevora {
namespace {

using test::PrintTo;

// Both fields are doubles because Round is given fractions and its result is compared as a double;
// out is a whole number in each row.
struct RoundCase {
    const char* name;
    double in;
    double out;
};

class RoundTest : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundTest, HalvesGoToTheEvenNeighbour)
{
    EXPECT_EQ(Round(GetParam().in), GetParam().out);
}

// 359.5 goes up because 360 is even, which is how a hue can come out as 360. The two rows just off
// a half show that only exact halves follow the even rule.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundTest,
    testing::Values(RoundCase{"TwoAndAHalfDown", 2.5, 2}, RoundCase{"ThreeAndAHalfUp", 3.5, 4},
                    RoundCase{"HalfToZero", 0.5, 0}, RoundCase{"HueHalfUpTo360", 359.5, 360},
                    RoundCase{"JustBelowHalf", 57.49999999, 57},
                    RoundCase{"JustAboveHalf", 0.50000001, 1}, RoundCase{"Whole", 255, 255},
                    RoundCase{"NegativeHalf", -2.5, -2}),
    test::RowName{});

struct RgbHsvCase {
    const char* name;
    // Channels can hold fractions, which the half-channel row relies on.
    TRGBColor rgb;
    // Hue in degrees, 0 to 360 with both ends possible, then saturation and value in percent.
    THSVColor hsv;
};

class RgbToHsvTest : public testing::TestWithParam<RgbHsvCase> {};

// The whole triple is compared exactly, so a hue of 360 is not accepted in place of 0, although
// both are red.
TEST_P(RgbToHsvTest, GivesRoundedHsv)
{
    EXPECT_EQ(RgbToHsv(GetParam().rgb), GetParam().hsv);
}

// With the largest channel max and the smallest min, saturation is 100 * (max - min) / max. For
// {40, 17, 17} that is 2300 / 40 = 57.5, which goes to 58; dividing first gives 0.575, stored a
// little low, and would end at 57. Hue for {200, 80, 81} is 60 * (80 - 81) / 120 = -0.5, turned to
// 359.5 and rounded to 360 without folding back to 0. Greys and black, where max equals min, take
// hue 0 and saturation 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RgbToHsvTest,
    testing::Values(RgbHsvCase{"Black", {0, 0, 0}, {0, 0, 0}},
                    RgbHsvCase{"White", {255, 255, 255}, {0, 0, 100}},
                    RgbHsvCase{"GreyHasNoHue", {77, 77, 77}, {0, 0, 30}},
                    RgbHsvCase{"Red", {255, 0, 0}, {0, 100, 100}},
                    RgbHsvCase{"Green", {0, 255, 0}, {120, 100, 100}},
                    RgbHsvCase{"Blue", {0, 0, 255}, {240, 100, 100}},
                    RgbHsvCase{"RedAndGreenTieUsesRedFormula", {255, 255, 0}, {60, 100, 100}},
                    RgbHsvCase{"FaintBlueCastRoundsHueTo360", {255, 0, 1}, {360, 100, 100}},
                    RgbHsvCase{"TwoStepsOfBlueCastStill360", {255, 0, 2}, {360, 100, 100}},
                    RgbHsvCase{"SaturationHalfRoundsToZero", {200, 199, 199}, {0, 0, 78}},
                    RgbHsvCase{"SaturationOneAndAHalfRoundsUp", {200, 197, 197}, {0, 2, 78}},
                    RgbHsvCase{"SaturationTwoAndAHalfRoundsDown", {200, 195, 195}, {0, 2, 78}},
                    RgbHsvCase{"SaturationMultipliedBeforeDividing", {40, 17, 17}, {0, 58, 16}},
                    RgbHsvCase{"HueHalfRoundsToZero", {255, 136, 135}, {0, 47, 100}},
                    RgbHsvCase{"HueTwoAndAHalfRoundsDown", {255, 140, 135}, {2, 47, 100}},
                    RgbHsvCase{"Hue359AndAHalfRoundsTo360", {200, 80, 81}, {360, 60, 78}},
                    RgbHsvCase{"SteelBlue", {51, 102, 153}, {210, 67, 60}},
                    // Not a whole channel: outside the contract, still the double computation.
                    RgbHsvCase{"HalfChannelIsSaturatedBlack", {0.5, 0, 0}, {0, 100, 0}}),
    test::RowName{});

// These rows can't simply be RgbHsvCase reversed, as whole percents lose detail: {51, 102, 153}
// becomes {210, 67, 60}, whose red works back to 153 * 0.33 = 50.49, so 50.
struct HsvRgbCase {
    const char* name;
    THSVColor hsv;
    TRGBColor rgb;
};

class HsvToRgbTest : public testing::TestWithParam<HsvRgbCase> {};

// No tolerance is allowed: a channel one step off fails, so a change in the order or precision of
// the arithmetic can show up here.
TEST_P(HsvToRgbTest, GivesBitExactChannels)
{
    EXPECT_EQ(HsvToRgb(GetParam().hsv), GetParam().rgb);
}

// For {0, 25, 40} the low channels are 102 * 0.75 = 76.5 on paper, which would go to the even 76,
// yet 77 is expected. An ordinary row, {200, 40, 60}, lies a third of the way into sector 3: value
// 153, red 153 * 0.6 = 91.8, green 153 * (1 - 0.4 / 3) = 132.6, giving {92, 133, 153}.
INSTANTIATE_TEST_SUITE_P(
    Cases, HsvToRgbTest,
    testing::Values(
        // Where exact arithmetic, plain doubles and 80-bit intermediates part ways.
        HsvRgbCase{"ExtendedNotExact", {0, 25, 40}, {102, 77, 77}},
        HsvRgbCase{"ExtendedNotDoubleRoundsUp", {10, 20, 60}, {153, 128, 122}},
        HsvRgbCase{"ExtendedNotDoubleRoundsDown", {4, 75, 100}, {255, 76, 64}},
        // Exactly half-way channels that the stored saturation pushes off the
        // half: 0.8 is stored a little high (25.5 becomes 25), 0.7 a little low
        // (76.5 becomes 77); the v channel 127.5 goes to the even 128.
        HsvRgbCase{"HalfWayBelowFromStoredSaturation", {0, 80, 50}, {128, 25, 25}},
        HsvRgbCase{"HalfWayAboveFromStoredSaturation", {0, 70, 100}, {255, 77, 77}},
        HsvRgbCase{"Red", {0, 100, 100}, {255, 0, 0}},
        HsvRgbCase{"Hue360IsRed", {360, 100, 100}, {255, 0, 0}},
        HsvRgbCase{"Green", {120, 100, 100}, {0, 255, 0}},
        HsvRgbCase{"Blue", {240, 100, 100}, {0, 0, 255}},
        HsvRgbCase{"Yellow", {60, 100, 100}, {255, 255, 0}},
        HsvRgbCase{"SectorThree", {200, 40, 60}, {92, 133, 153}},
        HsvRgbCase{"LastSector", {350, 50, 80}, {204, 102, 119}},
        // Greys are V * 2.55 exactly; 10, 30, 50, 70 and 90 are half-way.
        HsvRgbCase{"GreyTenHalfUp", {0, 0, 10}, {26, 26, 26}},
        HsvRgbCase{"GreyThirtyHalfDown", {0, 0, 30}, {76, 76, 76}},
        HsvRgbCase{"GreyFiftyIs128", {0, 0, 50}, {128, 128, 128}},
        HsvRgbCase{"GreyFiftyIgnoresHue", {200, 0, 50}, {128, 128, 128}},
        HsvRgbCase{"GreySeventy", {0, 0, 70}, {178, 178, 178}},
        HsvRgbCase{"GreyNinetyIs230", {90, 0, 90}, {230, 230, 230}},
        HsvRgbCase{"BlackWithHue", {300, 100, 0}, {0, 0, 0}}),
    test::RowName{});

// Three different channel values expose any swap of bytes; white shows that the top byte stays
// zero.
TEST(RgbToColorTest, PacksRedInTheLowestByte)
{
    EXPECT_EQ(RgbToColor({1, 2, 3}), 0x00030201u);
    EXPECT_EQ(RgbToColor({255, 255, 255}), 0x00FFFFFFu);
    EXPECT_EQ(RgbToColor({255, 0, 0}), 0x000000FFu);
}

TEST(Clamp100Test, KeepsPercentInRange)
{
    EXPECT_EQ(Clamp100(-10), 0);
    EXPECT_EQ(Clamp100(0), 0);
    EXPECT_EQ(Clamp100(58), 58);
    EXPECT_EQ(Clamp100(100), 100);
    EXPECT_EQ(Clamp100(130), 100);
}

// The last character alone decides, so the quotes inside the first message don't matter.
TEST(MessageWithFullStopTest, AddsAStopAfterLettersAndDigitsOnly)
{
    EXPECT_EQ(MessageWithFullStop("'$GG' is not a valid integer value"),
              "'$GG' is not a valid integer value.");
    EXPECT_EQ(MessageWithFullStop("Stream write error"), "Stream write error.");
    EXPECT_EQ(MessageWithFullStop("Disk 0"), "Disk 0.");
    EXPECT_EQ(MessageWithFullStop("Already ends."), "Already ends.");
    EXPECT_EQ(MessageWithFullStop("Careful!"), "Careful!");
    EXPECT_EQ(MessageWithFullStop("'ab'"), "'ab'");  // "'" sorts below '.'
    // An empty message has no last character to look at and stays empty.
    EXPECT_EQ(MessageWithFullStop(""), "");
    // The last byte, 0xA9, is negative where char is signed, so a plain signed comparison with '.'
    // would miss it; the accented letter must still get its stop.
    EXPECT_EQ(MessageWithFullStop("caf\xC3\xA9"), "caf\xC3\xA9.");
}

}  // namespace
}  // namespace huevora
