// The matching-colour rule: the five colours that go with a primary, and the
// scheme's row of six.
#pragma once

#include "huevora/model.h"

#include <array>

namespace huevora {

// The five colours that go with a primary whose HSV is `hsv` (as RgbToHsv
// returned it): [0] the shade, [1] and [2] the two companions picked by hue
// band, [3] the contrast grey, [4] the equal grey. These are swatches 2..6
// of the row; swatch 1 is the primary itself.
std::array<TRGBColor, 5> ComputeSwatches(THSVColor hsv);

// The whole swatch row of a primary (channels 0..255, as HtmlToRgb returns
// them) as colour values: [0] the primary, [1..5] RgbToColor of each of
// ComputeSwatches(RgbToHsv(primary)). The same results, without doubles on
// the way: the form for converting many colours.
std::array<TColor, 6> SchemeColors(TRGBColor primary);

// SchemeColors of a primary given as a colour value (RgbToColor of it).
std::array<TColor, 6> SchemeColors(TColor primary);

}  // namespace huevora
