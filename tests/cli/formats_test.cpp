// huevora-scheme's formats, options and colour end to end: the built program
// run as a user runs it (arguments, standard input, a pipe, a real terminal),
// judged by its bytes, its complaints and its exit status.

#include "huevora_version.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "KnownRows.h"
#include "gtest_support.h"
#include "known_pages.h"

#include "tool_process.h"
#include "usage_cases.h"

#include <huevora/colour.h>

namespace {

using huevora::test::kRedPage;
using huevora::test::kUsageCases;
using huevora::test::PrintTo;
using huevora::test::UsageCase;

using namespace std::string_literals;
using huevora::test::RunTool;
using huevora::test::ToolResult;
using huevora::test::ToolRun;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

using huevora::test::kRedRow;
using huevora::test::kSteelRow;
using huevora::test::SpacedCodes;

const std::string kRed = SpacedCodes(kRedRow) + "\n";
const std::string kSteel = SpacedCodes(kSteelRow) + "\n";

// Just the declarations, without selector or braces, since the rows wrap them in :root for one
// code and in a class for several. The order is that of the scheme's six colours, which the JSON
// and GPL texts below keep too.
const std::string kSteelProperties =
    "  --huevora-primary: #336699;\n"
    "  --huevora-shade: #4D99E6;\n"
    "  --huevora-companion-1: #998832;\n"
    "  --huevora-companion-2: #E6B34D;\n"
    "  --huevora-contrast-grey: #666666;\n"
    "  --huevora-equal-grey: #999999;\n";

const std::string kRedProperties =
    "  --huevora-primary: #FF0000;\n"
    "  --huevora-shade: #B30000;\n"
    "  --huevora-companion-1: #FF5500;\n"
    "  --huevora-companion-2: #B33B00;\n"
    "  --huevora-contrast-grey: #000000;\n"
    "  --huevora-equal-grey: #FFFFFF;\n";

// Printed once per run, not once per code: GplOnePaletteForAllCodes expects one header in front of
// twelve entries. Six columns put each scheme on a row of its own.
const std::string kPaletteHeader = "GIMP Palette\nName: Huevora scheme\nColumns: 6\n";

// Channels in decimal, a tab, then the hex code and the colour's name. The two spellings must
// agree: B3 is 11 * 16 + 3 = 179 and 3B is 3 * 16 + 11 = 59, so 179 59 0 goes with #B33B00.
const std::string kRedEntries =
    "255 0 0\t#FF0000 primary\n"
    "179 0 0\t#B30000 shade\n"
    "255 85 0\t#FF5500 companion 1\n"
    "179 59 0\t#B33B00 companion 2\n"
    "0 0 0\t#000000 contrast grey\n"
    "255 255 255\t#FFFFFF equal grey\n";

const std::string kSteelEntries =
    "51 102 153\t#336699 primary\n"
    "77 153 230\t#4D99E6 shade\n"
    "153 136 50\t#998832 companion 1\n"
    "230 179 77\t#E6B34D companion 2\n"
    "102 102 102\t#666666 contrast grey\n"
    "153 153 153\t#999999 equal grey\n";

// The input member repeats the code as typed, here with its #. A row expecting this text must pass
// #FF0000, as F00 would give another input; kSteelJson likewise needs 336699 without the #.
const std::string kRedJson =
    "{\"input\":\"#FF0000\",\"colors\":[\"#FF0000\",\"#B30000\",\"#FF5500\",\"#B33B00\","
    "\"#000000\",\"#FFFFFF\"]}\n";
const std::string kSteelJson =
    "{\"input\":\"336699\",\"colors\":[\"#336699\",\"#4D99E6\",\"#998832\",\"#E6B34D\","
    "\"#666666\",\"#999999\"]}\n";

// Ratios worked from the definition: red L = 0.2126, so red on black is
// 0.2626 / 0.05 = 5.25 (AA) and red on white 1.05 / 0.2626 = 3.998, shown
// 4.00 and failing; black on white 21. The rest agree with an independent
// computation of the same formula.
const std::string kRedContrastJson =
    "{\"input\":\"#FF0000\",\"colors\":[\"#FF0000\",\"#B30000\",\"#FF5500\",\"#B33B00\","
    "\"#000000\",\"#FFFFFF\"],\"contrast\":["
    "[1.00,1.80,1.25,1.48,5.25,4.00],"
    "[1.80,1.00,2.25,1.21,2.92,7.20],"
    "[1.25,2.25,1.00,1.85,6.55,3.21],"
    "[1.48,1.21,1.85,1.00,3.54,5.93],"
    "[5.25,2.92,6.55,3.54,1.00,21.00],"
    "[4.00,7.20,3.21,5.93,21.00,1.00]]}\n";

// The plain line comes first, then a header row, six rows of ratios and an empty line. A mark
// stands from 4.5 (AA) and from 7 (AAA): 5.93 gets AA, 7.20 gets AAA, 3.54 nothing. The matrix is
// symmetric with 1.00 on its diagonal, and a row ending in an unmarked ratio has no trailing
// spaces.
const std::string kRedContrastTable =
    "#FF0000 #B30000 #FF5500 #B33B00 #000000 #FFFFFF\n"
    "         #FF0000    #B30000    #FF5500    #B33B00    #000000    #FFFFFF\n"
    "#FF0000   1.00       1.80       1.25       1.48       5.25 AA    4.00\n"
    "#B30000   1.80       1.00       2.25       1.21       2.92       7.20 AAA\n"
    "#FF5500   1.25       2.25       1.00       1.85       6.55 AA    3.21\n"
    "#B33B00   1.48       1.21       1.85       1.00       3.54       5.93 AA\n"
    "#000000   5.25 AA    2.92       6.55 AA    3.54       1.00      21.00 AAA\n"
    "#FFFFFF   4.00       7.20 AAA   3.21       5.93 AA   21.00 AAA   1.00\n"
    "\n";

// Two ratios just under a threshold: #75733F against #F5F5F5 is 4.49999
// (shown 4.50, no AA) and #4646A5 against #F2F2F2 is 6.99994 (shown 7.00,
// AA but not AAA).
const std::string kJustUnderTables =
    "#C3BE69 #75733F #78858F #F5F5F5 #3D3D3D #C2C2C2\n"
    "         #C3BE69    #75733F    #78858F    #F5F5F5    #3D3D3D    #C2C2C2\n"
    "#C3BE69   1.00       2.54       1.96       1.77       5.63 AA    1.08\n"
    "#75733F   2.54       1.00       1.30       4.50       2.21       2.75\n"
    "#78858F   1.96       1.30       1.00       3.47       2.87       2.12\n"
    "#F5F5F5   1.77       4.50       3.47       1.00       9.96 AAA   1.63\n"
    "#3D3D3D   5.63 AA    2.21       2.87       9.96 AAA   1.00       6.10 AA\n"
    "#C2C2C2   1.08       2.75       2.12       1.63       6.10 AA    1.00\n"
    "\n"
    "#4646A5 #6666F2 #A6A6A6 #F2F2F2 #595959 #A6A6A6\n"
    "         #4646A5    #6666F2    #A6A6A6    #F2F2F2    #595959    #A6A6A6\n"
    "#4646A5   1.00       1.77       3.22       7.00 AA    1.12       3.22\n"
    "#6666F2   1.77       1.00       1.82       3.95       1.58       1.82\n"
    "#A6A6A6   3.22       1.82       1.00       2.17       2.88       1.00\n"
    "#F2F2F2   7.00 AA    3.95       2.17       1.00       6.26 AA    2.17\n"
    "#595959   1.12       1.58       2.88       6.26 AA    1.00       2.88\n"
    "#A6A6A6   3.22       1.82       1.00       2.17       2.88       1.00\n"
    "\n";

// ---------------------------------------------------------------------------
// Every format, from arguments and from standard input.

struct FormatCase {
    const char* name;
    ToolRun run;
    std::string out;
};

class Formats : public testing::TestWithParam<FormatCase> {};

TEST_P(Formats, PrintTheSchemes)
{
    const FormatCase& c = GetParam();
    const ToolResult result = RunTool(c.run);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitCode, 0);
}

