// The reference formulations: the 80-bit emulation of HsvToRgb, the
// double-precision RgbToHsv and the matching-colour rule on doubles. The
// shipped routines decide almost every result in whole numbers and come here
// only where those cannot decide (a half-way channel) or for inputs outside
// their contract (channels that are not whole); the tests compare the two
// over the whole domain.
#pragma once

#include <array>

#include "huevora/colour.h"

namespace huevora::detail {

// HsvToRgb with every chromatic step in emulated extended precision.
TRGBColor HsvToRgbExtended(THSVColor hsv);

// RgbToHsv in double precision, for any finite channels (RgbToHsv itself).
THSVColor RgbToHsvDouble(TRGBColor rgb);

// ComputeSwatches with each step on doubles and HsvToRgbExtended.
std::array<TRGBColor, 5> ComputeSwatchesDouble(THSVColor hsv);

}  // namespace huevora::detail
