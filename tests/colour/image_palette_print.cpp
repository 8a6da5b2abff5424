// Prints the palettes of photograph-like scenes (tests/support/photo_scene.h)
// for a few numbers of colours from 2 to 32, each colour's code and its share
// to 17 digits: scripts/compare-arm-image-palette runs it on x86-64 and on
// 64-bit ARM, where the two outputs must be the same byte for byte.
#include <array>
#include <cstdio>
#include <vector>

#include "huevora/image_palette.h"
#include "photo_scene.h"

int main()
{
    // The second is over 65,536 distinct colours, so it goes through the
    // cells of the cube.
    for (const auto& [width, height, noise] :
         std::vector<std::array<int, 3>>{{256, 192, 20}, {640, 480, 12}}) {
        const std::vector<std::uint32_t> pixels = huevora::test::PhotoScene(width, height, noise);
        for (const int colours : {huevora::kFewestImageColours, 5, huevora::kDefaultImageColours,
                                  16, huevora::kMostImageColours}) {
            const auto result = huevora::ImagePalette(
                {pixels.data(), width, height, static_cast<std::size_t>(width)}, colours);
            std::printf("%dx%d noise %d, %d colours:", width, height, noise, colours);
            for (const huevora::TImageColour& c : result.colours)
                std::printf(" %02x%02x%02x %.17g", huevora::RedOf(c.colour),
                            huevora::GreenOf(c.colour), huevora::BlueOf(c.colour), c.share);
            std::printf("\n");
        }
    }
}
