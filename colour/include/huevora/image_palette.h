// The palette of an image: the few colours that cover most of its pixels,
// found the same way on every machine (no random seed anywhere).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "huevora/model.h"

namespace huevora {

// How many colours a user may ask of an image, and the number offered first.
inline constexpr int kFewestImageColours = 2;
inline constexpr int kMostImageColours = 32;
inline constexpr int kDefaultImageColours = 8;

// An image's pixels as 0xAARRGGBB words, not premultiplied (the layout of
// QImage::Format_ARGB32 on a little- or big-endian machine alike, since the
// words are read as numbers), row after row; `stride` is the number of words
// from the start of one row to the start of the next (at least `width`).
struct TImagePixels {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::size_t stride = 0;
};

struct TImageColour {
    TColor colour = 0;
    double share = 0;  // of the pixels that count (alpha at least half), 0..1
};

// Told how far the work has gone, 0 to 1, now and then from the thread doing
// it; returns false to stop the work.
using TImageProgress = std::function<bool(double done)>;

struct TImagePaletteResult {
    std::vector<TImageColour> colours;  // the largest share first
    bool cancelled = false;             // the progress call asked to stop
};

// The palette of at most `colours` colours (clamped to kFewestImageColours..
// kMostImageColours) of the image's pixels whose alpha is at least 128; fewer
// when the image has fewer distinct colours, none when no pixel counts.
//
// The pixels are clustered in Oklab: a Wu quantiser seeds the clusters, and
// k-means weighted by pixel counts refines them until no pixel changes its
// cluster. Clusters whose colours lie within 2 of each other by CIEDE2000
// are merged and their mean taken again. Each colour is its cluster's mean
// in Oklab, gamut-mapped and rounded as MapToScreen does.
TImagePaletteResult ImagePalette(const TImagePixels& image, int colours,
                                 const TImageProgress& progress = {});

}  // namespace huevora
