/*
 * Works out display orders and repeats of palette entries as lists of positions, leaving the
 * entries themselves untouched.
 */
#include "huevora/palette_order.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

#include "huevora/gamut.h"

namespace huevora {

namespace {

// Below this chroma an entry sorts as a grey, its hue being too unsteady to order by.
constexpr double kGreyChroma = 0.02;

}  // namespace

std::vector<std::size_t> SortedOrder(const std::vector<TPaletteEntry>& entries, PaletteSortKey key)
{
    std::vector<Oklch> lch;
    // Converted once per entry, since the sort compares each one repeatedly.
    lch.reserve(entries.size());
    for (const TPaletteEntry& entry : entries)
        lch.push_back(OklchOf(entry.colour));
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto before = [&lch, key](std::size_t x, std::size_t y) {
        const Oklch& a = lch[x];
        const Oklch& b = lch[y];
        switch (key) {
        case PaletteSortKey::Hue: {
            const bool greyA = a.C < kGreyChroma;
            const bool greyB = b.C < kGreyChroma;
            // Greys come before all hues, darkest first.
            if (greyA != greyB)
                return greyA;
            return greyA ? a.L < b.L : a.h < b.h;
        }
        case PaletteSortKey::Lightness: return a.L < b.L;
        // Strongest chroma first, unlike the ascending keys.
        case PaletteSortKey::Chroma: return a.C > b.C;
        }
        return false;
    };
    // Stable, so ties keep their palette order.
    std::stable_sort(order.begin(), order.end(), before);
    return order;
}

std::vector<std::size_t> DuplicatePositions(const std::vector<TPaletteEntry>& entries)
{
    std::vector<std::size_t> duplicates;
    std::unordered_set<TColor> seen;
    // The first of equal colours is not listed, and names don't count: A, B, A, A gives 2, 3.
    for (std::size_t k = 0; k < entries.size(); ++k)
        if (!seen.insert(entries[k].colour).second)
            duplicates.push_back(k);
    return duplicates;
}

}  // namespace huevora