std::vector<FormatCase> FormatCases()
{
    // How many codes come in decides the shape. CSS writes one code as :root and several as a
    // class each, named by the full code, so f00 becomes .huevora-FF0000. HTML prints a single
    // page as it is, but puts a newline after each of several. Arguments and lines of input count
    // alike; the input rows also cover a CRLF line end and a last line with no newline.
    return {
        {"PlainIsTheDefault", {.args = {"#FF0000", "#336699"}}, kRed + kSteel},
        {"PlainByName", {.args = {"--format=plain", "#FF0000", "#336699"}}, kRed + kSteel},
        {"PlainContrast", {.args = {"--contrast", "#FF0000"}}, kRedContrastTable},
        {"PlainContrastJustUnderThresholds",
         {.args = {"--contrast", "#C3BE69", "#4646A5"}},
         kJustUnderTables},

        {"CssOneCodeIsRoot",
         {.args = {"--format=css", "#336699"}},
         ":root {\n" + kSteelProperties + "}\n"},
        {"CssSeveralCodesAreClasses",
         {.args = {"-f", "css", "#336699", "f00"}},
         ".huevora-336699 {\n" + kSteelProperties + "}\n.huevora-FF0000 {\n" + kRedProperties +
             "}\n"},
        {"CssOneLineIsRoot",
         {.args = {"-fcss"}, .input = "#336699\n"},
         ":root {\n" + kSteelProperties + "}\n"},
        {"CssSeveralLinesAreClasses",
         {.args = {"-fcss"}, .input = "#336699\r\nF00"},
         ".huevora-336699 {\n" + kSteelProperties + "}\n.huevora-FF0000 {\n" + kRedProperties +
             "}\n"},

        {"JsonLines", {.args = {"--format", "json", "#FF0000", "336699"}}, kRedJson + kSteelJson},
        {"JsonLinesFromStandardInput",
         {.args = {"-f", "json"}, .input = "#FF0000\n336699\n"},
         kRedJson + kSteelJson},
        {"JsonContrast", {.args = {"--format=json", "--contrast", "#FF0000"}}, kRedContrastJson},

        {"GplOnePaletteForAllCodes",
         {.args = {"--format=gpl", "#FF0000", "#336699"}},
         kPaletteHeader + kRedEntries + kSteelEntries},
        {"GplFromStandardInput",
         {.args = {"--format=gpl"}, .input = "#336699\n"},
         kPaletteHeader + kSteelEntries},

        {"HtmlOneCodeIsTheExportedFile", {.args = {"--format=html", "#FF0000"}}, kRedPage},
        {"HtmlOneLineIsTheExportedFile", {.args = {"--format=html"}, .input = "F00\n"}, kRedPage},
        {"HtmlSeveralCodesOnePageALine",
         {.args = {"--format=html", "#FF0000", "F00"}},
         kRedPage + "\n" + kRedPage + "\n"},
        {"HtmlSeveralLinesOnePageALine",
         {.args = {"--format=html"}, .input = "#F00\nff0000\n"},
         kRedPage + "\n" + kRedPage + "\n"},

    };
}

