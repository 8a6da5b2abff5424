// The palette of an image: flat blocks of colour come out exactly, largest
// first; pixels under half alpha do not count; near colours merge as
// colorjs.io works the merge out (tests/colour/image_palette_reference.mjs);
// on photograph-like scenes the clusters are as tight as scikit-learn's
// k-means with ten starts (tests/colour/image_palette_kmeans_reference.py);
// progress, cancel and bad images.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "huevora/gamut.h"
#include "huevora/image_palette.h"
#include "image_clusters.h"
#include "photo_scene.h"

namespace huevora {
namespace {

struct Block {
    std::uint32_t rgb;  // 0xRRGGBB
    int pixels;
};

std::string HexOfRgb(std::uint32_t rgb)
{
    char text[8];
    std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(rgb));
    return text;
}

std::string Hex(TColor colour)
{
    return HexOfRgb(static_cast<std::uint32_t>(RedOf(colour)) << 16 |
                    static_cast<std::uint32_t>(GreenOf(colour)) << 8 |
                    static_cast<std::uint32_t>(BlueOf(colour)));
}

// An image `width` wide holding each block's pixels, opaque, scattered by
// a fixed shuffle so that no block is one run of pixels; what is left of the
// last row is transparent.
std::vector<std::uint32_t> Scatter(const std::vector<Block>& blocks, int width, int& height)
{
    std::vector<std::uint32_t> pixels;
    for (const Block& b : blocks)
        pixels.insert(pixels.end(), static_cast<std::size_t>(b.pixels), 0xFF000000u | b.rgb);
    std::uint32_t state = 1;
    for (std::size_t k = pixels.size(); k > 1; --k) {
        state = state * 1664525u + 1013904223u;
        std::swap(pixels[k - 1], pixels[(state >> 8) % k]);
    }
    height = static_cast<int>((pixels.size() + static_cast<std::size_t>(width) - 1) /
                              static_cast<std::size_t>(width));
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0x00FFFFFFu);
    return pixels;
}

// The palette as "hex pixels" pairs, pixels from the share.
std::string Listed(const TImagePaletteResult& result, long long counted)
{
    std::string text;
    for (const TImageColour& c : result.colours)
        text += Hex(c.colour) + " " + std::to_string(std::llround(c.share * counted)) + " ";
    return text;
}

std::string Listed(const std::vector<Block>& blocks)
{
    std::string text;
    for (const Block& b : blocks)
        text += HexOfRgb(b.rgb) + " " + std::to_string(b.pixels) + " ";
    return text;
}

TImagePaletteResult PaletteOf(const std::vector<std::uint32_t>& pixels, int width, int height,
                              int colours)
{
    return ImagePalette({pixels.data(), width, height, static_cast<std::size_t>(width)}, colours);
}

struct BlockCase {
    const char* name;
    std::vector<Block> blocks;  // largest first, as the palette must list them
    int width;
};

TEST(ImagePaletteTest, FlatBlocksComeOutExactlyLargestFirst)
{
    const std::vector<BlockCase> cases = {
        {"primaries", {{0xFF0000, 900}, {0x00FF00, 700}, {0x0000FF, 500}}, 37},
        {"secondaries and greys",
         {{0xFFFF00, 1300},
          {0x00FFFF, 1100},
          {0xFF00FF, 900},
          {0x808080, 700},
          {0x404040, 500},
          {0xC0C0C0, 300}},
         64},
        {"near black and near white",
         {{0x000000, 2000}, {0xFFFFFF, 1500}, {0x141414, 1000}, {0xF0F0F0, 800}, {0x1A0008, 400}},
         50},
        {"eight, the default",
         {{0x336699, 800},
          {0xCC3300, 700},
          {0x99CC33, 600},
          {0x660099, 500},
          {0xFFCC99, 400},
          {0x003333, 300},
          {0xE0E0FF, 200},
          {0x7F0000, 100}},
         40},
        // Over 2^18 pixels: counted in the table of every code.
        {"a large image",
         {{0x2060A0, 200000}, {0xF0D000, 120000}, {0x101010, 50000}, {0xFFFFFF, 30000}},
         1000},
    };
    for (const BlockCase& c : cases) {
        int height = 0;
        const auto pixels = Scatter(c.blocks, c.width, height);
        long long counted = 0;
        for (const Block& b : c.blocks)
            counted += b.pixels;
        const auto result = PaletteOf(pixels, c.width, height, kDefaultImageColours);
        EXPECT_FALSE(result.cancelled) << c.name;
        EXPECT_EQ(Listed(result, counted), Listed(c.blocks)) << c.name;
        for (std::size_t k = 0; k < result.colours.size() && k < c.blocks.size(); ++k)
            EXPECT_DOUBLE_EQ(result.colours[k].share,
                             static_cast<double>(c.blocks[k].pixels) / static_cast<double>(counted))
                << c.name;
    }
}

