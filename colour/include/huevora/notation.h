// A colour in the notations a style sheet is written in, for the window's
// "Copy primary color as" and huevora-scheme --notation.
#pragma once

#include "huevora/model.h"

#include <optional>
#include <string>
#include <string_view>

namespace huevora {

enum class CssNotation {
    Hex,    // "#336699"
    Rgb,    // "rgb(51, 102, 153)"
    Hsl,    // "hsl(210, 50%, 40%)"
    Oklch,  // "oklch(62.80% 0.2577 29.23)" for #FF0000
    // For #336699:
    Hwb,        // "hwb(210 20% 40%)"
    Lab,        // "lab(41.52% -4.57 -33.49)"
    Lch,        // "lch(41.52% 33.80 262.23)"
    Oklab,      // "oklab(49.93% -0.0330 -0.0930)"
    DisplayP3,  // "color(display-p3 0.2499 0.3952 0.5840)"
};

// `color` written in `notation`, numbers in ASCII digits with a decimal
// point whatever the locale:
//   Hex    "#RRGGBB" in upper case, as WriteHtml.
//   Rgb    "rgb(R, G, B)", the channels 0..255.
//   Hsl    "hsl(H, S%, L%)": with max, min and d = max - min of the channels,
//          L = (max + min) / 510, S = d / (255 - |max + min - 255|) (0 for a
//          grey) and H by the usual sector formula in degrees (0 for a grey),
//          each rounded to one decimal from its exact value, halves to even,
//          and a trailing ".0" dropped: #808080 is "hsl(0, 0%, 50.2%)". H is
//          in [0, 360): a hue rounding to 360.0 would be written 0 (none does:
//          the largest is 359.8, from #FF0001).
//   Oklch  "oklch(L% C H)": Oklab by Björn Ottosson's matrices from linear
//          sRGB (transfer threshold 0.04045), L as a percentage with two
//          decimals, C = hypot(a, b) with four, H = atan2(b, a) in degrees in
//          [0, 360) with two; a hue that rounds to 360.00 is written 0.00, and
//          a grey writes C and H as "0" ("oklch(100.00% 0 0)" for white).
//          Computed in double and rounded from it, halves to even. Ties at
//          the printed decimal cannot be decided exactly in doubles: a value
//          within a few ulps of a half-way point could print either way, and
//          differ between CPUs whose glibc picks another variant of pow or
//          atan2. No colour's exact L, C or H comes within 1e-13 of one, a
//          hundred times the doubles' error or more, so every colour prints
//          its exactly rounded value, the same everywhere.
//   Hwb    "hwb(H W% B%)": H as in Hsl, W = 100 min / 255 and
//          B = 100 (1 - max / 255), rounded as Hsl's numbers.
//   Lab    "lab(L% a b)": CIE Lab relative to D50 (LabOf in huevora/lab.h),
//          each with two decimals; a grey writes a and b as "0".
//   Lch    "lch(L% C H)": the same Lab in polar form, L, C and H (in
//          [0, 360), 360.00 written 0.00) with two decimals; a grey writes
//          C and H as "0".
//   Oklab  "oklab(L% a b)": the Oklab of Oklch, L with two decimals, a and b
//          with four; a grey writes a and b as "0".
//   DisplayP3  "color(display-p3 r g b)": linear sRGB to XYZ to linear
//          Display P3, encoded by the sRGB transfer curve, four decimals.
//   These four round from doubles as Oklch does; no colour's exact value
//   comes within 7e-10 of a unit in the last printed place of a half-way
//   point, twenty times the doubles' error or more.
// Never "-0". Throws std::invalid_argument for a value outside the enum.
std::string CssColor(TColor color, CssNotation notation);

// The notation a command line names: "hex", "rgb", "hsl", "hwb", "lab",
// "lch", "oklab", "oklch" or "p3" (exactly, lower case), one for each of the
// window's "Copy primary color as" items and hex; std::nullopt for anything
// else. huevora --pick and huevora-scheme --notation share this table.
std::optional<CssNotation> ParseNotation(std::string_view name);

// The names ParseNotation takes, in the order the complaints list them.
inline constexpr std::string_view kNotationNames =
    "hex, rgb, hsl, hwb, lab, lch, oklab, oklch or p3";

}  // namespace huevora
