// Contrast between two colours, as the Web Content Accessibility Guidelines
// (WCAG 2) define it for text, and how a ratio is shown.
#pragma once

#include "huevora/model.h"

#include <array>
#include <string>
#include <string_view>

namespace huevora {

// Relative luminance of a colour with whole channels 0..255: 0 for black,
// 1 for white. Each channel c = value / 255 goes through the sRGB transfer
// curve (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055)^2.4), then
// L = 0.2126 R + 0.7152 G + 0.0722 B. (WCAG 2.1 writes the threshold as
// 0.04045; no channel value lies between the two, so both give the same.)
double RelativeLuminance(TRGBColor rgb);

// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter luminance: 1 for two equal
// colours up to 21 for black and white, the same whichever colour comes
// first. Unrounded: judge thresholds (4.5, 7) on this value, not on a
// rounded display of it, or 4.499 would pass as 4.50.
double ContrastRatio(TRGBColor a, TRGBColor b);

// The same ratio from two relative luminances (0..1), for a caller that
// compares each of several colours with the others and so works each
// luminance out once: ContrastRatio(a, b) is exactly
// ContrastRatioOfLuminances(RelativeLuminance(a), RelativeLuminance(b)).
double ContrastRatioOfLuminances(double la, double lb);

// Whether text on a colour of relative luminance `luminance` is black rather
// than white: whichever of the two stands out more against it, black on a
// tie. Every black-or-white text of the program and the tool (a code on its
// own colour, the loupe's outline) follows this one rule.
bool BlackTextOnLuminance(double luminance);
bool BlackTextOn(TRGBColor background);

// The contrast of every pair of a row of six colours (the swatch row).
struct RowContrast {
    // RelativeLuminance of each colour, in row order.
    std::array<double, 6> luminances;
    // ratios[i][j], colour i against colour j: exactly
    // ContrastRatioOfLuminances(luminances[i], luminances[j]), and so
    // exactly ContrastRatio of the two colours' records.
    std::array<std::array<double, 6>, 6> ratios;
};

// The grid behind huevora-scheme --contrast and the contrast window, so the
// two cannot differ: each luminance worked out once, not twice for each of
// the 36 pairs.
RowContrast ContrastGrid(const std::array<TColor, 6>& colours);

// Ratios at and above these pass WCAG 2 level AA and AAA for normal text.
inline constexpr double kContrastAA = 4.5;
inline constexpr double kContrastAAA = 7.0;

// The level a pair with this unrounded ratio reaches: "AAA", "AA", or ""
// when it fails AA. Shown after the ratio wherever one is shown, so that the
// window's contrast view and huevora-scheme --contrast judge alike.
std::string_view ContrastMark(double ratio);

// A ratio as huevora-scheme --contrast and the contrast window show it: two
// decimals rounded from the exact value, then a blank and ContrastMark(ratio)
// where there is one: "4.54 AA", "21.00 AAA", "3.21".
std::string ContrastRatioText(double ratio);

// The ratio alone, without the mark: "4.54", "21.00".
std::string ContrastRatioDigits(double ratio);

}  // namespace huevora
