// The reference formulations of the two conversions: the 80-bit emulation of
// HsvToRgb and the double-precision RgbToHsv. The shipped conversions decide
// almost every result in integers and come here only where the integers
// cannot decide; the tests compare the two over the whole domain.
#pragma once

#include "huevora/colour.h"

namespace huevora::detail {

// HsvToRgb with every chromatic step in emulated extended precision.
TRGBColor HsvToRgbExtended(THSVColor hsv);

// RgbToHsv in double precision, for any finite channels.
THSVColor RgbToHsvDouble(TRGBColor rgb);

}  // namespace huevora::detail
