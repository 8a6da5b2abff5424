#include "huevora/image_palette.h"

#include <algorithm>
#include <map>

namespace huevora {

// Placeholder until the clustering lands: the most common exact colours.
TImagePaletteResult ImagePalette(const TImagePixels& image, int colours,
                                 const TImageProgress& progress)
{
    TImagePaletteResult result;
    colours = std::clamp(colours, kFewestImageColours, kMostImageColours);
    std::map<TColor, std::size_t> counts;
    std::size_t counted = 0;
    for (int y = 0; y < image.height; ++y) {
        if (progress && !progress(static_cast<double>(y) / image.height)) {
            result.cancelled = true;
            return result;
        }
        const std::uint32_t* row = image.pixels + static_cast<std::size_t>(y) * image.stride;
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t argb = row[x];
            if ((argb >> 24) < 128)
                continue;
            ++counts[ColorOfChannels((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF)];
            ++counted;
        }
    }
    std::vector<std::pair<std::size_t, TColor>> order;
    for (const auto& [colour, count] : counts)
        order.emplace_back(count, colour);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t k = 0; k < order.size() && k < static_cast<std::size_t>(colours); ++k)
        result.colours.push_back(
            {order[k].second, static_cast<double>(order[k].first) / static_cast<double>(counted)});
    return result;
}

}  // namespace huevora
