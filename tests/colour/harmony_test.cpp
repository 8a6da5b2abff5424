// The harmony rows against references worked out outside the program: the
// HSL wheel in exact rationals (harmony_hsl_reference.py, and CSS Color 4's
// hslToRgb in integers below), the Oklch wheel, the mixes and the blends by
// colorjs.io (harmony_reference.mjs); then the properties a designer relies
// on over a sample of the cube.
#include <huevora/gamut.h>
#include <huevora/harmony.h>
#include <huevora/notation.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace huevora {
namespace {

TColor FromHex(const std::string& hex)
{
    const unsigned long value = std::stoul(hex, nullptr, 16);
    return ColorOfChannels(int(value >> 16 & 0xFF), int(value >> 8 & 0xFF), int(value & 0xFF));
}

std::string Hex(TColor color)
{
    return CssColor(color, CssNotation::Hex);
}

std::string RowText(const ColourRow& row)
{
    std::string text;
    for (const TColor colour : row.Colours()) {
        if (!text.empty())
            text += ' ';
        text += Hex(colour);
    }
    return text;
}

HarmonyRule RuleOf(const std::string& word)
{
    const auto rule = ParseHarmonyRule(word);
    if (!rule)
        throw std::invalid_argument("no rule " + word);
    return *rule;
}

TEST(HarmonyTest, NamesAndWordsOfEveryRule)
{
    struct Case {
        HarmonyRule rule;
        const char* name;
        const char* word;
        std::size_t size;
    };
    const Case cases[] = {
        {HarmonyRule::Complementary, "Complementary", "complementary", 2},
        {HarmonyRule::Split, "Split complementary", "split", 3},
        {HarmonyRule::Analogous, "Analogous", "analogous", 3},
        {HarmonyRule::Triadic, "Triadic", "triadic", 3},
        {HarmonyRule::Square, "Square", "square", 4},
        {HarmonyRule::Rectangle, "Rectangle", "rectangle", 4},
        {HarmonyRule::Tints, "Tints", "tints", 5},
        {HarmonyRule::Shades, "Shades", "shades", 5},
        {HarmonyRule::Tones, "Tones", "tones", 5},
    };
    ASSERT_EQ(std::size(cases), kHarmonyRules.size());
    for (std::size_t k = 0; k < kHarmonyRules.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.word);
        EXPECT_EQ(kHarmonyRules[k], c.rule);
        EXPECT_EQ(HarmonyName(c.rule), c.name);
        EXPECT_EQ(HarmonyWord(c.rule), c.word);
        EXPECT_EQ(ParseHarmonyRule(c.word), c.rule);
        EXPECT_NE(kHarmonyWords.find(c.word), std::string_view::npos);
        EXPECT_EQ(HarmonyColors(ColorOfChannels(51, 102, 153), c.rule).size(), c.size);
    }
    for (const char* bad : {"", "Triadic", "triad", "split complementary", "tints "})
        EXPECT_EQ(ParseHarmonyRule(bad), std::nullopt) << bad;
}

// Worked by hand: red is H 0, S 100 %, L 50 %; its HSL companions are the
// pure hues, the half-way channel 127.5 rounding to the even 128.
TEST(HarmonyTest, HslRowsOfRedWorkedByHand)
{
    const TColor red = ColorOfChannels(255, 0, 0);
    EXPECT_EQ(RowText(HarmonyColors(red, HarmonyRule::Complementary, HueWheel::Hsl)),
              "#FF0000 #00FFFF");
    EXPECT_EQ(RowText(HarmonyColors(red, HarmonyRule::Split, HueWheel::Hsl)),
              "#FF0000 #00FF80 #0080FF");
    EXPECT_EQ(RowText(HarmonyColors(red, HarmonyRule::Analogous, HueWheel::Hsl)),
              "#FF0000 #FF0080 #FF8000");
    EXPECT_EQ(RowText(HarmonyColors(red, HarmonyRule::Square, HueWheel::Hsl)),
              "#FF0000 #80FF00 #00FFFF #8000FF");
    // #336699: H 210, S 50 %, L 40 %; + 120 is H 330: max 153, min 51, the
    // middle 51 + 102 (1 - |5.5 mod 2 - 1|) = 102.
    EXPECT_EQ(
        RowText(HarmonyColors(ColorOfChannels(51, 102, 153), HarmonyRule::Triadic, HueWheel::Hsl)),
        "#336699 #993366 #669933");
}

