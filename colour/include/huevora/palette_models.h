// How the palette formats' colours that are not 8-bit sRGB become colours
// here. Each is a fixed rule, so that a file always gives the same colours:
// there is no colour profile behind any of them.
#pragma once

#include <cstdint>
#include <optional>

#include "huevora/model.h"

namespace huevora {

// round(255 v), halves to even, v clamped to [0, 1]: a float channel (ASE,
// Krita). Returns -1 for a value that is not a number or infinite.
int ChannelOfUnit(double v);

// round(255 v / 65535), halves to even (none can occur, 257 being odd): a
// 16-bit channel (ACO).
int ChannelOf16(std::uint16_t v);

// Float sRGB channels, each by ChannelOfUnit; none when any is not finite.
std::optional<TColor> ColourOfUnitRgb(double r, double g, double b);

// A grey of `white` 0 (black) to 1 (white), as its sRGB grey.
std::optional<TColor> ColourOfGray(double white);

// Naive CMYK, each ink 0..1 (1 full ink): R = round(255 (1 - C) (1 - K)),
// G from M and B from Y alike, halves to even. An approximation only: a
// printer's inks would need its profile, which no palette file carries.
// None when any is not finite.
std::optional<TColor> ColourOfCmyk(double c, double m, double y, double k);

// The same with 16-bit inks as ACO stores them (0 full ink, 65535 none),
// exactly in integers.
TColor ColourOfCmyk16(std::uint16_t c, std::uint16_t m, std::uint16_t y, std::uint16_t k);

// The same with 8-bit inks as Scribus stores them (255 full ink), exactly.
TColor ColourOfCmyk8(int c, int m, int y, int k);

// HSB (HSV) in ACO's 16-bit units: hue 0..65535 the whole circle,
// saturation and brightness 0..65535 for 0..1; the exact sRGB value by the
// usual hexcone formula, each channel round(255 x) halves to even, worked
// out in integers.
TColor ColourOfHsb16(std::uint16_t hue, std::uint16_t saturation, std::uint16_t brightness);

// CIE Lab (D50, L 0..100) as the lab() notation reads it, brought into
// sRGB by CSS Color 4's gamut mapping (huevora/gamut.h) and rounded to 8
// bits, halves to even. None when any is not finite.
std::optional<TColor> ColourOfLab(double L, double a, double b);

}  // namespace huevora
