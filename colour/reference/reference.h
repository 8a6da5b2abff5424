// The reference formulations: HsvToRgb with every chromatic step in emulated
// extended precision, and the matching-colour rule on doubles over it. The
// shipped routines decide almost every result in whole numbers; the tests
// compare them with these over the whole domain and the benchmarks measure
// them side by side. Not part of the program.
#pragma once

#include <array>

#include "huevora/colour.h"

namespace huevora::detail {

// HsvToRgb with every chromatic step in emulated extended precision.
TRGBColor HsvToRgbExtended(THSVColor hsv);

// ComputeSwatches with each step on doubles and HsvToRgbExtended.
std::array<TRGBColor, 5> ComputeSwatchesDouble(THSVColor hsv);

}  // namespace huevora::detail