TEST(HarmonyTest, HslRowsMatchExactRationals)
{
    std::ifstream in(HUEVORA_COLOUR_TEST_DATA "/harmony_hsl.txt");
    ASSERT_TRUE(in) << "cannot read harmony_hsl.txt";
    int rows = 0, halves = 0, mismatches = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string primary, word;
        fields >> primary >> word;
        if (primary == "halves") {
            halves = std::stoi(word);
            continue;
        }
        std::string want = "#" + primary, code;
        while (fields >> code)
            want += " #" + code;
        const std::string got =
            RowText(HarmonyColors(FromHex(primary), RuleOf(word), HueWheel::Hsl));
        ++rows;
        if (got != want && ++mismatches <= 5)
            ADD_FAILURE() << word << " of #" << primary << ": " << got << ", want " << want;
    }
    EXPECT_GT(rows, 3000);
    // The table holds many channels that are exact halves, where rounding
    // to even decides.
    EXPECT_GT(halves, 1000);
}

// A channel of ours against colorjs.io's unrounded value: the rounded
// value, or either neighbour where the value lies within 0.05 of a rounding
// boundary (the two Oklabs differ in their last digits).
bool ChannelAgrees(int ours, double reference)
{
    const double below = std::floor(reference);
    if (std::fabs(reference - below - 0.5) < 0.05)
        return ours == int(below) || ours == int(below) + 1;
    return ours == int(std::nearbyint(reference));
}

TEST(HarmonyTest, OklchRowsMixesAndBlendsMatchColorjs)
{
    std::ifstream in(HUEVORA_COLOUR_TEST_DATA "/harmony_oklch.txt");
    ASSERT_TRUE(in) << "cannot read harmony_oklch.txt";
    std::map<std::string, int> rows;
    int mismatches = 0, outOfGamut = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string primary, word;
        fields >> primary >> word;
        ColourRow got;
        if (word == "blend") {
            std::string other;
            int steps = 0;
            fields >> other >> steps;
            got = BlendColors(FromHex(primary), FromHex(other), steps);
        } else {
            const HarmonyRule rule = RuleOf(word);
            got = HarmonyColors(FromHex(primary), rule);
            if (TurnsHue(rule)) {
                const Oklch lch = OklchOf(FromHex(primary));
                for (double turn : {30.0, 60.0, 90.0, 120.0, 150.0, 180.0})
                    outOfGamut += !InGamut(SrgbOf(ToOklab({lch.L, lch.C, lch.h + turn})));
            }
        }
        ++rows[word];
        std::size_t k = 1;
        std::vector<double> channels;
        for (double value; fields >> value;)
            channels.push_back(value);
        // A blend's table leaves out its two ends, which are exact.
        const std::size_t compared = word == "blend" ? got.size() - 2 : got.size() - 1;
        ASSERT_EQ(channels.size(), 3 * compared) << line;
        for (; k <= compared; ++k) {
            const TColor colour = got[k];
            const double* want = &channels[3 * (k - 1)];
            if ((!ChannelAgrees(RedOf(colour), want[0]) ||
                 !ChannelAgrees(GreenOf(colour), want[1]) ||
                 !ChannelAgrees(BlueOf(colour), want[2])) &&
                ++mismatches <= 8)
                ADD_FAILURE() << word << " of #" << primary << ", colour " << k + 1 << ": "
                              << Hex(colour) << ", want " << want[0] << " " << want[1] << " "
                              << want[2];
        }
    }
    for (const char* word : {"complementary", "split", "analogous", "triadic", "square",
                             "rectangle", "tints", "shades", "tones", "blend"})
        EXPECT_GT(rows[word], 150) << word;
    // Most of the table's turned hues leave sRGB and are gamut-mapped.
    EXPECT_GT(outOfGamut, 500);
}

TEST(HarmonyTest, AGreyHasNoHueToTurn)
{
    for (const TColor grey : {ColorOfChannels(0, 0, 0), ColorOfChannels(128, 128, 128),
                              ColorOfChannels(255, 255, 255), ColorOfChannels(1, 1, 1)}) {
        for (const HarmonyRule rule : kHarmonyRules) {
            if (!TurnsHue(rule))
                continue;
            for (const HueWheel wheel : {HueWheel::Oklch, HueWheel::Hsl}) {
                const ColourRow row = HarmonyColors(grey, rule, wheel);
                for (const TColor colour : row.Colours())
                    EXPECT_EQ(colour, grey) << Hex(grey) << " " << HarmonyWord(rule);
            }
        }
    }
}

