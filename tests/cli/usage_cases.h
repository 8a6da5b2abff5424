// Every usage error of huevora-scheme with its complaint, exactly. The
// parser's own test (options_test) and the end-to-end one (formats_test, the
// complaint's frame and exit status 2) go through the same rows.
#pragma once

#include <string>
#include <vector>

namespace huevora::test {

// One command line that must be refused, paired with the text expected for it. A row stands by
// itself and depends on no other row, so rows can be added or moved freely. When a row holds more
// than one mistake, its message also fixes which one is reported: with gpl, both --contrast and
// --notation are out of place, and the row expects the complaint about --contrast.
struct UsageCase {
    // Tells the rows apart. The names here are unique and made of letters only, which also fits
    // what googletest accepts as the name of a parameterised test; keep new ones that way, without
    // blanks, dashes or underscores.
    const char* name;
    // The words after the program name, one string for each argument, as a shell would pass them
    // on after removing quotes. "--seed= 5" is therefore a single argument with a blank inside.
    // Positions in messages count from 1 over this list, options and "--" included: in
    // {"--seed=1", "--", "-F00"} the code is argument 3, and in {"#FF0000", "F00", "--random"} the
    // first code is argument 1.
    std::vector<std::string> args;
    // The bare complaint, without the frame around it. Escapes are doubled here because the
    // expected text holds visible characters: the argument has the single byte \x1b, while the
    // message has a backslash, an x, a 1 and a capital B. A newline likewise appears as a
    // backslash and an n.
    const char* message;
};

// Being inline, this is one array shared by all sources that include the header. The lists of
// allowed values are spelled out in several rows, so a new format or notation means editing each
// of them. Range rows sit next to the limits: 4294967296 is one above the largest seed, and
// severities 0 and 110 are one step outside 10 to 100. In string literals a hex escape swallows
// every hex digit after it; "\x1bgus" works because g is not one, but a following letter from a to
// f would need the literal split in two.
inline const UsageCase kUsageCases[] = {
    {"UnknownFormat",
     {"--format=yaml", "#FF0000"},
     "unknown format 'yaml' (plain, css, json, gpl or html)"},
    {"FormatIsCaseSensitive",
     {"-f", "JSON", "#FF0000"},
     "unknown format 'JSON' (plain, css, json, gpl or html)"},
    {"EmptyFormat", {"--format=", "#FF0000"}, "unknown format '' (plain, css, json, gpl or html)"},
    {"FormatWithoutValue", {"#FF0000", "--format"}, "option '--format' needs a value"},
    {"ShortFormatWithoutValue", {"-f"}, "option '-f' needs a value"},
    {"NegativeSeed", {"--seed=-1"}, "bad seed '-1' (a whole number 0..4294967295)"},
    {"SeedTooLarge", {"--seed=4294967296"}, "bad seed '4294967296' (a whole number 0..4294967295)"},
    {"SeedWithSign", {"--seed=+5"}, "bad seed '+5' (a whole number 0..4294967295)"},
    {"SeedWithBlank", {"--seed= 5"}, "bad seed ' 5' (a whole number 0..4294967295)"},
    {"SeedInHex", {"--seed=0x10"}, "bad seed '0x10' (a whole number 0..4294967295)"},
    {"EmptySeed", {"--seed="}, "bad seed '' (a whole number 0..4294967295)"},
    {"UnknownColorWhen",
     {"--color=sometimes", "#FF0000"},
     "bad value 'sometimes' for --color (auto, always or never)"},
    {"EmptyColorWhen", {"--color=", "#FF0000"}, "bad value '' for --color (auto, always or never)"},
    {"UnknownNotation",
     {"-f", "css", "--notation=cmyk", "#FF0000"},
     "bad value 'cmyk' for --notation (hex, rgb, hsl, hwb, lab, lch, oklab, oklch or p3)"},
    {"NotationIsCaseSensitive",
     {"-f", "json", "--notation=P3", "#FF0000"},
     "bad value 'P3' for --notation (hex, rgb, hsl, hwb, lab, lch, oklab, oklch or p3)"},
    {"UnknownVision",
     {"--vision=monochromacy", "#FF0000"},
     "bad value 'monochromacy' for --vision (protanopia, deuteranopia, tritanopia or "
     "achromatopsia)"},
    {"VisionWithoutValue", {"--vision"}, "option '--vision' needs a value"},
    {"VisionWithContrast",
     {"--vision=tritanopia", "--contrast", "#FF0000"},
     "--vision and --contrast cannot be combined"},
    {"SeverityOffTheSteps",
     {"--vision=protanopia", "--severity=55", "#FF0000"},
     "bad value '55' for --severity (10, 20, ... or 100)"},
    {"SeverityZero",
     {"--vision=protanopia", "--severity=0", "#FF0000"},
     "bad value '0' for --severity (10, 20, ... or 100)"},
    {"SeverityAboveFull",
     {"--vision=protanopia", "--severity=110", "#FF0000"},
     "bad value '110' for --severity (10, 20, ... or 100)"},
    {"SeverityWithPercent",
     {"--vision=protanopia", "--severity=60%", "#FF0000"},
     "bad value '60%' for --severity (10, 20, ... or 100)"},
    {"SeverityWithoutVision",
     {"--severity=60", "#FF0000"},
     "--severity works with --vision only"},
    {"SeverityWithAchromatopsia",
     {"--severity=100", "--vision=achromatopsia", "#FF0000"},
     "--severity does not apply to achromatopsia"},
    {"NamesWithPlain", {"--names", "#FF0000"}, "--names works with the json format only"},
    {"NamesWithCss",
     {"--names", "-f", "css", "#FF0000"},
     "--names works with the json format only"},
    {"ValueForNames", {"--names=yes", "#FF0000"}, "option '--names=yes' takes no value"},
    {"NotationWithoutValue", {"-f", "css", "--notation"}, "option '--notation' needs a value"},
    {"NotationWithPlain",
     {"--notation=rgb", "#FF0000"},
     "--notation works with the css and json formats only"},
    {"HexNotationWithPlain",
     {"--notation=hex", "#FF0000"},
     "--notation works with the css and json formats only"},
    {"NotationWithGpl",
     {"-f", "gpl", "--notation=hsl"},
     "--notation works with the css and json formats only"},
    {"NotationWithHtml",
     {"--notation=oklch", "-f", "html", "#FF0000"},
     "--notation works with the css and json formats only"},
    {"RandomWithACode", {"--random", "#FF0000"}, "--random takes no CODE (argument 2)"},
    {"SeedWithACodeAfterDoubleDash",
     {"--seed=1", "--", "-F00"},
     "--random takes no CODE (argument 3)"},
    {"ContrastWithCss",
     {"--contrast", "-f", "css", "#FF0000"},
     "--contrast works with the plain and json formats only"},
    {"ContrastWithGpl",
     {"--format=gpl", "--contrast"},
     "--contrast works with the plain and json formats only"},
    {"ContrastWithHtml",
     {"--format=html", "--contrast", "#FF0000"},
     "--contrast works with the plain and json formats only"},
    {"UnknownLongOption", {"#FF0000", "--colour=always"}, "unknown option '--colour=always'"},
    {"AmbiguousOption", {"--co", "#FF0000"}, "ambiguous option '--co' (--contrast, --color)"},
    {"ValueForAFlag", {"--contrast=yes", "#FF0000"}, "option '--contrast=yes' takes no value"},
    {"UnknownShortOption", {"-x", "#FF0000"}, "unknown option '-x'"},

    // The forms getopt_long reads, each refused in its own words.
    {"UnknownShortOptionsGrouped", {"-xf", "css"}, "unknown option '-xf'"},
    {"AmbiguousWithAValue", {"--co=x"}, "ambiguous option '--co=x' (--contrast, --color)"},
    {"ValueForAShortenedFlag", {"--ran=1"}, "option '--ran=1' takes no value"},
    {"ValueForHelp", {"--help=all"}, "option '--help=all' takes no value"},
    {"ValueForVersion", {"--version="}, "option '--version=' takes no value"},
    {"SeedWithoutValue", {"--seed"}, "option '--seed' needs a value"},
    {"ShortenedWithoutValue", {"--not"}, "option '--not' needs a value"},
    // A required value is the next argument, whatever it is.
    {"DoubleDashAsTheFormat",
     {"-f", "--", "F00"},
     "unknown format '--' (plain, css, json, gpl or html)"},
    {"ContrastIsJudgedBeforeNotation",
     {"-f", "gpl", "--notation=rgb", "--contrast"},
     "--contrast works with the plain and json formats only"},
    {"RandomAfterACode", {"#FF0000", "F00", "--random"}, "--random takes no CODE (argument 1)"},
    // The first mistake is the one told, and --help after it is too late.
    {"FirstMistakeIsTold",
     {"--format=yaml", "--bogus"},
     "unknown format 'yaml' (plain, css, json, gpl or html)"},
    {"HelpAfterAMistake", {"--bogus", "--help"}, "unknown option '--bogus'"},
    // A value is quoted as a bad code is: escaped (a terminal must not act on
    // what was typed); options_test has those cut to their first 32 bytes.
    {"ControlCharactersInAValue",
     {"--format=\x1b[31m\x07\n", "#FF0000"},
     "unknown format '\\x1B[31m\\x07\\n' (plain, css, json, gpl or html)"},
    {"NotUtf8InAValue", {"--color=\xff\xfe"}, "bad value '\\xFF\\xFE' for --color (auto, always or never)"},
    {"ControlCharactersInAnOption", {"--bo\x1bgus"}, "unknown option '--bo\\x1Bgus'"},

};

}  // namespace huevora::test
