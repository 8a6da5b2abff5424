// The k-means stage of the image palette, open to the tests: the clusters as
// they settle, before single colours are kept exact, near colours merged and
// empty clusters dropped.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace huevora::detail {

struct SettledColours {
    std::vector<std::array<double, 3>> centres;  // Oklab L, a, b
    std::vector<int> clusterOf;                  // of each colour, in the order given
};

// k-means as ImagePalette settles it over distinct colours (0xRRGGBB in
// ascending order, more than `colours` of them) with their pixel counts.
SettledColours SettleDistinctColours(const std::vector<std::uint32_t>& rgb,
                                     const std::vector<std::uint32_t>& counts, int colours);

}  // namespace huevora::detail
