// The colours that go with a primary, every way designers build them:
// harmonies turned on a colour wheel, tints, shades and tones mixed with
// white, black or grey, and blends with any other colour. The window's
// harmonies and huevora-scheme --harmony and --blend both take their rows
// from here.
//
// Every row starts with the primary itself; its colours are numbered from 1,
// the primary being 1 ("Triadic 2" is the hue + 120 degrees colour).
#pragma once

#include "huevora/model.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace huevora {

enum class HarmonyRule {
    Complementary,  // hue + 180
    Split,          // "Split complementary": + 150, + 210
    Analogous,      // - 30, + 30
    Triadic,        // + 120, + 240
    Square,         // + 90, + 180, + 270
    Rectangle,      // + 60, + 180, + 240
    Tints,          // mixed with 20, 40, 60 and 80 % white
    Shades,         // mixed with 20, 40, 60 and 80 % black
    Tones,          // mixed with 20, 40, 60 and 80 % of the grey of its own
                    // Oklab lightness
};

// Every rule, in the order the window shows them.
inline constexpr std::array<HarmonyRule, 9> kHarmonyRules = {
    HarmonyRule::Complementary, HarmonyRule::Split,  HarmonyRule::Analogous,
    HarmonyRule::Triadic,       HarmonyRule::Square, HarmonyRule::Rectangle,
    HarmonyRule::Tints,         HarmonyRule::Shades, HarmonyRule::Tones,
};

// The wheel a hue rule turns on. Oklch: lightness and chroma held, the hue
// turned (the Oklch the oklch() notation prints), and a result outside sRGB
// brought in by CSS Color 4's gamut mapping. Hsl: saturation and lightness
// held, the hue turned on the colour's exact HSL, converted back exactly;
// such a result is always in sRGB. The two wheels give other colours for
// the same rule: a complement in Oklch is not the one in HSL.
enum class HueWheel { Oklch, Hsl };

// True for the six rules that turn the hue, false for the three mixes.
constexpr bool TurnsHue(HarmonyRule rule)
{
    return rule != HarmonyRule::Tints && rule != HarmonyRule::Shades && rule != HarmonyRule::Tones;
}

// The row's name as the window and the palettes show it: "Complementary",
// "Split complementary", "Analogous", "Triadic", "Square", "Rectangle",
// "Tints", "Shades", "Tones".
std::string_view HarmonyName(HarmonyRule rule);

// The word huevora-scheme --harmony takes and its css properties carry:
// "complementary", "split", "analogous", "triadic", "square", "rectangle",
// "tints", "shades", "tones".
std::string_view HarmonyWord(HarmonyRule rule);

// The rule HarmonyWord names (exactly, lower case), or std::nullopt.
std::optional<HarmonyRule> ParseHarmonyRule(std::string_view word);

// The words ParseHarmonyRule takes, as the complaints list them.
inline constexpr std::string_view kHarmonyWords =
    "complementary, split, analogous, triadic, square, rectangle, tints, shades or tones";

// The blend row's name and word, beside the rules' ("Blend 3",
// --huevora-blend-3).
inline constexpr std::string_view kBlendName = "Blend";
inline constexpr std::string_view kBlendWord = "blend";

// A blend has 3 to 16 colours, the two it joins included; 5 unless chosen.
inline constexpr int kFewestBlendSteps = 3;
inline constexpr int kMostBlendSteps = 16;
inline constexpr int kDefaultBlendSteps = 5;

// A row of colours, the primary first: two to sixteen of them, no
// allocation (the window works out every row at each of the pick's ticks).
class ColourRow {
public:
    std::span<const TColor> Colours() const { return {colours_.data(), size_}; }
    // The colours to change in place (a front end showing them as a
    // colour-blind eye sees them).
    std::span<TColor> Editable() { return {colours_.data(), size_}; }
    std::size_t size() const { return size_; }
    TColor operator[](std::size_t k) const { return colours_[k]; }
    void push_back(TColor colour) { colours_[size_++] = colour; }
    friend bool operator==(const ColourRow& a, const ColourRow& b)
    {
        return std::ranges::equal(a.Colours(), b.Colours());
    }

private:
    std::array<TColor, kMostBlendSteps> colours_{};
    std::size_t size_ = 0;
};

// The row of `rule` for `primary`: the primary, then the rule's colours in
// the order listed above. `wheel` chooses the wheel of a hue rule and is
// not looked at by the mixes. A grey (red = green = blue) has no hue: each
// of its hue colours is the grey itself.
// Mixes are linear interpolation in Oklab from the primary's Oklab
// (OklabOf), brought to the screen as MapToScreen does. The Oklch wheel
// keeps OklchOf(primary)'s L and C, turns h, and maps as MapToScreen does.
// The HSL wheel is exact: the result's channels are rounded from their
// exact values, halves to even.
ColourRow HarmonyColors(TColor primary, HarmonyRule rule, HueWheel wheel = HueWheel::Oklch);

// `primary` and `other` joined in `steps` colours (kFewestBlendSteps to
// kMostBlendSteps) by linear interpolation in Oklab, evenly spaced: the
// first is exactly `primary`, the last exactly `other`. Throws
// std::invalid_argument for steps outside that range.
ColourRow BlendColors(TColor primary, TColor other, int steps = kDefaultBlendSteps);

}  // namespace huevora
