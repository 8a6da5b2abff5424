// "Sort palette" and "Remove duplicates": new orders of a palette's entries,
// each a whole step the window can take back.
#pragma once

#include <cstddef>
#include <vector>

#include "huevora/palette.h"

namespace huevora {

enum class PaletteSortKey {
    // Greys (Oklch chroma below 0.02) first, by ascending lightness; then
    // the rest by ascending Oklch hue from 0 degrees.
    Hue,
    Lightness,  // ascending Oklch lightness
    Chroma,     // descending Oklch chroma
};

// The positions of `entries` in their sorted order; entries that tie keep
// their order.
std::vector<std::size_t> SortedOrder(const std::vector<TPaletteEntry>& entries, PaletteSortKey key);

// The positions of the entries whose colour an earlier entry already has
// (equal codes), ascending: removing them keeps each colour's first entry
// and its name.
std::vector<std::size_t> DuplicatePositions(const std::vector<TPaletteEntry>& entries);

}  // namespace huevora
