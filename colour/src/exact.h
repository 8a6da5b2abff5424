// The library's private steps that the reference formulations
// (colour/reference/) share: the double-precision RgbToHsv and one channel
// of the 80-bit emulation of HsvToRgb, which the shipped conversion also
// takes where whole numbers cannot decide (a half-way channel).
#pragma once

#include <cstdint>

#include "huevora/model.h"

namespace huevora::detail {

// RgbToHsv in double precision, for any finite channels (RgbToHsv itself).
THSVColor RgbToHsvDouble(TRGBColor rgb);

// The four quantities a chromatic colour's channels are chosen from.
enum class Term { kV, kP, kQ, kT };

// The channel 255 * term rounded as the extended-precision computation does
// it. hue: 0..359, S: 1..100, V: 0..100.
std::uint32_t ExtendedChannel(Term term, std::uint32_t hue, std::uint32_t S, std::uint32_t V);

}  // namespace huevora::detail
