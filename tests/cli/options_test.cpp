// huevora-scheme's command line read by the parser itself, no process: what
// each good command line asks for, the exact complaint of every usage error,
// "--", and --color's optional value. The complaint's frame (program name,
// synopsis, exit status 2) is the end-to-end tests' matter (formats_test).

#include "huevora_version.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gtest_support.h"

#include "options.h"
#include "usage_cases.h"

namespace {

using huevora::ColourWhen;
using huevora::CssNotation;
using huevora::SchemeFormat;
using huevora::SchemeToolOptions;
using huevora::test::kUsageCases;
using huevora::test::PrintTo;
using huevora::test::UsageCase;
using testing::HasSubstr;
using testing::StartsWith;

using Action = SchemeToolOptions::Action;
using Codes = std::vector<std::pair<int, std::string>>;

// Parses `args` as the arguments after the program's name. The codes point
// into the arguments, so they are copied out before these go.
struct Parsed {
    SchemeToolOptions options;
    Codes codes;
};

Parsed Parse(const std::vector<std::string>& args)
{
    std::vector<std::string> words{"huevora-scheme"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    Parsed parsed{huevora::ParseSchemeToolOptions(static_cast<int>(words.size()), argv.data()), {}};
    for (const auto& [place, code] : parsed.options.codes)
        parsed.codes.emplace_back(place, std::string(code));
    return parsed;
}

// ---------------------------------------------------------------------------
// Good command lines: what the run is told to do.

struct Wanted {
    SchemeFormat format = SchemeFormat::Plain;
    bool contrast = false;
    CssNotation notation = CssNotation::Hex;
    ColourWhen colour = ColourWhen::Auto;
    bool random = false;
    std::optional<std::uint32_t> seed{};
    Codes codes{};
};

struct GoodCase {
    const char* name;
    std::vector<std::string> args;
    Wanted wanted;
};

class ParserReads : public testing::TestWithParam<GoodCase> {};

TEST_P(ParserReads, GoodOptions)
{
    const GoodCase& c = GetParam();
    const Parsed parsed = Parse(c.args);
    const SchemeToolOptions& o = parsed.options;
    ASSERT_EQ(o.action, Action::Run) << o.text;
    EXPECT_EQ(o.format.format, c.wanted.format);
    EXPECT_EQ(o.format.options.contrast, c.wanted.contrast);
    EXPECT_EQ(o.format.options.notation, c.wanted.notation);
    EXPECT_EQ(o.colour, c.wanted.colour);
    EXPECT_EQ(o.random, c.wanted.random);
    EXPECT_EQ(o.seed, c.wanted.seed);
    EXPECT_EQ(parsed.codes, c.wanted.codes);
}

const GoodCase kGoodCases[] = {
    {"Nothing", {}, {}},
    {"CodesKeepTheirPlaces", {"#FF0000", "f00"}, {.codes = {{1, "#FF0000"}, {2, "f00"}}}},
    {"LongFormatGlued", {"--format=css"}, {.format = SchemeFormat::Css}},
    {"LongFormatSeparate",
     {"--format", "json", "F00"},
     {.format = SchemeFormat::Json, .codes = {{3, "F00"}}}},
    {"ShortFormatSeparate", {"-f", "gpl"}, {.format = SchemeFormat::Gpl}},
    {"ShortFormatGlued", {"-fhtml"}, {.format = SchemeFormat::Html}},
    {"LastFormatWins", {"-f", "css", "--format=plain"}, {}},
    {"Shortened",
     {"--form=json", "--con", "--no=rgb"},
     {.format = SchemeFormat::Json, .contrast = true, .notation = CssNotation::Rgb}},
    {"ContrastWithJson",
     {"-f", "json", "--contrast"},
     {.format = SchemeFormat::Json, .contrast = true}},
    {"EveryNotation",
     {"-f", "css", "--notation=hsl", "--notation=oklch"},
     {.format = SchemeFormat::Css, .notation = CssNotation::Oklch}},
    {"NotationSeparate",
     {"-f", "json", "--notation", "rgb"},
     {.format = SchemeFormat::Json, .notation = CssNotation::Rgb}},
    // Accepted with any format; the run applies it to plain only.
    {"ColourWithAnyFormat",
     {"-f", "gpl", "--color=never"},
     {.format = SchemeFormat::Gpl, .colour = ColourWhen::Never}},
    {"Random", {"--random"}, {.random = true}},
    {"SeedImpliesRandom", {"--seed=4294967295"}, {.random = true, .seed = 4294967295u}},
    {"SeedSeparate", {"--seed", "0"}, {.random = true, .seed = 0u}},
    {"OptionsAfterCodes",
     {"F00", "--contrast", "336699"},
     {.contrast = true, .codes = {{1, "F00"}, {3, "336699"}}}},

    // "--" ends the options; the arguments after it are codes, counted
    // among all the arguments.
    {"DoubleDashAlone", {"--"}, {}},
    {"AfterDoubleDashEverythingIsACode",
     {"#FF0000", "--", "-F00", "--help", "--", "-"},
     {.codes = {{1, "#FF0000"}, {3, "-F00"}, {4, "--help"}, {5, "--"}, {6, "-"}}}},
    {"OptionBeforeDoubleDash",
     {"--contrast", "--", "--contrast"},
     {.contrast = true, .codes = {{3, "--contrast"}}}},
    {"LoneDashIsACode", {"-"}, {.codes = {{1, "-"}}}},
    {"EmptyArgumentIsACode", {""}, {.codes = {{1, ""}}}},

    // --color's value is optional: only glued on with '='; bare means always.
    {"ColourByDefaultAuto", {"#FF0000"}, {.codes = {{1, "#FF0000"}}}},
    {"BareColourIsAlways", {"--color"}, {.colour = ColourWhen::Always}},
    {"BareColourTakesNoNextArgument",
     {"--color", "never"},
     {.colour = ColourWhen::Always, .codes = {{2, "never"}}}},
    {"ColourAuto", {"--color=always", "--color=auto"}, {}},
    {"ColourNever", {"--color=never"}, {.colour = ColourWhen::Never}},
    {"ShortenedColour", {"--colo=never"}, {.colour = ColourWhen::Never}},
};

INSTANTIATE_TEST_SUITE_P(Options, ParserReads, testing::ValuesIn(kGoodCases),
                         huevora::test::RowName{});

// ---------------------------------------------------------------------------
// Usage errors: the complaint, exactly, and nothing to run.

class ParserRefuses : public testing::TestWithParam<UsageCase> {};

TEST_P(ParserRefuses, UsageErrors)
{
    const UsageCase& c = GetParam();
    const SchemeToolOptions options = Parse(c.args).options;
    EXPECT_EQ(options.action, Action::UsageError);
    EXPECT_EQ(options.text, c.message);
}

INSTANTIATE_TEST_SUITE_P(Options, ParserRefuses, testing::ValuesIn(kUsageCases),
                         huevora::test::RowName{});

// A value or an option typed at length is quoted by its first 32 bytes.
TEST(ParserRefusesAtLength, QuotesOnlyTheStart)
{
    const std::string seed = "--seed=" + std::string(100000, '9');
    EXPECT_EQ(Parse({seed}).options.text,
              "bad seed '" + std::string(32, '9') + "...' (a whole number 0..4294967295)");
    const std::string option = "--" + std::string(1000, 'x');
    EXPECT_EQ(Parse({option}).options.text, "unknown option '--" + std::string(30, 'x') + "...'");
}

// ---------------------------------------------------------------------------
// --help and --version: the text to print, wherever they stand before "--".

TEST(ParserHelpAndVersion, HelpIsTheSynopsisThenTheOptions)
{
    const SchemeToolOptions help = Parse({"#FF0000", "--help", "--bogus"}).options;
    ASSERT_EQ(help.action, Action::Print);
    EXPECT_THAT(help.text, StartsWith(std::string(huevora::kSchemeToolSynopsis) +
                                      "\nPrint the colour scheme"));
    EXPECT_THAT(help.text, HasSubstr("  -f, --format=FORMAT  plain (the default)"));
    EXPECT_EQ(help.text.back(), '\n');
}

TEST(ParserHelpAndVersion, WinOverOptionsThatDoNotGoTogether)
{
    // Those are judged once every option is read; --help stops the reading.
    EXPECT_EQ(Parse({"--contrast", "-f", "css", "--he"}).options.action, Action::Print);
    EXPECT_EQ(Parse({"--random", "#FF0000", "--vers"}).options.action, Action::Print);
}

TEST(ParserHelpAndVersion, FirstOfThemWins)
{
    EXPECT_EQ(Parse({"--version", "--help"}).options.text,
              "huevora-scheme " HUEVORA_VERSION_TEXT "\n");
    EXPECT_THAT(Parse({"--help", "--version"}).options.text, StartsWith("Usage: "));
}

TEST(ParserHelpAndVersion, AfterDoubleDashAreCodes)
{
    const Parsed parsed = Parse({"--", "--help", "--version"});
    EXPECT_EQ(parsed.options.action, Action::Run);
    EXPECT_EQ(parsed.codes, (Codes{{2, "--help"}, {3, "--version"}}));
}

// getopt keeps its place in globals; a parse must not start where the one
// before it stopped, halfway through a group of short options.
TEST(Parser, StartsAfreshAfterAParseStoppedWithinAWord)
{
    EXPECT_EQ(Parse({"-xy"}).options.text, "unknown option '-xy'");
    const Parsed parsed = Parse({"-fcss", "F00"});
    ASSERT_EQ(parsed.options.action, Action::Run) << parsed.options.text;
    EXPECT_EQ(parsed.options.format.format, SchemeFormat::Css);
    EXPECT_EQ(parsed.codes, (Codes{{2, "F00"}}));
}

}  // namespace
