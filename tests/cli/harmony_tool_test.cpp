// huevora-scheme --harmony and --blend end to end, in every format: the
// built program run as a user runs it. The HSL rows are worked by hand (a
// turn of an exact HSL lands on whole or half channels); the Oklch rows and
// the blends are colorjs.io's (tests/colour/data/harmony_oklch.txt, rounded).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gtest_support.h"
#include "known_pages.h"
#include "tool_process.h"

namespace {

using huevora::test::RunTool;
using huevora::test::ToolResult;
using huevora::test::ToolRun;

// The exported page's frame around blocks of `codes`.
std::string PageOf(const std::vector<std::string>& codes)
{
    // The expected page borrows its head from the known page for red, so it is not spelled out
    // here a second time. This needs a "<div" in that page: without one, find gives npos and
    // substr would copy the whole page.
    const std::string& red = huevora::test::kRedPage;
    const std::size_t first = red.find("<div");
    std::string page = red.substr(0, first);
    // Each code stands twice in its block, as the background and as the text, and goes in
    // unescaped.
    for (const std::string& code : codes)
        page += "<div style=\"width: 100px; height: 100px; background: " + code +
                "; border: 1px solid black; float: left; margin: 20px; text-align: center;\">" +
                code + "</div>";
    // No newline ends the page. The row for one code expects exactly that, and the row for two
    // codes adds "\n" after each page itself.
    return page + "</body></html>";
}

// One command line and the standard output it must give. An empty standard error and exit status 0
// are demanded of every row, so a run that should complain needs a TEST of its own.
struct RowCase {
    const char* name;
    ToolRun run;
    // Compared whole, so the spaces between colours and the last newline count.
    std::string out;
};

// GoogleTest registers the rows as EndToEnd/HarmonyTool, so the plain TESTs further down can share
// the suite name without sharing this fixture class.
class HarmonyTool : public testing::TestWithParam<RowCase> {};

TEST_P(HarmonyTool, PrintsTheRow)
{
    const RowCase& c = GetParam();
    const ToolResult result = RunTool(c.run);
    // EXPECT rather than ASSERT, so that a refused command line shows its complaint and exit
    // status beside the wrong output.
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitCode, 0);
}

// #336699 is H 210, S 50 %, L 40 %: max 153, min 51. Red's HSL turns are
// the pure hues, 127.5 rounding to the even 128.
const std::string kSteelTriadicHsl = "#336699 #993366 #669933\n";
// Red is H 0, and adding 120 and 240 gives green and blue. Steel turns past the full circle: 210 +
// 120 = 330 is #993366, and 210 + 240 = 450, less 360, is 90, #669933. Each constant carries its
// own newline, so the output for several codes is the constants joined in input order.
const std::string kRedTriadicHsl = "#FF0000 #00FF00 #0000FF\n";

