// The harmony rows. The HSL wheel works in integers: a colour's exact HSL,
// turned by a multiple of 30 degrees, lands back on channels that are whole
// or halves, so nothing is lost on the way and every result is exact. The
// Oklch wheel and the mixes go through the library's one Oklab and its one
// gamut mapping.
#include "huevora/harmony.h"

#include "huevora/gamut.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace huevora {

namespace {

struct RuleInfo {
    HarmonyRule rule;
    std::string_view name;
    std::string_view word;
};

constexpr RuleInfo kRuleInfo[] = {
    {HarmonyRule::Complementary, "Complementary", "complementary"},
    {HarmonyRule::Split, "Split complementary", "split"},
    {HarmonyRule::Analogous, "Analogous", "analogous"},
    {HarmonyRule::Triadic, "Triadic", "triadic"},
    {HarmonyRule::Square, "Square", "square"},
    {HarmonyRule::Rectangle, "Rectangle", "rectangle"},
    {HarmonyRule::Tints, "Tints", "tints"},
    {HarmonyRule::Shades, "Shades", "shades"},
    {HarmonyRule::Tones, "Tones", "tones"},
};

const RuleInfo& InfoOf(HarmonyRule rule)
{
    for (const RuleInfo& info : kRuleInfo)
        if (info.rule == rule)
            return info;
    throw std::invalid_argument("not a harmony rule");
}

// The hue offsets of a hue rule, in steps of 30 degrees.
std::span<const int> TurnsOf(HarmonyRule rule)
{
    static constexpr int kComplementary[] = {6};
    static constexpr int kSplit[] = {5, 7};
    static constexpr int kAnalogous[] = {-1, 1};
    static constexpr int kTriadic[] = {4, 8};
    static constexpr int kSquare[] = {3, 6, 9};
    static constexpr int kRectangle[] = {2, 6, 8};
    switch (rule) {
    case HarmonyRule::Complementary: return kComplementary;
    case HarmonyRule::Split: return kSplit;
    case HarmonyRule::Analogous: return kAnalogous;
    case HarmonyRule::Triadic: return kTriadic;
    case HarmonyRule::Square: return kSquare;
    case HarmonyRule::Rectangle: return kRectangle;
    default: return {};
    }
}

// Twice a channel to the channel, halves to even.
int HalveToEven(int twice)
{
    const int whole = twice / 2;
    return twice % 2 == 0 || whole % 2 == 0 ? whole : whole + 1;
}

// The colour of `primary` with its HSL hue turned by `turns` x 30 degrees,
// saturation and lightness kept. With d = max - min of the channels, HSL's
// chroma is d / 255 and its m is min / 255, so the largest channel stays
// min + d and the smallest min; the middle one is min + d (1 - |H' mod 2 - 1|)
// for the turned H' = H / 60. In units of 1 / (2d) the hue H' is a whole
// number, and so twice the middle channel is one too.
TColor TurnHsl(TColor primary, int turns)
{
    const int r = RedOf(primary);
    const int g = GreenOf(primary);
    const int b = BlueOf(primary);
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    const int d = max - min;
    if (d == 0)
        return primary;
    // H' in units of 1 / d, in [0, 6d).
    int hue;
    if (max == r)
        hue = ((g - b) % (6 * d) + 6 * d) % (6 * d);
    else if (max == g)
        hue = b - r + 2 * d;
    else
        hue = r - g + 4 * d;
    // Now in units of 1 / (2d), turned, in [0, 12d).
    const int full = 12 * d;
    const int turned = ((2 * hue + turns * d) % full + full) % full;
    const int sector = turned / (2 * d);
    const int withinTwo = turned % (4 * d);
    const int middle = HalveToEven(2 * min + 2 * d - std::abs(withinTwo - 2 * d));
    const int top = min + d;
    switch (sector) {
    case 0: return ColorOfChannels(top, middle, min);
    case 1: return ColorOfChannels(middle, top, min);
    case 2: return ColorOfChannels(min, top, middle);
    case 3: return ColorOfChannels(min, middle, top);
    case 4: return ColorOfChannels(middle, min, top);
    default: return ColorOfChannels(top, min, middle);
    }
}

TColor TurnOklch(const Oklch& primary, int turns)
{
    double hue = std::fmod(primary.h + 30.0 * turns, 360.0);
    if (hue < 0)
        hue += 360.0;
    return MapToScreen(Oklch{primary.L, primary.C, hue});
}

// from + (to - from) t, the interpolation CSS's color-mix() and colorjs.io
// use, so a mix lands where theirs does.
Oklab Mix(const Oklab& from, const Oklab& to, double t)
{
    return {from.L + (to.L - from.L) * t, from.a + (to.a - from.a) * t,
            from.b + (to.b - from.b) * t};
}

}  // namespace

std::string_view HarmonyName(HarmonyRule rule)
{
    return InfoOf(rule).name;
}

std::string_view HarmonyWord(HarmonyRule rule)
{
    return InfoOf(rule).word;
}

std::optional<HarmonyRule> ParseHarmonyRule(std::string_view word)
{
    for (const RuleInfo& info : kRuleInfo)
        if (info.word == word)
            return info.rule;
    return std::nullopt;
}

ColourRow HarmonyColors(TColor primary, HarmonyRule rule, HueWheel wheel)
{
    ColourRow row;
    row.push_back(primary);
    if (TurnsHue(rule)) {
        const std::span<const int> turns = TurnsOf(rule);
        const bool grey = RedOf(primary) == GreenOf(primary) && GreenOf(primary) == BlueOf(primary);
        if (grey) {
            for (std::size_t k = 0; k < turns.size(); ++k)
                row.push_back(primary);
        } else if (wheel == HueWheel::Hsl) {
            for (const int turn : turns)
                row.push_back(TurnHsl(primary, turn));
        } else {
            const Oklch lch = OklchOf(primary);
            for (const int turn : turns)
                row.push_back(TurnOklch(lch, turn));
        }
        return row;
    }
    const Oklab from = OklabOf(primary);
    Oklab to;
    switch (rule) {
    case HarmonyRule::Tints: to = OklabOf(ColorOfChannels(255, 255, 255)); break;
    case HarmonyRule::Shades: to = OklabOf(ColorOfChannels(0, 0, 0)); break;
    default: to = Oklab{from.L, 0.0, 0.0}; break;
    }
    for (int k = 1; k <= 4; ++k)
        row.push_back(MapToScreen(Mix(from, to, k / 5.0)));
    return row;
}

ColourRow BlendColors(TColor primary, TColor other, int steps)
{
    if (steps < kFewestBlendSteps || steps > kMostBlendSteps)
        throw std::invalid_argument("a blend has 3 to 16 steps");
    const Oklab from = OklabOf(primary);
    const Oklab to = OklabOf(other);
    ColourRow row;
    row.push_back(primary);
    for (int k = 1; k < steps - 1; ++k)
        row.push_back(MapToScreen(Mix(from, to, double(k) / (steps - 1))));
    row.push_back(other);
    return row;
}

}  // namespace huevora
