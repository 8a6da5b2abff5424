// Any pixels handed to the image palette must give a palette that keeps its
// promises, never a crash, a hang or a sanitizer report: at most as many
// colours as asked (after clamping) and as the image has distinct counted
// colours, the largest share first, shares that add up to 1 (none when no
// pixel counts), and a single-colour image gives that colour. The input's
// first byte asks the number of colours, the next its width (1 to 256),
// the rest are the pixels, four bytes each.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "huevora/image_palette.h"

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 6)
        return 0;
    const int asked = data[0] % 40;
    const int width = data[1] + 1;
    std::vector<std::uint32_t> pixels((size - 2) / 4);
    for (std::size_t k = 0; k < pixels.size(); ++k)
        pixels[k] = static_cast<std::uint32_t>(data[2 + 4 * k]) << 24 |
                    static_cast<std::uint32_t>(data[3 + 4 * k]) << 16 |
                    static_cast<std::uint32_t>(data[4 + 4 * k]) << 8 | data[5 + 4 * k];
    const int height = static_cast<int>(pixels.size() / static_cast<std::size_t>(width));
    if (height == 0)
        return 0;
    std::set<std::uint32_t> distinct;
    for (std::size_t k = 0; k < static_cast<std::size_t>(width) * height; ++k)
        if (pixels[k] >> 31)
            distinct.insert(pixels[k] & 0xFFFFFF);

    huevora::TImagePaletteResult result;
    try {
        result = huevora::ImagePalette(
            {pixels.data(), width, height, static_cast<std::size_t>(width)}, asked);
    } catch (...) {
        Fail("the palette threw");
    }
    const auto most = static_cast<std::size_t>(
        std::clamp(asked, huevora::kFewestImageColours, huevora::kMostImageColours));
    if (result.cancelled)
        Fail("cancelled without a progress call");
    if (result.colours.size() > most || result.colours.size() > distinct.size())
        Fail("more colours than asked or than the image has");
    if (distinct.empty() != result.colours.empty())
        Fail("no colour for an image with counted pixels, or one for an image without");
    double shares = 0;
    for (std::size_t k = 0; k < result.colours.size(); ++k) {
        if (!(result.colours[k].share > 0) || result.colours[k].colour > 0xFFFFFF)
            Fail("an empty share or a colour beyond 24 bits");
        if (k > 0 && result.colours[k].share > result.colours[k - 1].share)
            Fail("a larger share after a smaller one");
        shares += result.colours[k].share;
    }
    if (!result.colours.empty() && std::fabs(shares - 1) > 1e-9)
        Fail("the shares do not add up to 1");
    if (distinct.size() == 1) {
        const std::uint32_t rgb = *distinct.begin();
        const huevora::TColor colour = (rgb >> 16) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
        if (result.colours.size() != 1 || result.colours[0].colour != colour)
            Fail("a single-colour image does not give its colour");
    }
    return 0;
}