TEST(ImagePaletteTest, EqualAreasComeInOrderOfTheirCodes)
{
    const std::vector<Block> blocks = {{0xFF0000, 300}, {0x0000FF, 300}, {0x00FF00, 300}};
    int height = 0;
    const auto pixels = Scatter(blocks, 30, height);
    EXPECT_EQ(Listed(PaletteOf(pixels, 30, height, 8), 900), "0000ff 300 00ff00 300 ff0000 300 ");
}

TEST(ImagePaletteTest, ReadsRowsByTheirStride)
{
    // Two rows of three pixels in rows of five words; the two words beyond
    // each row are another colour that must not count.
    const std::vector<std::uint32_t> pixels = {
        0xFF112233, 0xFF112233, 0xFFAABBCC, 0xFF00FF00, 0xFF00FF00,
        0xFF112233, 0xFFAABBCC, 0xFFAABBCC, 0xFF00FF00, 0xFF00FF00,
    };
    const auto result = ImagePalette({pixels.data(), 3, 2, 5}, 8);
    // Equal shares: the lower code first.
    EXPECT_EQ(Listed(result, 6), "112233 3 aabbcc 3 ");
}

TEST(ImagePaletteTest, PixelsUnderHalfAlphaDoNotCount)
{
    // Alpha 127 is under half, 128 is not; the colour channels of an
    // uncounted pixel do not matter.
    std::vector<std::uint32_t> pixels;
    pixels.insert(pixels.end(), 400, 0x7FFF0000u);  // red at alpha 127: ignored
    pixels.insert(pixels.end(), 100, 0x800000FFu);  // blue at alpha 128
    pixels.insert(pixels.end(), 300, 0xFF00FF00u);  // opaque green
    pixels.insert(pixels.end(), 200, 0x00FFFF00u);  // yellow at alpha 0: ignored
    const auto result = PaletteOf(pixels, 100, 10, 8);
    EXPECT_EQ(Listed(result, 400), "00ff00 300 0000ff 100 ");
    ASSERT_EQ(result.colours.size(), 2u);
    EXPECT_DOUBLE_EQ(result.colours[0].share, 0.75);
}

TEST(ImagePaletteTest, AnImageWithNoPixelThatCountsGivesNone)
{
    for (const int side : {8, 600}) {  // counted by sorting, then in the table
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * side);
        for (std::size_t k = 0; k < pixels.size(); ++k)
            pixels[k] = static_cast<std::uint32_t>(k % 128) << 24 | static_cast<std::uint32_t>(k);
        const auto result = PaletteOf(pixels, side, side, 8);
        EXPECT_TRUE(result.colours.empty()) << side;
        EXPECT_FALSE(result.cancelled) << side;
    }
}

TEST(ImagePaletteTest, FewerDistinctColoursThanAskedGiveEachOfThem)
{
    const std::vector<Block> blocks = {{0x000080, 50}, {0x80FF80, 40}, {0xFF8000, 30}};
    int height = 0;
    const auto pixels = Scatter(blocks, 12, height);
    for (const int asked : {3, 8, kMostImageColours})
        EXPECT_EQ(Listed(PaletteOf(pixels, 12, height, asked), 120), Listed(blocks)) << asked;
}