// RowName supplies the tests' names. GoogleTest wants them unique within an instantiation and free
// of spaces and punctuation, which a new row has to respect.
INSTANTIATE_TEST_SUITE_P(EndToEnd, Formats, testing::ValuesIn(FormatCases()),
                         huevora::test::RowName{});

// ---------------------------------------------------------------------------
// --notation: each colour value of css and json in a CSS notation. Hex is the
// default and changes nothing; the rgb values are the palette's channels.

const std::string kSteelRgbValues[] = {
    "rgb(51, 102, 153)", "rgb(77, 153, 230)",  "rgb(153, 136, 50)",
    "rgb(230, 179, 77)", "rgb(102, 102, 102)", "rgb(153, 153, 153)",
};

std::string SteelRgbJson()
{
    // Written for the code typed as 336699: a row using this must leave out the #, or the input
    // member differs.
    std::string line = "{\"input\":\"336699\",\"colors\":[";
    for (const std::string& value : kSteelRgbValues)
        line += "\"" + value + "\",";
    // Each value left a comma behind it, and the last of them is overwritten by the bracket that
    // closes the array.
    line.back() = ']';
    return line + "}\n";
}

std::string SteelRgbCss()
{
    // Paired with kSteelRgbValues by index, so both lists must keep the scheme's order; swapping
    // two names would put a value under the wrong property.
    const char* names[] = {"primary",     "shade",         "companion-1",
                           "companion-2", "contrast-grey", "equal-grey"};
    std::string block = ":root {\n";
    for (int k = 0; k < 6; ++k)
        block += std::string("  --huevora-") + names[k] + ": " + kSteelRgbValues[k] + ";\n";
    return block + "}\n";
}

struct NotationCase {
    const char* name;
    std::vector<std::string> args;
    // A matcher rather than a text, because many rows have a reference value for the primary alone
    // and fix only the start of the output. Eq is for rows whose whole output is known.
    testing::Matcher<const std::string&> out;
};

class Notation : public testing::TestWithParam<NotationCase> {};

TEST_P(Notation, WritesEachValueInIt)
{
    const NotationCase& c = GetParam();
    const ToolResult result = RunTool({.args = c.args});
    EXPECT_THAT(result.out, c.out);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitCode, 0);
}

