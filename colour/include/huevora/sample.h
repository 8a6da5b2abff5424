// The colour of a small area of the screen, as the pick's averaged sample
// takes it: the mean of its pixels in linear light.
#pragma once

#include "huevora/model.h"

#include <optional>
#include <span>

namespace huevora {

// The mean of `pixels` in linear light: each channel decoded with the exact
// sRGB transfer curve (c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055)^2.4),
// the arithmetic mean taken, encoded again and rounded to a whole 0..255,
// halves to even. Averaging the stored values instead would darken every
// edge between a light and a dark colour. std::nullopt for no pixels (an
// area wholly off the screen).
std::optional<TColor> MeanInLinearLight(std::span<const TColor> pixels);

}  // namespace huevora
