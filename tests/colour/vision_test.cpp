// Colour-vision simulation against colorspacious, an independent
// implementation of the same model (tests/colour/vision_reference.py wrote
// the table): a sample of the cube at every severity of every deficiency,
// with black, white, the primaries and colours whose result clamps.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "gtest_support.h"
#include "huevora/colour.h"

namespace huevora {
namespace {

// Takes six hex digits without a leading '#', which std::stoul would refuse by throwing. "336699"
// splits into 0x33, 0x66 and 0x99, and the TColor made from them is 0x996633, red in the lowest
// byte.
TColor FromHex(const std::string& code)
{
    const unsigned rgb = std::stoul(code, nullptr, 16);
    return ColorOfChannels(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

TEST(ColourVisionTest, MatchesColorspaciousAtEverySeverity)
{
    const std::map<std::string, ColourVision> kinds{
        {"protanopia", ColourVision::Protan},
        {"deuteranopia", ColourVision::Deutan},
        {"tritanopia", ColourVision::Tritan},
        {"achromatopsia", ColourVision::Achromatopsia},
    };
    std::ifstream in(HUEVORA_COLOUR_TEST_DATA "/colour_vision.txt");
    ASSERT_TRUE(in) << "cannot read colour_vision.txt";
    // Colours checked per kind and severity. The 31 keys expected below are three deficiencies at
    // ten severities each, plus one for achromatopsia, so a table that lost a whole group fails
    // even if every remaining row matches.
    std::map<std::pair<std::string, int>, int> cases;
    int clamped = 0, mismatches = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind, from, to;
        int severity = 0;
        fields >> kind >> severity;
        // This row carries a count where the others carry a severity and has no colours after it,
        // so it must be taken out before the colours are read and the case is counted.
        if (kind == "clamped") {
            clamped = severity;
            continue;
        }
        fields >> from >> to;
        ++cases[{kind, severity}];
        // at() throws on a kind the map lacks, so a misspelt row fails the test instead of running
        // as some default vision.
        const TColor got = SimulateColourVision(FromHex(from), kinds.at(kind), severity);
        // The && raises the count only for a differing colour. The first five are spelled out and
        // the rest only counted, which keeps a broken matrix from flooding the log.
        if (got != FromHex(to) && ++mismatches <= 5)
            ADD_FAILURE() << kind << " " << severity << "% of #" << from << ": "
                          << CssColor(got, CssNotation::Hex) << " want #" << to;
    }
    EXPECT_EQ(mismatches, 0);
    // Every severity of the three, and achromatopsia, each over the sample.
    EXPECT_EQ(cases.size(), 31u);
    for (const auto& [which, count] : cases)
        EXPECT_GT(count, 400) << which.first << " " << which.second;
    // Stays 0 when the table has no "clamped" row, so this also fails if that row is missing.
    EXPECT_GT(clamped, 0);
}

// Both colours are raw TColor values with blue in the highest byte: the wanted 0x985F42 reads
// #425F98 as a code.
struct Simulated {
    const char* name;
    TColor color;
    ColourVision vision;
    int severity;
    TColor want;
};

class ColourVisionCaseTest : public testing::TestWithParam<Simulated> {};

TEST_P(ColourVisionCaseTest, SeesTheColour)
{
    const auto& row = GetParam();
    // Compared as hex codes so that a failure prints #RRGGBB, not an integer with its channels
    // reversed.
    EXPECT_EQ(CssColor(SimulateColourVision(row.color, row.vision, row.severity), CssNotation::Hex),
              CssColor(row.want, CssNotation::Hex));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColourVisionCaseTest,
    testing::Values(
        // The example of the colour-vision window: #336699 -> #425F98.
        Simulated{"DeuteranopiaOfSlate", 0x996633, ColourVision::Deutan, 100, 0x985F42},
        Simulated{"TypicalIsTheColour", 0x996633, ColourVision::Typical, 40, 0x996633},
        // Greys keep their luminance: black and white stay.
        Simulated{"AchromatopsiaOfWhite", 0xFFFFFF, ColourVision::Achromatopsia, 100, 0xFFFFFF},
        Simulated{"AchromatopsiaOfBlack", 0x000000, ColourVision::Achromatopsia, 100, 0x000000},
        // Red's Y is 0.2126, encoded 0.4985: grey 127.
        Simulated{"AchromatopsiaOfRed", 0x0000FF, ColourVision::Achromatopsia, 100, 0x7F7F7F},
        Simulated{"ProtanopiaOfBlack", 0x000000, ColourVision::Protan, 100, 0x000000}),
    test::RowName{});

TEST(ColourVisionTest, RefusesSeveritiesOffTheSteps)
{
    // 5 and 15 lie between the steps of ten, while 0, 110 and -10 are multiples of ten outside 10
    // to 100, so both the step and the range are tested.
    for (const int severity : {0, 5, 15, 110, -10})
        EXPECT_THROW(SimulateColourVision(0x996633, ColourVision::Tritan, severity),
                     std::invalid_argument)
            << severity;
    // Achromatopsia has no severity to refuse.
    EXPECT_EQ(SimulateColourVision(0xFFFFFF, ColourVision::Achromatopsia, 0), 0xFFFFFFu);
}

// Leaving the severity out gives the same form of name as passing 100.
TEST(ColourVisionTest, CaptionsNameTheSeverityBelowFull)
{
    EXPECT_EQ(ColourVisionCaption(ColourVision::Typical), "Typical");
    EXPECT_EQ(ColourVisionCaption(ColourVision::Protan), "Protanopia");
    EXPECT_EQ(ColourVisionCaption(ColourVision::Deutan, 100), "Deuteranopia");
    EXPECT_EQ(ColourVisionCaption(ColourVision::Tritan), "Tritanopia");
    EXPECT_EQ(ColourVisionCaption(ColourVision::Achromatopsia, 60), "Achromatopsia");
    EXPECT_EQ(ColourVisionCaption(ColourVision::Protan, 60), "Protanomaly 60%");
    EXPECT_EQ(ColourVisionCaption(ColourVision::Deutan, 10), "Deuteranomaly 10%");
    EXPECT_EQ(ColourVisionCaption(ColourVision::Tritan, 90), "Tritanomaly 90%");
    EXPECT_EQ(ColourVisionCaption(ColourVision::Typical, 60), "Typical");
}

}  // namespace
}  // namespace huevora