std::vector<NotationCase> NotationCases()
{
    // The hsl and hwb values can be worked by hand. #336699 is 51, 102, 153: lightness (51 + 153)
    // / 510 = 40%, saturation 102 / 204 = 50%, hue 60 * (4 + (51 - 102) / 102) = 210; whiteness 51
    // / 255 = 20%, blackness 1 - 153 / 255 = 40%. A grey has no hue, so the grey rows expect a
    // plain 0 for it. RgbCssClassStaysHex needs two codes, as one alone would be written as :root.
    return {
        {"HexIsTheDefaultCss",
         {"-f", "css", "--notation=hex", "#336699"},
         testing::Eq(":root {\n" + kSteelProperties + "}\n")},
        {"HexIsTheDefaultJson",
         {"-f", "json", "--notation", "hex", "336699", "#FF0000"},
         testing::Eq(kSteelJson + kRedJson)},
        // These rows and those below need CssColor's notations, written on
        // another branch; until they land, CssColor throws for all but hex
        // and these rows fail.
        {"RgbCss", {"-f", "css", "--notation=rgb", "#336699"}, testing::Eq(SteelRgbCss())},
        {"RgbJson", {"-f", "json", "--notation=rgb", "336699"}, testing::Eq(SteelRgbJson())},
        {"RgbCssClassStaysHex",
         {"-f", "css", "--notation=rgb", "#336699", "#FF0000"},
         StartsWith(".huevora-336699 {\n  --huevora-primary: rgb(51, 102, 153);\n")},
        // Reference values of the notations' own tests, for the primary.
        {"HslCss",
         {"-f", "css", "--notation=hsl", "#336699"},
         StartsWith(":root {\n  --huevora-primary: hsl(210, 50%, 40%);\n")},
        {"HslJsonGrey",
         {"-f", "json", "--notation=hsl", "#808080"},
         StartsWith("{\"input\":\"#808080\",\"colors\":[\"hsl(0, 0%, 50.2%)\",")},
        {"OklchCss",
         {"-f", "css", "--notation=oklch", "#FF0000"},
         StartsWith(":root {\n  --huevora-primary: oklch(62.80% 0.2577 29.23);\n")},
        {"OklchJsonGreyWithContrast",
         {"-f", "json", "--contrast", "--notation=oklch", "#808080"},
         testing::AllOf(StartsWith("{\"input\":\"#808080\",\"colors\":[\"oklch(59.99% 0 0)\","),
                        HasSubstr("],\"contrast\":[[1.00,"))},
        // The notations CSS Color 4 added, for the primary of their tests.
        {"HwbCss",
         {"-f", "css", "--notation=hwb", "#336699"},
         StartsWith(":root {\n  --huevora-primary: hwb(210 20% 40%);\n")},
        {"LabJson",
         {"-f", "json", "--notation=lab", "#336699"},
         StartsWith("{\"input\":\"#336699\",\"colors\":[\"lab(41.52% -4.57 -33.49)\",")},
        {"LchJson",
         {"-f", "json", "--notation=lch", "#336699"},
         StartsWith("{\"input\":\"#336699\",\"colors\":[\"lch(41.52% 33.80 262.23)\",")},
        {"OklabCss",
         {"-f", "css", "--notation=oklab", "#336699"},
         StartsWith(":root {\n  --huevora-primary: oklab(49.93% -0.0330 -0.0930);\n")},
        {"P3Json",
         {"-f", "json", "--notation=p3", "#336699"},
         StartsWith("{\"input\":\"#336699\",\"colors\":[\"color(display-p3 0.2499 0.3952 "
                    "0.5840)\",")},
        {"LabJsonGrey",
         {"-f", "json", "--notation=lab", "#808080"},
         StartsWith("{\"input\":\"#808080\",\"colors\":[\"lab(53.59% 0 0)\",")},
    };
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, Notation, testing::ValuesIn(NotationCases()),
                         huevora::test::RowName{});

// --vision and --names: the simulated colours in place of the scheme's own
// (checked against colorspacious by hand), their names after the other
// members, the rest of the output as it was.

std::vector<NotationCase> VisionAndNamesCases()
{
    const std::string deuteranopia = "#425F98 #628EE4 #9A8B37 #D4C051 #666666 #999999\n";
    // DeuteranopiaIsFullSeverity gives 100 and expects what no --severity gives. The class name
    // and the input member keep the code's own colour: .huevora-FF5500 holds the simulated
    // #B47400. Red's luminance is 0.2126, which sRGB encodes as 0.4985 of 255, so its grey is 127
    // in rgb and 7F in hex. Names belong to the printed colours, so #FF0000 under achromatopsia is
    // near gray, not red.
    return {
        {"DeuteranopiaPlain",
         {"--vision=deuteranopia", "#336699"},
         testing::Eq(deuteranopia)},
        {"DeuteranopiaIsFullSeverity",
         {"--vision=deuteranopia", "--severity=100", "#336699", "#336699"},
         testing::Eq(deuteranopia + deuteranopia)},
        {"ProtanomalyCssKeepsTheNamesAndClass",
         {"-f", "css", "--vision=protanopia", "--severity=60", "F50", "#336699"},
         StartsWith(".huevora-FF5500 {\n  --huevora-primary: #B47400;\n"
                    "  --huevora-shade: #7E5100;\n")},
        {"AchromatopsiaInANotation",
         {"-f", "json", "--vision=achromatopsia", "--notation=rgb", "#FF0000"},
         StartsWith("{\"input\":\"#FF0000\",\"colors\":[\"rgb(127, 127, 127)\",")},
        {"NamesAfterTheColours",
         {"-f", "json", "--names", "#FF0000"},
         testing::Eq("{\"input\":\"#FF0000\",\"colors\":[\"#FF0000\",\"#B30000\",\"#FF5500\","
                     "\"#B33B00\",\"#000000\",\"#FFFFFF\"],\"names\":[\"red\",\"near "
                     "firebrick\",\"near orangered\",\"near sienna\",\"black\",\"white\"]}\n")},
        {"NamesAfterTheContrast",
         {"-f", "json", "--contrast", "--names", "#FF0000"},
         testing::AllOf(HasSubstr(",\"contrast\":[[1.00,"),
                        testing::EndsWith("]],\"names\":[\"red\",\"near firebrick\",\"near "
                                          "orangered\",\"near sienna\",\"black\",\"white\"]}\n"))},
        {"NamesOfTheSimulatedColours",
         {"-f", "json", "--names", "--vision=achromatopsia", "#FF0000"},
         testing::Eq("{\"input\":\"#FF0000\",\"colors\":[\"#7F7F7F\",\"#575757\",\"#909090\","
                     "\"#646464\",\"#000000\",\"#FFFFFF\"],\"names\":[\"near gray\",\"near "
                     "dimgray\",\"near gray\",\"near dimgray\",\"black\",\"white\"]}\n")},
    };
}