TEST(HarmonyTest, BlendStepsOutsideThreeToSixteenAreRefused)
{
    const TColor a = ColorOfChannels(51, 102, 153), b = ColorOfChannels(255, 255, 0);
    for (const int steps : {-1, 0, 1, 2, 17, 1000})
        EXPECT_THROW(BlendColors(a, b, steps), std::invalid_argument) << steps;
    for (const int steps : {3, 5, 16})
        EXPECT_EQ(BlendColors(a, b, steps).size(), std::size_t(steps));
    // A colour with itself stays itself all the way.
    const ColourRow same = BlendColors(a, a, 7);
    EXPECT_EQ(same.size(), 7u);
    for (const TColor colour : same.Colours())
        EXPECT_EQ(colour, a);
}

// CSS Color 4's hslToRgb in integers: with k = (n + H / 30) mod 12 and
// a = S min(L, 1 - L) = d / 510, 510 f(n) = (max + min) - d clamp(min(k - 3,
// 9 - k), -1, 1); so twice a channel is a whole number.
TColor CssHslTurn(TColor colour, int degrees)
{
    const int r = RedOf(colour), g = GreenOf(colour), b = BlueOf(colour);
    const int max = std::max({r, g, b}), min = std::min({r, g, b}), d = max - min;
    // H / 30 in units of 1 / d.
    int h30;
    if (max == r)
        h30 = 2 * (g - b) + (g < b ? 12 * d : 0);
    else if (max == g)
        h30 = 2 * (b - r) + 4 * d;
    else
        h30 = 2 * (r - g) + 8 * d;
    h30 += degrees / 30 * d;
    const auto twice = [&](int n) {
        const int k = ((n * d + h30) % (12 * d) + 12 * d) % (12 * d);
        const int v = std::clamp(std::min(k - 3 * d, 9 * d - k), -d, d);
        return max + min - v;
    };
    const auto round = [](int twiceValue) {
        return int(std::nearbyint(twiceValue / 2.0));  // the default mode: halves to even
    };
    return ColorOfChannels(round(twice(0)), round(twice(8)), round(twice(4)));
}

TEST(HarmonyPropertyTest, HslWheelIsExactOverTheCube)
{
    const std::map<HarmonyRule, std::vector<int>> turns = {
        {HarmonyRule::Complementary, {180}},   {HarmonyRule::Split, {150, 210}},
        {HarmonyRule::Analogous, {-30, 30}},   {HarmonyRule::Triadic, {120, 240}},
        {HarmonyRule::Square, {90, 180, 270}}, {HarmonyRule::Rectangle, {60, 180, 240}},
    };
    int mismatches = 0;
    for (TColor colour = 0; colour < 0x1000000; colour += 29) {
        if (RedOf(colour) == GreenOf(colour) && GreenOf(colour) == BlueOf(colour))
            continue;
        for (const auto& [rule, degrees] : turns) {
            const ColourRow row = HarmonyColors(colour, rule, HueWheel::Hsl);
            ASSERT_EQ(row.size(), degrees.size() + 1);
            EXPECT_EQ(row[0], colour);
            for (std::size_t k = 0; k < degrees.size(); ++k) {
                const TColor want = CssHslTurn(colour, degrees[k]);
                if (row[k + 1] != want && ++mismatches <= 5)
                    ADD_FAILURE() << HarmonyWord(rule) << " of " << Hex(colour) << ": "
                                  << Hex(row[k + 1]) << ", want " << Hex(want);
            }
        }
    }
}

// How far an 8-bit rounding can move a colour in Oklab: half the largest
// step to a neighbour one unit away in some channel.
double RoundingSlack(TColor colour)
{
    const Oklab here = OklabOf(colour);
    double slack = 0;
    for (int channel = 0; channel < 3; ++channel) {
        for (const int step : {-1, 1}) {
            int c[3] = {RedOf(colour), GreenOf(colour), BlueOf(colour)};
            c[channel] = std::clamp(c[channel] + step, 0, 255);
            const Oklab there = OklabOf(ColorOfChannels(c[0], c[1], c[2]));
            slack = std::max(slack,
                             std::hypot(there.L - here.L, there.a - here.a, there.b - here.b) / 2);
        }
    }
    return slack;
}

