// HSL as style sheets define it, in tenths: the hsl() notation's numbers of
// a colour, and the colour of an hsl() triple, both decided exactly.
#pragma once

#include "huevora/model.h"

#include <cstdint>

namespace huevora {

// Hue in tenths of a degree, saturation and lightness in tenths of a
// percent: hsl(210.5, 50%, 40.2%) is {2105, 500, 402}.
struct HslTenths {
    std::uint32_t h = 0;  // 0..3600 as a colour's input (3600 is 0); 0..3599 from HslTenthsOf
    std::uint32_t s = 0;  // 0..1000
    std::uint32_t l = 0;  // 0..1000
};

// The numbers "Copy primary color as" hsl() writes: with max, min and
// d = max - min of the channels, L = (max + min) / 510,
// S = d / (255 - |max + min - 255|) and H by the sector formula, each rounded
// to tenths from its exact value, halves to even; a grey has H = S = 0.
HslTenths HslTenthsOf(TColor color);

// The colour of `hsl` by CSS Color 4's hsl-to-rgb, each channel 255 f
// rounded to a whole number from its exact value, halves to even. Values
// beyond the ranges above are clamped (the hue taken modulo 3600).
TColor ColorOfHslTenths(HslTenths hsl);

}  // namespace huevora