// A second table for the same suite and test body. Its prefix must differ from EndToEnd, or the
// two instantiations clash.
INSTANTIATE_TEST_SUITE_P(VisionAndNames, Notation, testing::ValuesIn(VisionAndNamesCases()),
                         huevora::test::RowName{});

TEST(Vision, SimulatesStandardInputLikeArguments)
{
    // The second line has no # and must still give the same scheme. Plain output does not repeat
    // the input, so both lines are equal.
    const ToolResult result =
        RunTool({.args = {"--vision=deuteranopia"}, .input = "#336699\n336699\n"});
    EXPECT_EQ(result.out, "#425F98 #628EE4 #9A8B37 #D4C051 #666666 #999999\n"
                          "#425F98 #628EE4 #9A8B37 #D4C051 #666666 #999999\n");
    EXPECT_EQ(result.exitCode, 0);
}

// ---------------------------------------------------------------------------
// SchemeText, the window's "Copy scheme as": the very bytes the tool prints
// for the one code, whatever the format.

struct SchemeTextCase {
    const char* name;
    huevora::SchemeFormat format;
    // Must ask for the same as args below: the test compares two routes to one text and cannot
    // tell a mismatched row from a real difference.
    huevora::SchemeTextOptions options;
    std::vector<std::string> args;  // the same, as the tool's options
    std::string code;
};

class SchemeTextTool : public testing::TestWithParam<SchemeTextCase> {};

TEST_P(SchemeTextTool, IsWhatTheToolPrints)
{
    const SchemeTextCase& c = GetParam();
    std::vector<std::string> args = c.args;
    args.push_back(c.code);
    const ToolResult tool = RunTool({.args = args});
    // Fatal, because the output of a failed run is nothing to compare with; the tool's complaint
    // is shown instead.
    ASSERT_EQ(tool.exitCode, 0) << tool.err;
    EXPECT_EQ(huevora::SchemeText(c.format, c.code, c.options), tool.out);
}

using huevora::SchemeFormat;
const huevora::SchemeTextOptions kContrast{.contrast = true};
const huevora::SchemeTextOptions kSite{.siteAddress = HUEVORA_SITE_ADDRESS};

// JsonInputAsTyped puts a pound sign, two bytes in UTF-8, where the # goes, and both sides must
// give it back in the input member. Its literal is split because a hex escape takes in every hex
// digit that follows, and the F of FF0000 is one. The contrast rows take the codes of
// kJustUnderTables, where a difference in rounding would show.
const SchemeTextCase kSchemeTextCases[] = {
    {"Plain", SchemeFormat::Plain, {}, {}, "#336699"},
    {"PlainContrast", SchemeFormat::Plain, kContrast, {"--contrast"}, "#C3BE69"},
    {"CssShortCode", SchemeFormat::Css, {}, {"-f", "css"}, "F00"},
    {"JsonInputAsTyped",
     SchemeFormat::Json,
     {},
     {"-f", "json"},
     "\xc2\xa3"
     "FF0000"},
    {"JsonContrast", SchemeFormat::Json, kContrast, {"-f", "json", "--contrast"}, "#4646A5"},
    {"GplWithHeader", SchemeFormat::Gpl, {}, {"-f", "gpl"}, "#336699"},
    {"HtmlPage", SchemeFormat::Html, kSite, {"-f", "html"}, "#FF0000"},
};

INSTANTIATE_TEST_SUITE_P(Formats, SchemeTextTool, testing::ValuesIn(kSchemeTextCases),
                         huevora::test::RowName{});

TEST(SchemeText, BadCodeThrowsTheReadersError)
{
    // Unlike the tool, which reports a bad code and goes on to the next, SchemeText has one code
    // and lets the error out to its caller.
    EXPECT_THROW(huevora::SchemeText(SchemeFormat::Css, "#GG0000", {}), huevora::EConvertError);
}

// ---------------------------------------------------------------------------
// The random primary: seeds worked by hand. Each step is seed := seed *
// 134775813 + 1 (mod 2^32), then 255 * seed div 2^32, for blue, red, green.
// The rest of the scheme is the primary's, as for a typed code.

struct DrawCase {
    const char* name;
    std::vector<std::string> options;
    const char* primary;
};

class RandomDraw : public testing::TestWithParam<DrawCase> {};