std::vector<RowCase> RowCases()
{
    // In CSS a single code gives :root, while several give a class each, named by the code without
    // its '#'. The class keeps the primary as given even where --vision changes the colours:
    // .huevora-FF0000 holds #7F7F7F. --steps counts both ends of a blend, so 4 steps leave two
    // colours between them.
    return {
        {"PlainOklchIsTheDefaultWheel",
         {.args = {"--harmony=triadic", "#336699"}},
         "#336699 #924956 #4F6E2E\n"},
        {"PlainHslWheel",
         {.args = {"--harmony=triadic", "--wheel=hsl", "336699", "F00"}},
         kSteelTriadicHsl + kRedTriadicHsl},
        {"PlainFromStandardInput",
         {.args = {"--harmony", "triadic", "--wheel", "hsl"}, .input = "#336699\r\n#F00\n"},
         kSteelTriadicHsl + kRedTriadicHsl},
        {"PlainTintsOfRed",
         {.args = {"--harmony=tints"}, .input = "#FF0000"},
         "#FF0000 #FF5E4D #FF8D7B #FFB5A7 #FFDAD3\n"},
        {"PlainBlendEndsAreTheTwoColours",
         {.args = {"--blend=#00FF00", "--steps=4", "#FF0000"}},
         "#FF0000 #E58700 #B3C700 #00FF00\n"},
        {"PlainBlendOfFiveStepsByDefault",
         {.args = {"--blend=FFF", "#FFFFFF", "000"}},
         "#FFFFFF #FFFFFF #FFFFFF #FFFFFF #FFFFFF\n#000000 #222222 #636363 #AEAEAE #FFFFFF\n"},
        // The other colour is read as every CODE is, a CSS name too; halfway
        // from black to white in Oklab is colorjs.io's 99.09 grey.
        {"PlainBlendWithANamedColour",
         {.args = {"--blend=white", "--steps=3", "#000000"}},
         "#000000 #636363 #FFFFFF\n"},
        {"PlainGreyHasNoHue",
         {.args = {"--harmony=square", "#808080"}},
         "#808080 #808080 #808080 #808080\n"},

        {"CssOneCodeIsRoot",
         {.args = {"-f", "css", "--harmony=complementary", "#FF0000"}},
         ":root {\n  --huevora-complementary-1: #FF0000;\n"
         "  --huevora-complementary-2: #009CB2;\n}\n"},
        {"CssSeveralCodesAreClasses",
         {.args = {"-f", "css", "--harmony=split", "--wheel=hsl", "#FF0000", "#336699"}},
         ".huevora-FF0000 {\n  --huevora-split-1: #FF0000;\n  --huevora-split-2: #00FF80;\n"
         "  --huevora-split-3: #0080FF;\n}\n"
         ".huevora-336699 {\n  --huevora-split-1: #336699;\n  --huevora-split-2: #993333;\n"
         "  --huevora-split-3: #999933;\n}\n"},
        {"CssBlendInANotation",
         {.args = {"-f", "css", "--notation=rgb", "--blend=00FF00", "--steps=4", "F00"}},
         ":root {\n  --huevora-blend-1: rgb(255, 0, 0);\n  --huevora-blend-2: rgb(229, 135, 0);\n"
         "  --huevora-blend-3: rgb(179, 199, 0);\n  --huevora-blend-4: rgb(0, 255, 0);\n}\n"},

        {"JsonWithNamesAndNotation",
         {.args = {"-f", "json", "--names", "--notation=rgb", "--harmony=triadic", "--wheel=hsl",
                   "F00"}},
         "{\"input\":\"F00\",\"colors\":[\"rgb(255, 0, 0)\",\"rgb(0, 255, 0)\",\"rgb(0, 0, 255)\"],"
         "\"names\":[\"red\",\"lime\",\"blue\"]}\n"},
        {"JsonLinesFromStandardInput",
         {.args = {"-f", "json", "--blend=#00FF00", "--steps=4"}, .input = "#FF0000\nFF0000\n"},
         "{\"input\":\"#FF0000\",\"colors\":[\"#FF0000\",\"#E58700\",\"#B3C700\",\"#00FF00\"]}\n"
         "{\"input\":\"FF0000\",\"colors\":[\"#FF0000\",\"#E58700\",\"#B3C700\",\"#00FF00\"]}\n"},

        {"GplEntriesNamedByRowAndNumber",
         {.args = {"-f", "gpl", "--harmony=split", "--wheel=hsl", "#FF0000"}},
         "GIMP Palette\nName: Huevora Split complementary\nColumns: 3\n"
         "255 0 0\tSplit complementary 1\n0 255 128\tSplit complementary 2\n"
         "0 128 255\tSplit complementary 3\n"},
        {"GplBlendOnePaletteForAllCodes",
         {.args = {"-f", "gpl", "--blend=#00FF00", "--steps=4"}, .input = "#FF0000\n#FF0000\n"},
         "GIMP Palette\nName: Huevora Blend\nColumns: 4\n"
         "255 0 0\tBlend 1\n229 135 0\tBlend 2\n179 199 0\tBlend 3\n0 255 0\tBlend 4\n"
         "255 0 0\tBlend 1\n229 135 0\tBlend 2\n179 199 0\tBlend 3\n0 255 0\tBlend 4\n"},

        {"HtmlOneBlockAColour",
         {.args = {"-f", "html", "--harmony=triadic", "--wheel=hsl", "#FF0000"}},
         PageOf({"#FF0000", "#00FF00", "#0000FF"})},
        {"HtmlSeveralCodesOnePageALine",
         {.args = {"-f", "html", "--harmony=complementary", "--wheel=hsl", "#FF0000", "F00"}},
         PageOf({"#FF0000", "#00FFFF"}) + "\n" + PageOf({"#FF0000", "#00FFFF"}) + "\n"},

        // The greys of the luminances of red, green and blue.
        {"VisionShowsTheRowAsItIsSeen",
         {.args = {"--vision=achromatopsia", "--harmony=triadic", "--wheel=hsl", "#FF0000"}},
         "#7F7F7F #DCDCDC #4C4C4C\n"},
        {"VisionKeepsTheClassOfThePrimary",
         {.args = {"-f", "css", "--vision=achromatopsia", "--harmony=complementary", "--wheel=hsl",
                   "#FF0000", "#0000FF"}},
         ".huevora-FF0000 {\n  --huevora-complementary-1: #7F7F7F;\n"
         "  --huevora-complementary-2: #E5E5E5;\n}\n"
         ".huevora-0000FF {\n  --huevora-complementary-1: #4C4C4C;\n"
         "  --huevora-complementary-2: #F7F7F7;\n}\n"},
    };
}

// GoogleTest wants the names made for the rows to be unique and of letters, digits and underscores
// only, so a new row needs a new name of that kind.
INSTANTIATE_TEST_SUITE_P(EndToEnd, HarmonyTool, testing::ValuesIn(RowCases()),
                         huevora::test::RowName{});

TEST(HarmonyTool, BadCodeIsReportedAndTheOthersPrinted)
{
    // The bad code stands between two good ones, which shows that the run goes on after it.
    const ToolResult result =
        RunTool({.args = {"--harmony=triadic", "--wheel=hsl", "F00", "#1234567", "336699"}});
    EXPECT_EQ(result.out, kRedTriadicHsl + kSteelTriadicHsl);
    // Places count from 1 over all the arguments, options included: two options and F00 come
    // first, so the bad code is argument 4.
    EXPECT_EQ(result.err,
              "huevora-scheme: argument 4: '#1234567' is not a valid HTML hex color code.\n");
    // One bad code is enough for status 1, even though both good rows were printed.
    EXPECT_EQ(result.exitCode, 1);
}

TEST(HarmonyTool, RandomPrimaryTakesTheRow)
{
    // No code is given, as --seed alone asks for a random primary. The same seed in both runs
    // makes them draw the same one, so the test needs no fixed colour.
    const ToolResult scheme = RunTool({.args = {"--seed=7"}});
    const ToolResult row = RunTool({.args = {"--seed=7", "--harmony=square", "--wheel=hsl"}});
    // Checked first, since an empty output would make the comparisons below say little about the
    // cause.
    ASSERT_EQ(row.exitCode, 0);
    // The same drawn primary starts both lines.
    EXPECT_EQ(row.out.substr(0, 8), scheme.out.substr(0, 8));
    // A square has four colours, each a '#', six digits and one space or the final newline: 4 × 8
    // = 32 bytes, whatever primary was drawn.
    EXPECT_EQ(row.out.size(), 4u * 8u);
}

}  // namespace
