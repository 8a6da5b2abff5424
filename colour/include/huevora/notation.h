// A colour in the notations a style sheet is written in, for the window's
// "Copy primary color as" and huevora-scheme --notation.
#pragma once

#include "huevora/model.h"

#include <string>

namespace huevora {

enum class CssNotation {
    Hex,    // "#336699"
    Rgb,    // "rgb(51, 102, 153)"
    Hsl,    // "hsl(210, 50%, 40%)"
    Oklch,  // "oklch(62.80% 0.2577 29.23)" for #FF0000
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
// Never "-0". Throws std::invalid_argument for a value outside the enum.
std::string CssColor(TColor color, CssNotation notation);

}  // namespace huevora