// The drawn scheme must equal the one printed for its primary typed as a code, so only the primary
// has to be worked by hand.
TEST_P(RandomDraw, IsTheSchemeOfTheHandWorkedPrimary)
{
    const DrawCase& c = GetParam();
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"-f", "json"});
    // Standard input is not read.
    const ToolResult drawn = RunTool({.args = args, .input = "#FF0000\n"});
    const ToolResult typed = RunTool({.args = {"-f", "json", c.primary}});

    // Checked on its own because the next comparison would also hold for two empty outputs.
    EXPECT_THAT(drawn.out, StartsWith("{\"input\":\""s + c.primary + "\","));
    EXPECT_EQ(drawn.out, typed.out);
    EXPECT_EQ(drawn.err, "");
    EXPECT_EQ(drawn.exitCode, 0);
}

// The draws come as blue, red, green but the code is written red first: for seed 1000 the draws
// 96, 178 and 100 are 60, B2 and 64 in hex and give #B26460. SeedZero and LargestSeed have no
// --random, so --seed alone must start a draw; the other two rows have both, in either order.
const DrawCase kDrawCases[] = {
    // 0 -> 1: blue 255 div 2^32 = 0; -> 134775814: red 34367832570 div 2^32
    // = 8; -> 3698175007: green 943034626785 div 2^32 = 219.
    {"SeedZero", {"--seed=0"}, "#08DB00"},
    // 1000 -> 1631826825 (blue 96) -> 3006080430 (red 178) -> 1690268775
    // (green 100).
    {"Seed1000", {"--random", "--seed", "1000"}, "#B26460"},
    // The first step lands on 2^32 - 1: blue 255 * (2^32 - 1) div 2^32 =
    // 254, the largest draw; then 4160191484 (red 246), 866343917 (green 51).
    {"LargestDraw", {"--seed=1298181734", "--random"}, "#F633FE"},
    // The largest seed: -> 4160191484 (blue 246) -> 866343917 (red 51)
    // -> 2231304098 (green 132).
    {"LargestSeed", {"--seed=4294967295"}, "#3384F6"},
};

INSTANTIATE_TEST_SUITE_P(Seeds, RandomDraw, testing::ValuesIn(kDrawCases),
                         huevora::test::RowName{});

// Without a seed the draw comes from the clock: a scheme line whose primary
// has no channel of 255.
TEST(RandomDraw, FromTheClock)
{
    const ToolResult result = RunTool({.args = {"--random"}});
    // Fatal, since the loop below reads fixed places in the line.
    ASSERT_THAT(result.out, testing::MatchesRegex("#[0-9A-F]{6}( #[0-9A-F]{6}){5}\n"));
    // Offsets 1, 3 and 5 are the red, green and blue pairs of the first code, behind its #. A draw
    // is 255 * seed div 2^32, at most 254 = FE, so this cannot fail by bad luck. The other five
    // colours are left out, as a derived one may well hold FF.
    for (std::size_t at : {1, 3, 5})
        EXPECT_NE(result.out.substr(at, 2), "FF") << result.out;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitCode, 0);
}

// ---------------------------------------------------------------------------
// A bad code in a machine format: reported, left out, the rest still there.

TEST(MachineFormats, BadCodeIsLeftOut)
{
    // The bad code sits between two good ones, so output that stopped at the error would lose the
    // 336699 line. Lines are counted from 1.
    const ToolResult json =
        RunTool({.args = {"-f", "json"}, .input = "#FF0000\n#GG0000\n336699\n"});
    EXPECT_EQ(json.out, kRedJson + kSteelJson);
    EXPECT_EQ(json.err, "huevora-scheme: line 2: '$GG' is not a valid integer value.\n");
    // One bad code makes the status 1 although the others were printed; usage errors give 2.
    EXPECT_EQ(json.exitCode, 1);

    // The count takes in the options: -f, gpl and #FF0000 are arguments 1 to 3. The fourth digit
    // of #1234 is its alpha, 4, which is below F, so the code is refused rather than taken as
    // opaque.
    const ToolResult gpl = RunTool({.args = {"-f", "gpl", "#FF0000", "#1234"}});
    EXPECT_EQ(gpl.out, kPaletteHeader + kRedEntries);
    EXPECT_EQ(gpl.err, "huevora-scheme: argument 4: '#1234' has an alpha below F: Huevora has no transparency.\n");
    EXPECT_EQ(gpl.exitCode, 1);
}

// ---------------------------------------------------------------------------
// Usage errors: nothing on standard output, a message, exit status 2.

class UsageErrors : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrors, PrintNothingAndExitTwo)
{
    const UsageCase& c = GetParam();
    // The line on standard input is a good code: a tool that complained but went on to read it
    // would print a scheme and fail the next check.
    const ToolResult result = RunTool({.args = c.args, .input = "#FF0000\n"});
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, StartsWith(std::string("huevora-scheme: ") + c.message + "\nUsage: "));
    EXPECT_EQ(result.exitCode, 2);
}

INSTANTIATE_TEST_SUITE_P(Options, UsageErrors, testing::ValuesIn(kUsageCases),
                         huevora::test::RowName{});