TEST(ImagePaletteTest, TheNumberAskedIsClamped)
{
    // Asking one gives two: black and white are far apart, and the third
    // block goes to the nearer of them.
    {
        const std::vector<Block> blocks = {{0x000000, 60}, {0xFFFFFF, 50}, {0xF8F8F8, 10}};
        int height = 0;
        const auto pixels = Scatter(blocks, 12, height);
        const auto result = PaletteOf(pixels, 12, height, 1);
        ASSERT_EQ(result.colours.size(), 2u);
        EXPECT_EQ(Hex(result.colours[0].colour), "000000");
        EXPECT_NEAR(result.colours[0].share, 0.5, 1e-12);
    }
    // Asking 100 of the 64 colours with channels 0, 85, 170 and 255 gives
    // 32.
    {
        std::vector<Block> blocks;
        for (std::uint32_t r = 0; r < 4; ++r)
            for (std::uint32_t g = 0; g < 4; ++g)
                for (std::uint32_t b = 0; b < 4; ++b)
                    blocks.push_back({(r * 85) << 16 | (g * 85) << 8 | b * 85, 20});
        int height = 0;
        const auto pixels = Scatter(blocks, 32, height);
        const auto result = PaletteOf(pixels, 32, height, 100);
        // The grid's colours lie 85 codes apart, so no two of the clusters'
        // colours come within 2 of each other: 32 of them.
        EXPECT_EQ(result.colours.size(), static_cast<std::size_t>(kMostImageColours));
        double shares = 0;
        for (const TImageColour& c : result.colours)
            shares += c.share;
        EXPECT_NEAR(shares, 1, 1e-12);
    }
}

std::vector<Block> BlocksOf(std::istringstream& fields)
{
    std::vector<Block> blocks;
    std::string code;
    int pixels = 0;
    while (fields >> code >> pixels)
        blocks.push_back({static_cast<std::uint32_t>(std::stoul(code, nullptr, 16)), pixels});
    return blocks;
}

TEST(ImagePaletteTest, ColoursWithinTwoByCiede2000MergeAsTheReferenceMergesThem)
{
    std::ifstream in(HUEVORA_COLOUR_TEST_DATA "/image_palette_merge.txt");
    ASSERT_TRUE(in) << "cannot read image_palette_merge.txt";
    std::string line, name;
    std::vector<Block> image;
    int cases = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "image") {
            fields >> name;
            image = BlocksOf(fields);
        } else if (kind == "palette") {
            std::string palette;
            fields >> palette;
            ASSERT_EQ(palette, name);
            const std::vector<Block> want = BlocksOf(fields);
            int height = 0;
            const auto pixels = Scatter(image, 50, height);
            long long counted = 0;
            for (const Block& b : image)
                counted += b.pixels;
            EXPECT_EQ(Listed(PaletteOf(pixels, 50, height, 8), counted), Listed(want)) << name;
            ++cases;
        }
    }
    EXPECT_EQ(cases, 7);
}

Oklab OklabOfPixel(std::uint32_t argb)
{
    return OklabOf(ColorOfChannels(static_cast<int>((argb >> 16) & 0xFF),
                                   static_cast<int>((argb >> 8) & 0xFF),
                                   static_cast<int>(argb & 0xFF)));
}

// The sum over the pixels of the squared Oklab distance to the nearest
// colour of the palette: what a user sees of how well it covers the image.
double CoverError(const std::vector<Oklab>& pixels, const TImagePaletteResult& palette)
{
    std::vector<Oklab> colours;
    for (const TImageColour& c : palette.colours)
        colours.push_back(OklabOf(c.colour));
    double error = 0;
    for (const Oklab& p : pixels) {
        double nearest = std::numeric_limits<double>::infinity();
        for (const Oklab& c : colours) {
            const double dL = p.L - c.L, da = p.a - c.a, db = p.b - c.b;
            nearest = std::min(nearest, dL * dL + da * da + db * db);
        }
        error += nearest;
    }
    return error;
}

