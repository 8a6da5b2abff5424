// Colour names: CIEDE2000 on Sharma, Wu and Dalal's published pairs, the
// names of exact and hand-checked near colours, and a sample of the cube
// against names worked out independently (tests/colour/names_reference.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gtest_support.h"
#include "huevora/colour.h"
#include "reference.h"

namespace huevora {
namespace {

struct DeltaPair {
    CieLab first;
    CieLab second;
    double want;
};

// Sharma, Wu and Dalal (2005), "The CIEDE2000 Color-Difference Formula:
// Implementation Notes, Supplementary Test Data, and Mathematical
// Observations", Table 1: all 34 pairs, differences given to four places.
constexpr DeltaPair kSharmaPairs[] = {
    {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
    {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
    {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
    {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
    {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
    {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
    {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
    {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
    {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
    {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

TEST(Ciede2000Test, EveryPublishedPairToFourPlaces)
{
    int pair = 0;
    for (const DeltaPair& p : kSharmaPairs) {
        ++pair;
        // The table rounds to four places; the formula is symmetric.
        EXPECT_NEAR(Ciede2000(p.first, p.second), p.want, 0.5e-4) << "pair " << pair;
        EXPECT_NEAR(Ciede2000(p.second, p.first), p.want, 0.5e-4) << "pair " << pair << " swapped";
    }
    EXPECT_EQ(pair, 34);
}

TEST(CssNamedColoursTest, AllButTransparentInAlphabeticalOrder)
{
    const auto named = CssNamedColours();
    ASSERT_EQ(named.size(), 148u);
    std::set<std::string_view> names;
    for (std::size_t k = 0; k < named.size(); ++k) {
        names.insert(named[k].name);
        if (k > 0) {
            EXPECT_LT(named[k - 1].name, named[k].name);
        }
    }
    EXPECT_EQ(names.size(), 148u);
    EXPECT_FALSE(names.contains("transparent"));
}

struct Named {
    const char* name;
    TColor color;  // 0x00BBGGRR
    const char* text;
};

class ColourNameTest : public testing::TestWithParam<Named> {};

TEST_P(ColourNameTest, IsTheNearestKeyword)
{
    EXPECT_EQ(ColourName(GetParam().color), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, ColourNameTest,
    testing::Values(Named{"Red", 0x0000FF, "red"}, Named{"SteelBlue", 0xB48246, "steelblue"},
                    Named{"White", 0xFFFFFF, "white"}, Named{"Black", 0x000000, "black"},
                    Named{"RebeccaPurple", 0x993366, "rebeccapurple"},
                    // Names sharing a colour: the alphabetically first.
                    Named{"AquaBeforeCyan", 0xFFFF00, "aqua"},
                    Named{"FuchsiaBeforeMagenta", 0xFF00FF, "fuchsia"},
                    Named{"GrayBeforeGrey", 0x808080, "gray"},
                    Named{"DarkSlateGrayBeforeGrey", 0x4F4F2F, "darkslategray"},
                    // Worked out by hand from LabOf: #336699 is 8.23 from royalblue,
                    // 10.49 from steelblue.
                    Named{"Slate", 0x996633, "near royalblue"},
                    // One step off a named colour stays nearest to it, named as near.
                    Named{"NextToRed", 0x0000FE, "near red"},
                    Named{"NextToWhite", 0xFEFFFF, "near white"},
                    // #010101 is 0.27 from black, and nothing else comes close.
                    Named{"DarkestGrey", 0x010101, "near black"}),
    test::RowName{});

TEST(ColourNameTest, NearestKeywordHasNoNear)
{
    EXPECT_EQ(NearestColourName(0x996633), "royalblue");
    EXPECT_EQ(NearestColourName(0xFFFF00), "aqua");
    EXPECT_EQ(NearestColourName(0x0000FE), "red");
}

// A sample of the cube, each named colour and a colour next to each, named
// independently (python-colormath's CIEDE2000, Lab in 50-digit arithmetic,
// matplotlib's table of keywords).
TEST(ColourNameTest, SampleMatchesTheIndependentNames)
{
    std::ifstream in(HUEVORA_COLOUR_TEST_DATA "/colour_names.txt");
    ASSERT_TRUE(in) << "cannot read colour_names.txt";
    std::string line;
    int lines = 0, mismatches = 0;
    while (std::getline(in, line)) {
        ++lines;
        const unsigned rgb = std::stoul(line.substr(0, 6), nullptr, 16);
        const TColor color = ColorOfChannels(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
        const std::string got = ColourName(color);
        if (got != line.substr(7) && ++mismatches <= 5)
            ADD_FAILURE() << "#" << line.substr(0, 6) << ": " << got << " want " << line.substr(7);
    }
    EXPECT_GT(lines, 3000);
    EXPECT_EQ(mismatches, 0);
}

// The whole-cube checks cost a CIEDE2000 computation or more a colour: under
// the sanitizers or an emulator they walk a stride through the cube (see
// CMakeLists.txt); the native run proves all of it.
#ifndef HUEVORA_PROOF_STRIDE
#define HUEVORA_PROOF_STRIDE 1
#endif
constexpr std::uint32_t kProofStride = HUEVORA_PROOF_STRIDE;

// Runs check(color) for every colour of the stride on every core, and
// reports the first few failures it returned.
template <typename Check>
void ForEveryColour(std::uint32_t stride, Check check)
{
    constexpr std::uint32_t kColours = 1u << 24;
    constexpr std::uint32_t kChunk = 1u << 16;
    std::atomic<std::uint32_t> next{0};
    std::mutex lock;
    std::vector<std::string> failures;
    int failed = 0;
    const auto work = [&] {
        for (std::uint32_t start; (start = next.fetch_add(kChunk)) < kColours;) {
            for (std::uint32_t c = (start + stride - 1) / stride * stride; c < start + kChunk;
                 c += stride) {
                std::string failure = check(TColor(c));
                if (!failure.empty()) {
                    const std::lock_guard<std::mutex> hold(lock);
                    if (++failed <= 5)
                        failures.push_back(std::move(failure));
                }
            }
        }
    };
    std::vector<std::thread> threads(std::max(1u, std::thread::hardware_concurrency()) - 1);
    for (std::thread& thread : threads)
        thread = std::thread(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
    EXPECT_EQ(failed, 0);
}

std::string Code(TColor color)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", RedOf(color), GreenOf(color), BlueOf(color));
    return text;
}

// The names are chosen cell by cell of the cube from bounds over a box of
// Lab that the corners of the cell span; that holds only while each of L, a
// and b moves one way with each channel, within the slack the bounds allow.
TEST(ColourNameWholeDomainTest, LabMovesOneWayWithEachChannel)
{
    constexpr double kSlack = 1e-9;
    ForEveryColour(kProofStride, [](TColor color) -> std::string {
        const CieLab here = LabOf(color);
        // Red rises L, a and b; green rises L and b and lowers a; blue
        // rises L and a and lowers b.
        const int signs[3][2] = {{1, 1}, {-1, 1}, {1, -1}};
        const int channel[3] = {RedOf(color), GreenOf(color), BlueOf(color)};
        for (int k = 0; k < 3; ++k) {
            if (channel[k] == 255)
                continue;
            const CieLab next = LabOf(color + (TColor(1) << (8 * k)));
            if (next.L < here.L - kSlack || signs[k][0] * (next.a - here.a) < -kSlack ||
                signs[k][1] * (next.b - here.b) < -kSlack)
                return Code(color) + ": Lab turns back along channel " + std::to_string(k);
        }
        return {};
    });
}

// The name of every colour is the one the walk over every named colour
// gives, ties included. For each colour the name given is checked against
// every named colour: one that two plain facts of CIEDE2000 put farther than
// the given name cannot be nearer, and every other one is measured and must
// be farther, or as far and later in the table. With l, c, h the weighted
// lightness, chroma and hue differences, the distance squared is
// l^2 + c^2 + h^2 + R_T c h with |R_T| <= 2 sin 60 degrees, so it is at least
// l^2 (|R_T| < 2), and at least l^2 + (1 - sin 60) (c^2 + h^2), where
// c^2 + h^2 >= (dC'^2 + dH'^2) / S_C^2 = |(a1' - a2', b1 - b2)|^2 / S_C^2, as
// S_H <= S_C.
TEST(ColourNameWholeDomainTest, EveryColourIsNamedAsByEveryNamedColour)
{
    const auto named = CssNamedColours();
    struct Entry {
        CieLab lab;
        std::size_t index;
    };
    std::vector<Entry> byLightness;
    for (std::size_t k = 0; k < named.size(); ++k)
        byLightness.push_back({LabOf(named[k].color), k});
    std::sort(byLightness.begin(), byLightness.end(),
              [](const Entry& x, const Entry& y) { return x.lab.L < y.lab.L; });
    // S_L is at most 1 + 0.015 50^2 / sqrt(20 + 50^2) < 1.75.
    constexpr double kLargestWeight = 1.75;

    ForEveryColour(kProofStride, [&](TColor color) -> std::string {
        const std::string_view name = NearestColourName(color);
        std::size_t given = 0;
        while (given < named.size() && named[given].name != name)
            ++given;
        if (given == named.size())
            return Code(color) + ": " + std::string(name) + " is no named colour";
        const CieLab lab = LabOf(color);
        const double distance = Ciede2000(lab, LabOf(named[given].color));
        const double reach = distance * (1 + 1e-9);
        const auto low =
            std::lower_bound(byLightness.begin(), byLightness.end(), lab.L - kLargestWeight * reach,
                             [](const Entry& e, double L) { return e.lab.L < L; });
        for (auto e = low; e != byLightness.end() && e->lab.L <= lab.L + kLargestWeight * reach;
             ++e) {
            const double mean = (lab.L + e->lab.L) / 2 - 50;
            const double weight = 1 + 0.015 * mean * mean / std::sqrt(20 + mean * mean);
            const double l = (e->lab.L - lab.L) / weight;
            if (std::fabs(l) > reach)
                continue;
            const double c1 = std::hypot(lab.a, lab.b), c2 = std::hypot(e->lab.a, e->lab.b);
            const double mean7 = std::pow((c1 + c2) / 2, 7);
            const double g = 0.5 * (1 - std::sqrt(mean7 / (mean7 + std::pow(25.0, 7))));
            const double c1p = std::hypot((1 + g) * lab.a, lab.b);
            const double c2p = std::hypot((1 + g) * e->lab.a, e->lab.b);
            const double sc = 1 + 0.045 * (c1p + c2p) / 2;
            const double da = (1 + g) * (e->lab.a - lab.a), db = e->lab.b - lab.b;
            const double least = l * l + (1 - std::sqrt(3.0) / 2) * (da * da + db * db) / (sc * sc);
            if (std::sqrt(least) > reach)
                continue;
            const double other = Ciede2000(lab, e->lab);
            if (std::isnan(other) || other < distance || (other == distance && e->index < given))
                return Code(color) + ": named " + std::string(name) + " at " +
                       std::to_string(distance) + ", but " + std::string(named[e->index].name) +
                       " is at " + std::to_string(other);
        }
        return {};
    });
}

// The check above against the walk over every named colour itself, on a
// stride through the cube.
TEST(ColourNameWholeDomainTest, StrideMatchesTheWalkOverEveryName)
{
    ForEveryColour(kProofStride * 509, [](TColor color) -> std::string {
        const std::string_view got = NearestColourName(color);
        const std::string_view want = detail::NearestColourNameByEveryName(color);
        if (got != want)
            return Code(color) + ": " + std::string(got) + " want " + std::string(want);
        return {};
    });
}

}  // namespace
}  // namespace huevora
