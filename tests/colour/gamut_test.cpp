// Oklab, Oklch and CSS Color 4's gamut mapping. The mapped colours are held
// to colorjs.io's toGamut({method: "css"}) over a table it worked out
// (tests/colour/gamut_reference.mjs); the conversions are held to their
// inverses and to hand-worked points.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "huevora/colour.h"
#include "reference_match.h"

namespace huevora {
namespace {

TEST(GamutMapCssTest, MatchesColorjsOverTheReferenceTable)
{
    std::ifstream in(HUEVORA_COLOUR_TEST_DATA "/gamut_css.txt");
    ASSERT_TRUE(in) << "cannot read gamut_css.txt";
    int cases = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Oklch point;
        double want[3];
        ASSERT_TRUE(fields >> point.L >> point.C >> point.h >> want[0] >> want[1] >> want[2])
            << line;
        ++cases;
        const RgbUnit got = GamutMapCss(point);
        // The mapped colour lies in sRGB and within 1e-5 of colorjs's, whose
        // Oklab matrices differ from the published ones in the eighth
        // decimal (the two agree to 4e-7 over this table).
        for (const double channel : {got.r, got.g, got.b}) {
            EXPECT_GE(channel, 0) << line;
            EXPECT_LE(channel, 1) << line;
        }
        EXPECT_NEAR(got.r, want[0], 1e-5) << line;
        EXPECT_NEAR(got.g, want[1], 1e-5) << line;
        EXPECT_NEAR(got.b, want[2], 1e-5) << line;
        EXPECT_EQ(test::MismatchWithReference(MapToScreen(point), want), "") << line;
        EXPECT_EQ(MapToScreen(ToOklab(point)), MapToScreen(point)) << line;
    }
    EXPECT_GT(cases, 300);
}

// Whatever the input, the search ends, in sRGB.
TEST(GamutMapCssTest, EndsInSrgbForValuesBeyondAnyColour)
{
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        Oklch point;
        TColor want;
    };
    const Case cases[] = {
        {{kNan, kNan, kNan}, 0x000000},  // all taken as 0: black
        {{kInf, 0.1, 30}, 0xFFFFFF},     // beyond white
        {{-kInf, 0.1, 30}, 0x000000},    // beyond black
        {{0.5, 0, kInf}, 0x636363},      // a grey has no hue to lose
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapToScreen(c.point), c.want)
            << c.point.L << " " << c.point.C << " " << c.point.h;
    for (const double chroma : {kInf, DBL_MAX, 1e200}) {
        const RgbUnit got = GamutMapCss({0.6, chroma, 250});
        EXPECT_TRUE(got.r >= 0 && got.r <= 1 && got.g >= 0 && got.g <= 1 && got.b >= 0 &&
                    got.b <= 1)
            << chroma;
        // However far out, a blue stays blue.
        EXPECT_GT(got.b, got.r) << chroma;
    }
}

// Each conversion undoes its inverse: every colour's Oklab and CIE Lab go
// back to its own channels.
TEST(GamutConversionTest, SrgbOfUndoesOklabOfAndLabOf)
{
    double worstOklab = 0, worstLab = 0;
    for (TColor color = 0; color < (1u << 24); color += 977) {
        const double want[3] = {RedOf(color) / 255.0, GreenOf(color) / 255.0,
                                BlueOf(color) / 255.0};
        const RgbUnit fromOklab = SrgbOf(OklabOf(color));
        const RgbUnit fromLab = SrgbOfLab(LabOf(color));
        const double gotOklab[3] = {fromOklab.r, fromOklab.g, fromOklab.b};
        const double gotLab[3] = {fromLab.r, fromLab.g, fromLab.b};
        for (int k = 0; k < 3; ++k) {
            worstOklab = std::fmax(worstOklab, std::fabs(gotOklab[k] - want[k]));
            worstLab = std::fmax(worstLab, std::fabs(gotLab[k] - want[k]));
        }
        EXPECT_EQ(ToColor8(fromOklab), color);
        EXPECT_EQ(ToColor8(fromLab), color);
    }
    EXPECT_LT(worstOklab, 1e-12);
    EXPECT_LT(worstLab, 1e-12);
}

TEST(GamutConversionTest, OklchOfGivesPolarFormWithHueInRange)
{
    // Red by Björn Ottosson's matrices, worked out in 40-digit arithmetic
    // (mpmath): L 0.627955361, C 0.257683308, h 29.2338852 degrees.
    const Oklch red = OklchOf(0x0000FF);
    EXPECT_NEAR(red.L, 0.62795536, 1e-8);
    EXPECT_NEAR(red.C, 0.25768330, 1e-8);
    EXPECT_NEAR(red.h, 29.233885, 1e-6);
    // A grey has neither chroma nor hue, whatever its a and b.
    for (const TColor grey : {0x000000u, 0x808080u, 0xFFFFFFu}) {
        const Oklch lch = OklchOf(grey);
        EXPECT_EQ(lch.C, 0);
        EXPECT_EQ(lch.h, 0);
    }
    // Hues below the a axis come out in [0, 360), not negative.
    EXPECT_NEAR(ToOklch({0.5, 0.1, -0.1}).h, 315, 1e-12);
    EXPECT_EQ(ToOklch({0.5, 0.1, -1e-300}).h, 0);
    EXPECT_EQ(ToOklch({0.5, 0, 0}).h, 0);
    const Oklab back = ToOklab({0.5, 0.2, 90});
    EXPECT_NEAR(back.a, 0, 1e-15);
    EXPECT_NEAR(back.b, 0.2, 1e-15);
}

TEST(GamutConversionTest, InGamutAllowsColorjsMarginOnly)
{
    EXPECT_TRUE(InGamut({0, 0.5, 1}));
    EXPECT_TRUE(InGamut({-0.00007, 0.5, 1.00007}));
    EXPECT_FALSE(InGamut({-0.0001, 0.5, 1}));
    EXPECT_FALSE(InGamut({0, 1.0001, 1}));
    EXPECT_FALSE(InGamut({0, 0.5, std::numeric_limits<double>::quiet_NaN()}));
}

TEST(GamutConversionTest, ToColor8ClampsAndRoundsHalvesToEven)
{
    // 255 * 0.5 is exactly 127.5: even is 128. 255 * (1.5 / 255) and
    // 255 * (2.5 / 255) come to exactly 1.5 and 2.5 in doubles.
    ASSERT_EQ(255 * (1.5 / 255), 1.5);
    ASSERT_EQ(255 * (2.5 / 255), 2.5);
    EXPECT_EQ(ToColor8({0.5, 1.5 / 255, 2.5 / 255}), ColorOfChannels(128, 2, 2));
    EXPECT_EQ(ToColor8({-0.3, 1.7, std::numeric_limits<double>::quiet_NaN()}),
              ColorOfChannels(0, 255, 0));
    EXPECT_EQ(ToColor8({0.2, 0.4, 0.6}), ColorOfChannels(51, 102, 153));
}

}  // namespace
}  // namespace huevora
