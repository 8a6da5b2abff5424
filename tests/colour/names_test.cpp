// Colour names: CIEDE2000 on Sharma, Wu and Dalal's published pairs, the
// names of exact and hand-checked near colours, and a sample of the cube
// against names worked out independently (tests/colour/names_reference.py).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "gtest_support.h"
#include "huevora/colour.h"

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
    testing::Values(
        Named{"Red", 0x0000FF, "red"}, Named{"SteelBlue", 0xB48246, "steelblue"},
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

}  // namespace
}  // namespace huevora