TEST(Options, VersionIsTheProjectVersion)
{
    // The code must be ignored: the version is printed in place of a scheme.
    const ToolResult result = RunTool({.args = {"--version", "#FF0000"}});
    EXPECT_EQ(result.out, "huevora-scheme " HUEVORA_VERSION_TEXT "\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitCode, 0);
}

// Options may stand after codes, and a long option may be shortened while
// it stays unambiguous (as getopt_long allows); the codes keep their places.
TEST(Options, AnywhereBeforeDoubleDash)
{
    // --form stands for --format, and applies to the code in front of it too. The option counts as
    // an argument, so #GG0000 is number 3, not 2.
    const ToolResult result = RunTool({.args = {"#FF0000", "--form=json", "#GG0000"}});
    EXPECT_EQ(result.out, kRedJson);
    EXPECT_EQ(result.err, "huevora-scheme: argument 3: '$GG' is not a valid integer value.\n");
    EXPECT_EQ(result.exitCode, 1);
}

// ---------------------------------------------------------------------------
// Colour: a pipe, a real terminal, NO_COLOR.

// The red scheme in colour: black text on red (5.25 against 4.00), white on
// #B30000 (7.20 against 2.92), black on #FF5500, white on #B33B00, white on
// black, black on white.
const std::string kRedInColour =
    "\x1b[48;2;255;0;0m\x1b[38;2;0;0;0m#FF0000\x1b[0m "
    "\x1b[48;2;179;0;0m\x1b[38;2;255;255;255m#B30000\x1b[0m "
    "\x1b[48;2;255;85;0m\x1b[38;2;0;0;0m#FF5500\x1b[0m "
    "\x1b[48;2;179;59;0m\x1b[38;2;255;255;255m#B33B00\x1b[0m "
    "\x1b[48;2;0;0;0m\x1b[38;2;255;255;255m#000000\x1b[0m "
    "\x1b[48;2;255;255;255m\x1b[38;2;0;0;0m#FFFFFF\x1b[0m\n";

enum class Output { Pipe, Terminal };

struct ColourCase {
    const char* name;
    Output output;
    std::vector<std::string> args;
    huevora::test::Environment env;
    std::string out;
};

class Colour : public testing::TestWithParam<ColourCase> {};

TEST_P(Colour, OnlyWhereWanted)
{
    const ColourCase& c = GetParam();
    ToolRun run{.args = c.args, .env = c.env};
    // Exactly one of the two is set, so each row says what standard output is connected to.
    run.outputThroughPipe = c.output == Output::Pipe;
    run.outputToTerminal = c.output == Output::Terminal;
    const ToolResult result = RunTool(run);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitCode, 0);
}

// No value, as opposed to the empty string in TerminalAutoEmptyNoColor. The rows that use it are
// about the options and the kind of output, not about NO_COLOR.
const huevora::test::Environment kNoColorUnset{{"NO_COLOR", std::nullopt}};

// Together the rows fix what outranks what. JSON on a terminal and GPL with --color=always stay
// uncoloured. For plain output --color decides first, over both NO_COLOR and the kind of output;
// without it a NO_COLOR that is not empty turns colour off; failing that, a terminal gets colour
// and a pipe does not. An empty NO_COLOR counts as not set.
const ColourCase kColourCases[] = {
    {"PipeAuto", Output::Pipe, {"#FF0000"}, kNoColorUnset, kRed},
    {"PipeAlways", Output::Pipe, {"--color=always", "#FF0000"}, kNoColorUnset, kRedInColour},
    // GNU style: a bare --color is always, and takes no value from the next
    // argument (here the code).
    {"PipeBareColorIsAlways", Output::Pipe, {"--color", "#FF0000"}, kNoColorUnset, kRedInColour},
    {"TerminalBareColorDespiteNoColor",
     Output::Terminal,
     {"#FF0000", "--color"},
     {{"NO_COLOR", "1"}},
     kRedInColour},
    {"PipeAlwaysDespiteNoColor",
     Output::Pipe,
     {"--color=always", "#FF0000"},
     {{"NO_COLOR", "1"}},
     kRedInColour},
    {"TerminalAuto", Output::Terminal, {"#FF0000"}, kNoColorUnset, kRedInColour},
    {"TerminalAutoNoColor", Output::Terminal, {"#FF0000"}, {{"NO_COLOR", "1"}}, kRed},
    {"TerminalAutoEmptyNoColor", Output::Terminal, {"#FF0000"}, {{"NO_COLOR", ""}}, kRedInColour},
    {"TerminalNever", Output::Terminal, {"--color=never", "#FF0000"}, kNoColorUnset, kRed},
    {"TerminalJsonNeverColoured",
     Output::Terminal,
     {"-f", "json", "#FF0000"},
     kNoColorUnset,
     kRedJson},
    {"TerminalAlwaysGplNeverColoured",
     Output::Terminal,
     {"--color=always", "-f", "gpl", "F00"},
     kNoColorUnset,
     kPaletteHeader + kRedEntries},
};

INSTANTIATE_TEST_SUITE_P(Streams, Colour, testing::ValuesIn(kColourCases),
                         huevora::test::RowName{});