// The CSS mapping keeps L and h and lowers C until the clipped colour lies
// within 0.02 of it in Oklab: every result lies that close to the half line
// of the primary's L and the turned hue, up to its 8-bit rounding.
TEST(HarmonyPropertyTest, OklchWheelKeepsLightnessAndTurnedHue)
{
    const std::map<HarmonyRule, std::vector<double>> turns = {
        {HarmonyRule::Complementary, {180}},   {HarmonyRule::Split, {150, 210}},
        {HarmonyRule::Analogous, {-30, 30}},   {HarmonyRule::Triadic, {120, 240}},
        {HarmonyRule::Square, {90, 180, 270}}, {HarmonyRule::Rectangle, {60, 180, 240}},
    };
    int failures = 0, mapped = 0;
    for (TColor colour = 0; colour < 0x1000000; colour += 4099) {
        if (RedOf(colour) == GreenOf(colour) && GreenOf(colour) == BlueOf(colour))
            continue;
        const Oklch primary = OklchOf(colour);
        for (const auto& [rule, degrees] : turns) {
            const ColourRow row = HarmonyColors(colour, rule);
            for (std::size_t k = 0; k < degrees.size(); ++k) {
                const double hue = (primary.h + degrees[k]) * std::numbers::pi / 180;
                const Oklab got = OklabOf(row[k + 1]);
                // Distance from the half line {(L, t cos h, t sin h), t >= 0}.
                const double along = std::max(0.0, got.a * std::cos(hue) + got.b * std::sin(hue));
                const double distance = std::hypot(got.L - primary.L, got.a - along * std::cos(hue),
                                                   got.b - along * std::sin(hue));
                mapped +=
                    !InGamut(SrgbOf(ToOklab({primary.L, primary.C, hue * 180 / std::numbers::pi})));
                if (distance > 0.02 + RoundingSlack(row[k + 1]) + 1e-9 && ++failures <= 5)
                    ADD_FAILURE() << HarmonyWord(rule) << " of " << Hex(colour) << ", colour "
                                  << k + 2 << " " << Hex(row[k + 1]) << " lies " << distance
                                  << " from L " << primary.L << " h "
                                  << hue * 180 / std::numbers::pi;
            }
        }
    }
    EXPECT_GT(mapped, 1000);
}

TEST(HarmonyPropertyTest, MixesStepTowardsWhiteBlackAndGrey)
{
    const TColor white = ColorOfChannels(255, 255, 255), black = 0;
    for (TColor colour = 0; colour < 0x1000000; colour += 4099) {
        const ColourRow tints = HarmonyColors(colour, HarmonyRule::Tints);
        const ColourRow shades = HarmonyColors(colour, HarmonyRule::Shades);
        const ColourRow tones = HarmonyColors(colour, HarmonyRule::Tones);
        const double light = OklabOf(colour).L;
        for (std::size_t k = 1; k < 5; ++k) {
            const double before = OklabOf(tints[k - 1]).L, now = OklabOf(tints[k]).L;
            // Next to white the steps are smaller than an 8-bit step.
            if (light < 0.95)
                EXPECT_GT(now, before) << Hex(colour) << " tint " << k + 1;
            else
                EXPECT_GE(now, before) << Hex(colour) << " tint " << k + 1;
            if (light > 0.15)
                EXPECT_LT(OklabOf(shades[k]).L, OklabOf(shades[k - 1]).L)
                    << Hex(colour) << " shade " << k + 1;
            else
                EXPECT_LE(OklabOf(shades[k]).L, OklabOf(shades[k - 1]).L)
                    << Hex(colour) << " shade " << k + 1;
            // A tone keeps the lightness and loses chroma.
            EXPECT_NEAR(OklabOf(tones[k]).L, light, 0.02 + RoundingSlack(tones[k]))
                << Hex(colour) << " tone " << k + 1;
            EXPECT_LE(OklchOf(tones[k]).C, OklchOf(tones[k - 1]).C + 2 * RoundingSlack(tones[k]))
                << Hex(colour) << " tone " << k + 1;
        }
        // The blends' ends are exactly the two colours.
        const TColor other = (colour * 7919) & 0xFFFFFF;
        for (const TColor end : {white, black, other}) {
            const ColourRow blend = BlendColors(colour, end, 3 + int(colour % 14));
            EXPECT_EQ(blend[0], colour);
            EXPECT_EQ(blend[blend.size() - 1], end);
        }
    }
}

}  // namespace
}  // namespace huevora
