// The reference formulations: HsvToRgb with every chromatic step in emulated
// extended precision, the matching-colour rule on doubles over it, and the
// nearest colour name by a walk over every named colour. The
// shipped routines decide almost every result in whole numbers; the tests
// compare them with these over the whole domain and the benchmarks measure
// them side by side. Not part of the program.
#pragma once

#include <array>
#include <string_view>

#include "huevora/colour.h"

namespace huevora::detail {

// HsvToRgb with every chromatic step in emulated extended precision.
TRGBColor HsvToRgbExtended(THSVColor hsv);

// ComputeSwatches with each step on doubles and HsvToRgbExtended.
std::array<TRGBColor, 5> ComputeSwatchesDouble(THSVColor hsv);

// NearestColourName by the definition: Ciede2000 from the colour to each
// named colour in the table's order, keeping only a strictly nearer one.
std::string_view NearestColourNameByEveryName(TColor color);

}  // namespace huevora::detail
