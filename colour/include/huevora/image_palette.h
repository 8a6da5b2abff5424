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

// The most pixels an image may have: each colour's count fits 32 bits.
inline constexpr std::uint64_t kMostImagePixels = 0xFFFFFFFFu;

// Two colours of the palette at most this far apart by CIEDE2000 (Ciede2000
// on LabOf, huevora/names.h) are one colour to the eye: their clusters merge.
inline constexpr double kImageColourMergeDifference = 2;

// Each settling of k-means is bounded by this many rounds (a photograph
// settles in a few hundred at most); only a pathological image would reach
// it, and then the clusters are those of the last round.
inline constexpr int kMostImageRefinementRounds = 1000;

// The palette of at most `colours` colours (clamped to kFewestImageColours..
// kMostImageColours) of the image's pixels whose alpha is at least 128; fewer
// when the image has fewer distinct colours, none when no pixel counts.
//
// The pixels are clustered in Oklab: a Wu quantiser seeds the clusters, and
// k-means weighted by pixel counts refines them until no pixel changes its
// cluster. Clusters whose colours lie within 2 of each other by CIEDE2000
// are merged and their mean taken again. Each colour is its cluster's mean
// in Oklab, gamut-mapped and rounded as MapToScreen does.
//
// In detail, and the same on every machine (one thread, integer sums, no
// random seed):
// - The work is on the image's distinct colours, each weighted by its
//   number of pixels, in Oklab (OklabOf, held in steps of 2^-28). With no
//   more distinct colours than asked, each is a cluster of its own.
// - Wu's quantiser (variance-minimising splits of boxes of a 32 x 32 x 32
//   histogram over the colours' extent in Oklab) gives the seeds; should it
//   give fewer boxes than asked, the colour that adds most to the error
//   (pixels times squared distance to its nearest seed) seeds the next.
// - Lloyd's k-means, each colour to its nearest centre (the lowest index of
//   several as near), each centre to its cluster's mean, until no colour
//   moves (at most kMostImageRefinementRounds rounds).
// - A settled k-means may sit in a poor minimum, so up to eight times a
//   cluster merges into its nearest (the cheapest merge by Ward's cost
//   first), the cluster of most error is split along its widest direction,
//   and k-means settles again; the result is kept when its error (pixels
//   times squared distance to their centre) is less.
// - An image of more than 65,536 distinct colours does that search on the
//   means of cells of 4 x 4 x 4 codes of the RGB cube (8 x 8 x 8 when those
//   are more than 65,536 too), then settles k-means on cells of 2 x 2 x 2,
//   then on the colours themselves.
// - A cluster of a single colour gives exactly that colour; any other its
//   mean through MapToScreen. Empty clusters are dropped.
// - Then the nearest two colours by CIEDE2000, while at most
//   kImageColourMergeDifference apart (the first pair of several as near),
//   merge into one cluster whose mean is taken again, until none is.
// - The colours come largest share first; of equal shares the lower hex code
//   first.
//
// `progress`, when given, is called now and then (about once for 2^18
// pixels, colours or visits of a colour) with a fraction that never
// decreases and ends at 1 on success; once it returns false it is not
// called again and the call returns `cancelled` with no colours.
//
// Memory: an image of more than 2^18 pixels is counted in a table of a
// 32-bit count for every 24-bit code (64 MiB, freed before the clustering);
// a smaller one by sorting a copy of its codes. The clustering keeps about
// 60 bytes for each distinct colour (some 100 MB for a photograph of 1.6
// million; 1 GB at the very most, for an image of all 16.7 million).
//
// Throws std::invalid_argument when `pixels` is null, the width or the
// height is not positive, the stride is less than the width, the image has
// more than kMostImagePixels pixels, or its rows would reach beyond the
// address space; std::bad_alloc when memory runs out.
TImagePaletteResult ImagePalette(const TImagePixels& image, int colours,
                                 const TImageProgress& progress = {});

}  // namespace huevora
