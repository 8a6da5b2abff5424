// The nearest colour that reaches a contrast ratio: cases worked out
// independently (tests/colour/nearest_passing_reference.py), the pruned
// search against a plain scan of the whole cube (a table written once by
// nearest_passing_table.cpp, and a few cases scanned here), and a search
// that is told to stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gtest_support.h"
#include "huevora/colour.h"
#include "huevora/nearest_passing.h"
#include "light.h"

namespace huevora {
namespace {

// #RRGGBB as a number, to the packed colour.
constexpr TColor Code(std::uint32_t rgb)
{
    return ColorOfChannels(static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8 & 255),
                           static_cast<int>(rgb & 255));
}

std::string Hex(TColor color)
{
    return ColorToHtml(color);
}

unsigned Workers()
{
    return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

// Runs work(i) for i = 0..count-1 on a few threads.
template <class Work>
void InParallel(std::size_t count, Work work)
{
    std::vector<std::thread> pool;
    const unsigned workers = Workers();
    for (unsigned t = 0; t < workers; ++t)
        pool.emplace_back([=, &work] {
            for (std::size_t i = t; i < count; i += workers)
                work(i);
        });
    for (auto& thread : pool)
        thread.join();
}

// Under the sanitizers or an emulator every search costs many times more:
// the table is walked with a stride there (see CMakeLists.txt).
#ifndef HUEVORA_PROOF_STRIDE
#define HUEVORA_PROOF_STRIDE 1
#endif
constexpr std::size_t kProofStride = HUEVORA_PROOF_STRIDE;

struct Worked {
    std::uint32_t colour, against;
    double ratio;
    std::uint32_t want;
    double wantRatio, wantDifference;
};

// Worked out in 50-digit arithmetic and python-colormath's CIEDE2000 over
// the colour's neighbourhood (nearest_passing_reference.py); the table
// below shows no colour of the cube is nearer.
constexpr Worked kWorked[] = {
    // 4.478 on white: short of AA, so the grey one step darker.
    {0x777777, 0xFFFFFF, 4.5, 0x767676, 4.542225, 0.397388},
    // Short of AA on black: one step lighter.
    {0x747474, 0x000000, 4.5, 0x757575, 4.557768, 0.397433},
    {0x959595, 0xFFFFFF, 3, 0x949494, 3.033470, 0.328641},
    // A saturated blue moves off its grey line: red and green down, blue up.
    {0x4070E8, 0xFFFFFF, 4.5, 0x3F6FE9, 4.504730, 0.327136},
    // A yellow on black reaching 14: the runner-up is only 0.0009 farther.
    {0xD8D820, 0x000000, 14, 0xDADA23, 14.033917, 0.464845},
    // Pairs that pass give the colour itself.
    {0x000000, 0xFFFFFF, 4.5, 0x000000, 21, 0},
    {0x767676, 0xFFFFFF, 4.5, 0x767676, 4.542225, 0},
    {0x757575, 0x000000, 4.5, 0x757575, 4.557768, 0},
};

TEST(NearestPassingTest, WorkedCases)
{
    for (const Worked& w : kWorked) {
        SCOPED_TRACE(Hex(Code(w.colour)) + " on " + Hex(Code(w.against)));
        const auto fix = NearestPassing(Code(w.colour), Code(w.against), w.ratio);
        ASSERT_TRUE(fix.has_value());
        EXPECT_EQ(Hex(fix->color), Hex(Code(w.want)));
        EXPECT_NEAR(fix->ratio, w.wantRatio, 1e-6);
        EXPECT_NEAR(fix->difference, w.wantDifference, 1e-5);
        EXPECT_GE(fix->ratio, w.ratio);
    }
}

TEST(NearestPassingTest, NoneWhereNoColourReachesTheRatio)
{
    // Against #777777 black reaches 4.69 and white 4.48: nothing reaches 7,
    // whatever the colour; just under black's ratio black itself does.
    for (const std::uint32_t colour : {0x777777u, 0x000000u, 0xFFFFFFu, 0x0000FFu}) {
        EXPECT_FALSE(NearestPassing(Code(colour), Code(0x777777), 7).has_value()) << colour;
        EXPECT_FALSE(NearestPassing(Code(colour), Code(0x777777), 4.7).has_value()) << colour;
    }
    const auto black = NearestPassing(Code(0x000000), Code(0x777777), 4.68);
    ASSERT_TRUE(black.has_value());
    EXPECT_EQ(black->color, Code(0x000000));
    EXPECT_NEAR(black->ratio, 4.6895, 1e-4);
    // No ratio is above 21, and a ratio that is not a number is reached by
    // nothing; one of 1 or less by everything.
    EXPECT_FALSE(NearestPassing(Code(0x336699), Code(0xFFFFFF), 21.5).has_value());
    EXPECT_FALSE(
        NearestPassing(Code(0x336699), Code(0xFFFFFF), std::numeric_limits<double>::quiet_NaN())
            .has_value());
    const auto same = NearestPassing(Code(0x336699), Code(0x336699), 1);
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ(same->color, Code(0x336699));
    EXPECT_EQ(same->ratio, 1);
}

TEST(NearestPassingTest, ASearchToldToStopGivesUp)
{
    std::stop_source source;
    source.request_stop();
    EXPECT_FALSE(NearestPassing(Code(0x0B5AE5), Code(0x496727), 4.5, source.get_token()));
    // Told nothing, the same search finds its answer.
    EXPECT_TRUE(NearestPassing(Code(0x0B5AE5), Code(0x496727), 4.5, std::stop_token()));
}

// The search takes a box's corners as its least and greatest luminance: the
// luminance as worked out must grow with every channel.
TEST(NearestPassingTest, LuminanceGrowsWithEveryChannel)
{
    for (int v = 1; v < 256; ++v) {
        const double d = v;
        EXPECT_GT(RelativeLuminance({d, 0, 0}), RelativeLuminance({d - 1, 0, 0})) << v;
        EXPECT_GT(RelativeLuminance({0, d, 0}), RelativeLuminance({0, d - 1, 0})) << v;
        EXPECT_GT(RelativeLuminance({0, 0, d}), RelativeLuminance({0, 0, d - 1})) << v;
        EXPECT_GT(detail::LinearOfChannel(v), detail::LinearOfChannel(v - 1)) << v;
    }
}

struct TableCase {
    TColor colour, against;
    double ratio;
    bool none;
    TColor want;
    bool tie;
};

std::vector<TableCase> ReadTable()
{
    std::ifstream in(HUEVORA_COLOUR_TEST_DATA "/nearest_passing.txt");
    std::vector<TableCase> cases;
    std::string line;
    TColor colour = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        if (line[0] == '=') {
            std::string mark, code;
            fields >> mark >> code;
            colour = Code(std::stoul(code, nullptr, 16));
            continue;
        }
        std::string against, ratio, answer, tie;
        fields >> against >> ratio >> answer >> tie;
        TableCase c{colour,
                    Code(std::stoul(against, nullptr, 16)),
                    std::stod(ratio),
                    answer == "none",
                    0,
                    tie == "tie"};
        if (!c.none)
            c.want = Code(std::stoul(answer, nullptr, 16));
        cases.push_back(c);
    }
    return cases;
}

TEST(NearestPassingTest, EqualsAPlainScanOfTheCubeOnTheTable)
{
    const std::vector<TableCase> cases = ReadTable();
    ASSERT_GE(cases.size(), 10000u);
    // The table reaches what matters: answers lighter and darker than the
    // colour, colours that pass and pairs nothing reaches. Exact ties do not
    // arise: the scan marks an answer with another passing colour at exactly
    // its distance, and finds none, the nearest of every run from either end
    // of the luminance order of all its colours included (of 84 million
    // distances from five colours one pair is equal, far from any answer).
    // The rule for them, the smaller code, holds in the search and both scans.
    int lighter = 0, darker = 0, itself = 0, none = 0, ties = 0;
    for (const TableCase& c : cases) {
        if (c.none)
            ++none;
        else if (c.want == c.colour)
            ++itself;
        else if (RelativeLuminance(ColorToRgb(c.want)) > RelativeLuminance(ColorToRgb(c.colour)))
            ++lighter;
        else
            ++darker;
        ties += c.tie ? 1 : 0;
    }
    EXPECT_GE(lighter, 2000);
    EXPECT_GE(darker, 2000);
    EXPECT_GE(itself, 100);
    EXPECT_GE(none, 50);
    std::printf("table: %zu pairs, %d lighter, %d darker, %d pass, %d none, %d tied\n",
                cases.size(), lighter, darker, itself, none, ties);

    std::atomic<int> wrong = 0;
    InParallel((cases.size() + kProofStride - 1) / kProofStride, [&](std::size_t k) {
        const TableCase& c = cases[k * kProofStride];
        const auto fix = NearestPassing(c.colour, c.against, c.ratio);
        const bool right = c.none
                               ? !fix.has_value()
                               : fix.has_value() && fix->color == c.want && fix->ratio >= c.ratio &&
                                     fix->difference == Ciede2000(LabOf(c.colour), LabOf(c.want));
        if (!right && ++wrong <= 10)
            ADD_FAILURE() << Hex(c.colour) << " against " << Hex(c.against) << " at " << c.ratio
                          << ": " << (fix ? Hex(fix->color) : "none") << ", the scan "
                          << (c.none ? "none" : Hex(c.want));
    });
    EXPECT_EQ(wrong, 0);
}

// The plain scan, here and now: every colour of the cube, a few threads.
std::optional<TColor> Scan(TColor colour, TColor against, double ratio)
{
    const CieLab target = LabOf(colour);
    const double la = RelativeLuminance(ColorToRgb(against));
    struct Best {
        double distance = std::numeric_limits<double>::infinity();
        std::uint32_t code = 0;
        bool found = false;
    };
    std::vector<Best> best(256);
    InParallel(256, [&](std::size_t red) {
        Best& b = best[red];
        for (std::uint32_t code = red << 16; code < (red + 1) << 16; ++code) {
            const TColor x = Code(code);
            if (!(ContrastRatioOfLuminances(RelativeLuminance(ColorToRgb(x)), la) >= ratio))
                continue;
            const double d = Ciede2000(target, LabOf(x));
            if (!b.found || d < b.distance) {
                b = {d, code, true};
            }
        }
    });
    Best all;
    for (const Best& b : best)
        if (b.found && (!all.found || b.distance < all.distance))
            all = b;
    if (!all.found)
        return std::nullopt;
    return Code(all.code);
}

TEST(NearestPassingTest, EqualsAPlainScanOfTheCubeHereAndNow)
{
    struct Pair {
        std::uint32_t colour, against;
        double ratio;
    };
    // A saturated orange that must lighten far, a dark violet reaching AAA
    // on a dark green, a mid grey on a grey, a blue on black.
    const Pair pairs[] = {{0xE55A0B, 0x496727, 4.5},
                          {0xA90037, 0x1D5009, 7},
                          {0x808080, 0x6A6A6A, 3},
                          {0x0000FF, 0x000000, 7}};
    for (std::size_t k = 0; k < std::size(pairs); k += kProofStride) {
        const Pair& p = pairs[k];
        const auto fix = NearestPassing(Code(p.colour), Code(p.against), p.ratio);
        const auto scan = Scan(Code(p.colour), Code(p.against), p.ratio);
        ASSERT_EQ(fix.has_value(), scan.has_value()) << k;
        if (scan) {
            EXPECT_EQ(Hex(fix->color), Hex(*scan)) << k;
        }
    }
}

}  // namespace
}  // namespace huevora