TEST(ImagePaletteTest, ClustersAreAsTightAsTenStartsOfKMeans)
{
    std::ifstream in(HUEVORA_COLOUR_TEST_DATA "/image_palette_kmeans.txt");
    ASSERT_TRUE(in) << "cannot read image_palette_kmeans.txt";
    std::string line;
    std::vector<std::uint32_t> pixels;
    std::vector<Oklab> labs;
    int width = 0, height = 0, checks = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "scene") {
            int noise = 0;
            std::size_t distinct = 0;
            std::uint64_t checksum = 0;
            fields >> width >> height >> noise >> distinct >> checksum;
            pixels = test::PhotoScene(width, height, noise);
            // The same pixels as the reference drew.
            std::vector<bool> seen(std::size_t{1} << 24);
            std::size_t colours = 0;
            std::uint64_t sum = 0;
            for (std::size_t k = 0; k < pixels.size(); ++k) {
                const std::uint32_t rgb = pixels[k] & 0xFFFFFF;
                colours += seen[rgb] ? 0 : 1;
                seen[rgb] = true;
                sum = (sum + (k + 1) * rgb) % (std::uint64_t{1} << 32);
            }
            ASSERT_EQ(colours, distinct) << line;
            ASSERT_EQ(sum, checksum) << line;
            labs.clear();
            for (const std::uint32_t argb : pixels)
                labs.push_back(OklabOfPixel(argb));
        } else if (kind == "kmeans") {
            int k = 0;
            double reference = 0;
            fields >> k >> reference;
            const auto palette = PaletteOf(pixels, width, height, k);
            EXPECT_EQ(palette.colours.size(), static_cast<std::size_t>(k)) << line;
            const double error = CoverError(labs, palette);
            EXPECT_LE(error, 1.05 * reference) << line << ": " << error;
            ++checks;
        }
    }
    EXPECT_EQ(checks, 9);
}

// Settled k-means is a fixed point: each centre is the pixel-weighted mean
// of its colours, and no colour is nearer another centre than its own (up
// to the 2^-28 steps the work holds Oklab in). Both ways of settling: on
// the colours alone, and through cells of the cube for many colours.
TEST(ImagePaletteTest, SettledClustersAreAFixedPointOfKMeans)
{
    for (const auto& [width, height, noise, k] :
         std::vector<std::array<int, 4>>{{256, 256, 6, 8}, {640, 480, 12, 8}, {640, 480, 12, 16}}) {
        std::vector<std::uint32_t> codes = test::PhotoScene(width, height, noise);
        for (std::uint32_t& code : codes)
            code &= 0xFFFFFF;
        std::sort(codes.begin(), codes.end());
        std::vector<std::uint32_t> rgb, counts;
        for (const std::uint32_t code : codes) {
            if (rgb.empty() || rgb.back() != code) {
                rgb.push_back(code);
                counts.push_back(0);
            }
            ++counts.back();
        }
        const std::string scene = std::to_string(rgb.size()) + " colours, k " + std::to_string(k);
        const detail::SettledColours settled = detail::SettleDistinctColours(rgb, counts, k);
        ASSERT_EQ(settled.centres.size(), static_cast<std::size_t>(k)) << scene;
        ASSERT_EQ(settled.clusterOf.size(), rgb.size()) << scene;

        std::vector<std::array<double, 3>> sums(static_cast<std::size_t>(k), {0, 0, 0});
        std::vector<double> weights(static_cast<std::size_t>(k), 0);
        std::vector<Oklab> labs;
        for (std::size_t i = 0; i < rgb.size(); ++i) {
            const Oklab lab = OklabOfPixel(rgb[i]);
            labs.push_back(lab);
            const auto j = static_cast<std::size_t>(settled.clusterOf[i]);
            sums[j][0] += counts[i] * lab.L;
            sums[j][1] += counts[i] * lab.a;
            sums[j][2] += counts[i] * lab.b;
            weights[j] += counts[i];
        }
        for (std::size_t j = 0; j < sums.size(); ++j) {
            ASSERT_GT(weights[j], 0) << scene << ", cluster " << j;
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(settled.centres[j][axis], sums[j][axis] / weights[j], 1e-8)
                    << scene << ", cluster " << j;
        }
        std::size_t nearerElsewhere = 0;
        for (std::size_t i = 0; i < rgb.size(); ++i) {
            const auto distance = [&](std::size_t j) {
                const auto& c = settled.centres[j];
                return std::sqrt((labs[i].L - c[0]) * (labs[i].L - c[0]) +
                                 (labs[i].a - c[1]) * (labs[i].a - c[1]) +
                                 (labs[i].b - c[2]) * (labs[i].b - c[2]));
            };
            const double own = distance(static_cast<std::size_t>(settled.clusterOf[i]));
            for (std::size_t j = 0; j < settled.centres.size(); ++j)
                nearerElsewhere += distance(j) + 1e-8 < own ? 1 : 0;
        }
        EXPECT_EQ(nearerElsewhere, 0u) << scene;
    }
}