// Takes out colour sequences only: ESC, a bracket, numbers and an m. Another kind of escape would
// stay in the text and fail the comparison with the plain table.
std::string WithoutEscapes(const std::string& text)
{
    return std::regex_replace(text, std::regex("\x1b\\[[0-9;]*m"), "");
}

// The table's codes are blocks too; with the escapes taken out, the text is
// the plain table.
TEST(ColourTable, CodesOnBlocksNumbersPlain)
{
    const ToolResult result = RunTool(
        {.args = {"--contrast", "#FF0000"}, .env = kNoColorUnset, .outputToTerminal = true});
    EXPECT_EQ(WithoutEscapes(result.out), kRedContrastTable);
    std::size_t blocks = 0;
    // Each block opens with one background sequence, so counting these counts the blocks. The step
    // past each match keeps find from returning the same one again.
    for (std::size_t at = 0; (at = result.out.find("\x1b[48;2;", at)) != std::string::npos; ++at)
        ++blocks;
    EXPECT_EQ(blocks, 18u);  // the line, the header row, the row labels
    // The label's block is closed before the spaces, so the ratio and its mark carry no colour of
    // their own. This is the #000000 row, which opens with its ratio to #FF0000.
    EXPECT_THAT(result.out,
                HasSubstr("\x1b[48;2;0;0;0m\x1b[38;2;255;255;255m#000000\x1b[0m   5.25 AA"));
    EXPECT_EQ(result.exitCode, 0);
}

// ---------------------------------------------------------------------------
// JSON read back by a real parser: any input bytes give valid JSON.

std::string RunPython(const std::string& script, const std::filesystem::path& input)
{
    // The script sits in single quotes for the shell, so neither it nor the path may hold one; its
    // own strings use double quotes. Sending standard error along puts a Python traceback into the
    // output, where the caller's comparison shows it.
    const std::string command = "python3 -c '" + script + "' < '" + input.string() + "' 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        ::pclose(pipe);
    }
    return output;
}

// Nine codes whose first characters are awkward in JSON: a quote, a backslash, control characters
// with NUL and DEL among them, a pound sign and two pieces of broken UTF-8. The s suffix on the
// input keeps the NUL, at which a plain literal would be cut off, and the literal is split after
// hex escapes so that they do not take in the F that follows.
TEST(JsonOutput, ParsesWithPythonsReader)
{
    // A status other than 0 covers both a missing python3 and one that cannot import json; the
    // test is then skipped, not failed.
    if (std::system("python3 -c 'import json' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed";

    // Each input is a good code: any first character stands for '#'.
    const ToolResult result = RunTool({.args = {"-f", "json", "--contrast"},
                                       .input = "\"FF0000\n\\FF0000\n\x01"
                                                "FF0000\n\tFF0000\n\xc2\xa3"
                                                "FF0000\n"
                                                "\xff"
                                                "FF0000\n\xe2\x82"
                                                "FF0000\n\x7f"
                                                "FF0000\n\0FF0000\n"s});
    ASSERT_EQ(result.err, "");
    ASSERT_EQ(result.exitCode, 0);

    const std::filesystem::path path =
        std::filesystem::path(testing::TempDir()) / "huevora-formats-test.jsonl";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the script reads it.
    std::ofstream(path, std::ios::binary) << result.out;
    // Strict UTF-8 and strict JSON; each object's input, as ASCII, and the
    // shape of its arrays.
    const std::string script =
        "import json, sys\n"
        "for line in sys.stdin.buffer.read().decode(\"utf-8\").splitlines():\n"
        "    o = json.loads(line)\n"
        "    assert sorted(o) == [\"colors\", \"contrast\", \"input\"], o\n"
        "    assert o[\"colors\"] == [\"#FF0000\", \"#B30000\", \"#FF5500\", \"#B33B00\", "
        "\"#000000\", \"#FFFFFF\"]\n"
        "    assert o[\"contrast\"][4][5] == 21 and o[\"contrast\"][0][5] == 4\n"
        "    assert all(len(row) == 6 for row in o[\"contrast\"]) and len(o[\"contrast\"]) == 6\n"
        "    print(json.dumps(o[\"input\"]))\n";
    // json.dumps writes each decoded input back in ASCII, so the expected text needs nothing else.
    // The lone byte FF and the cut-off sequence E2 82 each come out as one U+FFFD. The script's
    // check for a ratio of 4 is red on white, 3.998 before rounding, so the JSON holds the value
    // rounded to two decimals.
    EXPECT_EQ(RunPython(script, path),
              "\"\\\"FF0000\"\n"
              "\"\\\\FF0000\"\n"
              "\"\\u0001FF0000\"\n"
              "\"\\tFF0000\"\n"
              "\"\\u00a3FF0000\"\n"
              "\"\\ufffdFF0000\"\n"
              "\"\\ufffdFF0000\"\n"
              "\"\\u007fFF0000\"\n"
              "\"\\u0000FF0000\"\n");
    // A failed EXPECT does not end the test, so the file is removed after a mismatch too.
    std::filesystem::remove(path);
}

}  // namespace