TEST(ImagePaletteTest, ProgressRisesToOne)
{
    const auto pixels = test::PhotoScene(1024, 768, 10);
    std::vector<double> seen;
    const auto result = ImagePalette({pixels.data(), 1024, 768, 1024}, 8, [&seen](double done) {
        seen.push_back(done);
        return true;
    });
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.colours.size(), 8u);
    ASSERT_GE(seen.size(), 3u);
    for (std::size_t k = 1; k < seen.size(); ++k)
        EXPECT_LE(seen[k - 1], seen[k]) << k;
    EXPECT_GE(seen.front(), 0);
    EXPECT_EQ(seen.back(), 1);
    // Now and then, not for every row or colour.
    EXPECT_LT(seen.size(), 5000u);
}

TEST(ImagePaletteTest, ProgressThatAnswersFalseCancels)
{
    const auto pixels = test::PhotoScene(1024, 768, 10);
    const TImagePixels image{pixels.data(), 1024, 768, 1024};
    std::size_t calls = 0;
    ImagePalette(image, 8, [&calls](double) {
        ++calls;
        return true;
    });
    // Stopping at the first call, halfway through the calls, and at the last.
    for (const std::size_t stopAt : {std::size_t{1}, calls / 4, calls / 2, calls}) {
        std::size_t made = 0;
        const auto result =
            ImagePalette(image, 8, [&made, stopAt](double) { return ++made < stopAt; });
        EXPECT_TRUE(result.cancelled) << stopAt;
        EXPECT_TRUE(result.colours.empty()) << stopAt;
        EXPECT_EQ(made, stopAt) << "no call after the one that stopped it";
    }
}

TEST(ImagePaletteTest, BadImagesAreRefused)
{
    const std::vector<std::uint32_t> pixels(16, 0xFF000000u);
    const std::uint32_t* data = pixels.data();
    const std::vector<TImagePixels> bad = {
        {nullptr, 4, 4, 4},
        {data, 0, 4, 4},
        {data, 4, 0, 4},
        {data, -1, 4, 4},
        {data, 4, -3, 4},
        {data, 4, 4, 3},
        // More than 2^32 - 1 pixels, refused before any is read.
        {data, 65536, 65536, 65536},
        // Rows beyond the address space.
        {data, 4, 4, std::numeric_limits<std::size_t>::max() / 2},
    };
    for (const TImagePixels& image : bad)
        EXPECT_THROW(ImagePalette(image, 8), std::invalid_argument)
            << image.width << " x " << image.height << ", stride " << image.stride;
    EXPECT_NO_THROW(ImagePalette({data, 4, 4, 4}, 8));
}

}  // namespace
}  // namespace huevora
