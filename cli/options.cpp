// Reading huevora-scheme's arguments. getopt_long does the GNU parts
// (shortened long options, option values glued or separate, "--"); the
// complaints are this tool's own, with the word as the user typed it.

#include "options.h"

#include <huevora/css_read.h>

#include "huevora_version.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace huevora {

namespace {

// Printed by --help straight after kSchemeToolSynopsis. The words and limits in it are plain text,
// not built from the tables and checks below: a new row in kFormats, or another range in
// ParseSteps, changes what is accepted but not what is printed here, so both have to be edited
// together.
constexpr std::string_view kHelpText =
    "\n"
    "Print the colour scheme of each colour CODE: the colour itself, a lighter\n"
    "or darker shade, two companion colours and two greys, in that order.\n"
    "\n"
    "A CODE is an HTML hex code, #RRGGBB or #RGB (any first character may stand\n"
    "for '#'), RRGGBB or RGB, or any CSS colour: #RRGGBBAA, #RGBA, a named\n"
    "colour (rebeccapurple), rgb(), hsl(), hwb(), lab(), lch(), oklab(), oklch()\n"
    "or color(srgb|display-p3 ...), as a style sheet writes it (one argument,\n"
    "so quote its spaces). Its alpha must be 1: there is no transparency. A\n"
    "colour outside sRGB is brought in by CSS's gamut mapping, and every\n"
    "colour is rounded to 8 bits a channel, halves to even.\n"
    "With --palette-in=FILE, the colours of that palette are the CODEs.\n"
    "With no CODE, read one code per line from standard input (the spaces in a\n"
    "notation belong to it); a trailing\n"
    "\"\\n\" or \"\\r\\n\" ends a line, nothing else is trimmed (but a UTF-8\n"
    "byte-order mark at the very start of the input is skipped).\n"
    "\n"
    "  -f, --format=FORMAT  plain (the default), css, json, gpl, html, or a palette\n"
    "                       file: ase, aco, kpl, soc, scribus or paintnet; see below\n"
    "      --palette-in=FILE\n"
    "                       the colours of the palette FILE (GIMP, ASE, ACO,\n"
    "                       Krita, LibreOffice, Scribus, Paint.NET, CSS custom\n"
    "                       properties, JSON or codes, told by its contents) as\n"
    "                       the CODEs, in order; takes no CODE\n"
    "      --contrast       (plain, json) the WCAG 2 contrast ratio of every pair\n"
    "                       of the six colours\n"
    "      --random         the scheme of a random primary, drawn as the window's\n"
    "                       \"Create random color\" button draws it; takes no CODE\n"
    "                       and reads no standard input\n"
    "      --seed=N         draw from seed N (0..4294967295) instead of the\n"
    "                       milliseconds since midnight UTC; implies --random\n"
    "      --notation=N     (css, json) write each colour as hex (the default,\n"
    "                       #336699), rgb (rgb(51, 102, 153)), hsl, hwb, lab,\n"
    "                       lch, oklab, oklch or p3 (color(display-p3 ...))\n"
    "      --vision=V       print the six colours as they look with protanopia,\n"
    "                       deuteranopia, tritanopia or achromatopsia (Machado,\n"
    "                       Oliveira and Fernandes 2009; achromatopsia: the grey\n"
    "                       of the same luminance) in place of the colours\n"
    "      --severity=P     (--vision, not achromatopsia) 10, 20, ... or 100\n"
    "                       (the default) percent: protanomaly and the like\n"
    "      --names          (json) add \"names\", the nearest CSS named colour of\n"
    "                       each: \"red\" when exact, else \"near steelblue\"\n"
    "      --fix=RATIO      in place of each scheme, the colour nearest to CODE\n"
    "                       (CIEDE2000) of all 16,777,216 whose WCAG 2 contrast\n"
    "                       ratio with --against is at least RATIO: a number\n"
    "                       from 1 to 21, or AA (4.5), AAA (7) or AA-large (3)\n"
    "                       in any case; plain and json only, see below\n"
    "      --against=CODE   (--fix) the colour the ratio is measured against\n"
    "      --harmony=RULE   print the row of RULE in place of the scheme, the\n"
    "                       colour itself first: complementary (hue + 180), split\n"
    "                       (+ 150, + 210), analogous (- 30, + 30), triadic (+ 120,\n"
    "                       + 240), square (+ 90, + 180, + 270), rectangle (+ 60,\n"
    "                       + 180, + 240), or the mixes in Oklab tints (20, 40, 60\n"
    "                       and 80 % white), shades (black) or tones (the grey of\n"
    "                       the colour's own Oklab lightness)\n"
    "      --wheel=W        (--harmony, its hue rules) the wheel the hue turns on:\n"
    "                       oklch (the default: lightness and chroma held, then\n"
    "                       CSS Color 4's gamut mapping) or hsl (saturation and\n"
    "                       lightness held, exact); the wheels give other colours\n"
    "      --blend=CODE     print the blend of each colour with CODE (read as any\n"
    "                       CODE is) in place of the scheme, mixed in Oklab,\n"
    "                       both ends included\n"
    "      --steps=N        (--blend) the blend's colours, 3 to 16 (default 5)\n"
    "      --color[=WHEN]   (plain) show each code on a block of its own colour:\n"
    "                       auto (the default: when standard output is a terminal\n"
    "                       and NO_COLOR is unset or empty), always (also a bare\n"
    "                       --color) or never\n"
    "      --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "  --                   end the options: every later argument is a CODE, even\n"
    "                       one starting with '-' such as -FF0000. A lone '-' is a\n"
    "                       CODE too.\n"
    "\n"
    "Formats, for #336699:\n"
    "  plain  one line of six codes:\n"
    "           #336699 #4D99E6 #998832 #E6B34D #666666 #999999\n"
    "         with --contrast, a table under each line: the ratio of the row's\n"
    "         colour against the column's, two decimals, marked AA (>= 4.5) or\n"
    "         AAA (>= 7) when it passes for normal text; an empty line ends it.\n"
    "         The mark judges the exact ratio, so a 4.499 shown as 4.50 has none.\n"
    "           #336699 #4D99E6 #998832 #E6B34D #666666 #999999\n"
    "                    #336699    #4D99E6    #998832    #E6B34D    #666666  ...\n"
    "           #336699   1.00       2.00       1.69       3.12       1.04    ...\n"
    "           ... (six rows)\n"
    "  css    a block of six custom properties, for one CODE on :root:\n"
    "           :root {\n"
    "             --huevora-primary: #336699;\n"
    "             --huevora-shade: #4D99E6;\n"
    "             --huevora-companion-1: #998832;\n"
    "             --huevora-companion-2: #E6B34D;\n"
    "             --huevora-contrast-grey: #666666;\n"
    "             --huevora-equal-grey: #999999;\n"
    "           }\n"
    "         for several CODEs (arguments or lines), one block for each, on the\n"
    "         class named after its primary: .huevora-336699 { ... }\n"
    "  json   JSON Lines, one object for each CODE; \"input\" is the CODE as\n"
    "         given (with --random, the drawn primary); --contrast adds\n"
    "         \"contrast\", the 6x6 matrix of ratios:\n"
    "           {\"input\":\"#336699\",\"colors\":[\"#336699\",\"#4D99E6\",\"#998832\",\n"
    "           \"#E6B34D\",\"#666666\",\"#999999\"]}   (on one line)\n"
    "  gpl    one GIMP palette (GIMP, Inkscape, Krita) for all CODEs, six entries\n"
    "         each, six columns:\n"
    "           GIMP Palette\n"
    "           Name: Huevora scheme\n"
    "           Columns: 6\n"
    "           51 102 153<TAB>#336699 primary\n"
    "           77 153 230<TAB>#4D99E6 shade   ... then companion 1, companion 2,\n"
    "                                          contrast grey, equal grey\n"
    "  ase, aco, kpl, soc, scribus, paintnet\n"
    "         the same entries as gpl in one file of that format: Adobe Swatch\n"
    "         Exchange, Adobe Color Swatch, Krita palette, LibreOffice palette,\n"
    "         Scribus colours, Paint.NET palette (which holds no names). ase, aco\n"
    "         and kpl are binary: written to a file or a pipe, never a terminal.\n"
    "  html   the page the window's \"Export colors to HTML file\" writes, byte\n"
    "         for byte: for one CODE exactly that file (no line break at the\n"
    "         end); for several, one page a line.\n"
    "           <html><head><title>Colors created by Huevora</title>...</html>\n"
    "\n"
    "With --fix, for huevora-scheme --fix=AA --against=FFF 777777:\n"
    "  plain  the code, the colour found, its ratio (as --contrast writes\n"
    "         ratios, exact ratio judged) and its CIEDE2000 difference from the\n"
    "         code, two decimals; the code and \"none\" when no colour reaches\n"
    "         RATIO against that colour. Codes are written #RRGGBB.\n"
    "           #777777 #767676 4.54 0.40\n"
    "  json   one object a code; \"target\" is RATIO as a number, and\n"
    "         \"fixed\", \"ratio\" and \"difference\" are null for none:\n"
    "           {\"code\":\"#777777\",\"against\":\"#FFFFFF\",\"target\":4.5,\n"
    "           \"fixed\":\"#767676\",\"ratio\":4.54,\"difference\":0.40}   (on one line)\n"
    "With --harmony or --blend each format writes the row instead of the six:\n"
    "plain the row's codes on one line; css the properties named by the row's\n"
    "word and the colour's number, the colour itself being 1\n"
    "(--huevora-triadic-1, --huevora-split-2, --huevora-blend-3); json the same\n"
    "object with the row's colours; gpl entries named by the row's name and\n"
    "number (\"Triadic 1\", \"Split complementary 2\", \"Blend 3\"), as many\n"
    "columns as colours; html one block a colour. --vision shows the row as\n"
    "that vision sees it; --contrast does not combine with them.\n"
    "\n"
    "A bad CODE is reported on standard error as \"argument N\" (counting every\n"
    "argument) or \"line N\" and the others are still printed. The report quotes\n"
    "at most 32 bytes of it, control characters and bytes that are not UTF-8\n"
    "written as escapes (\\r, \\x1B).\n"
    "A palette FILE that cannot be read gets one message naming it and what\n"
    "is wrong; colours that are not opaque lose their alpha, said once.\n"
    "Exit status: 0 if every CODE was good, 1 if one was not, the palette FILE\n"
    "could not be read or input or output failed, 2 for a usage error (an\n"
    "unknown option, a bad value for --format, --seed, --color, --notation,\n"
    "--vision or --severity, --contrast with css, gpl or html, --notation with\n"
    "plain, gpl or html, --names with any format but json, --vision with\n"
    "--contrast, --severity without --vision or with achromatopsia, a bad\n"
    "--harmony, --wheel, --blend or --steps, --wheel without --harmony or with\n"
    "tints, shades or tones, --steps without --blend, --harmony with --blend,\n"
    "--contrast with either, a CODE with --random or --palette-in, --random\n"
    "with --palette-in, ase, aco or kpl to a terminal, a bad value for --fix\n"
    "or --against, --fix without --against, with --contrast, --vision,\n"
    "--names, --notation, --random, --harmony or --blend or with any format\n"
    "but plain and json, --against without --fix); a usage error\n"
    "prints nothing on standard output.\n";

// A whole decimal number 0..4294967295: digits only, no sign or blank.
std::optional<std::uint32_t> ParseSeed(std::string_view text)
{
    // The 32-bit type sets the upper limit: from_chars reports 4294967296 as out of range instead
    // of wrapping it to 0. An unsigned target also takes no minus sign, so "-1" fails without a
    // test of its own.
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // pointer has to be compared too: "12x" parses as 12 with the pointer at the x, and is refused
    // here.
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

// The value of `text` in a table of names, or nothing.
template <typename T, std::size_t N>
std::optional<T> Lookup(const std::pair<std::string_view, T> (&table)[N], std::string_view text)
{
    // The whole word has to match, in the same case: getopt_long accepts shortened option names,
    // but a value such as "js" or "JSON" finds nothing in a table that holds "json". N is deduced
    // from the array, so a table can grow without a count to update.
    for (const auto& [name, value] : table)
        if (text == name)
            return value;
    return std::nullopt;
}

// Knows just the formats that FormatLine writes directly. The caller tries this table first and
// ParsePaletteFormat second, so a word must stand in one of the two tables, not both; in both, the
// palette meaning could not be reached.
std::optional<SchemeFormat> ParseFormat(std::string_view text)
{
    static constexpr std::pair<std::string_view, SchemeFormat> kFormats[] = {
        {"plain", SchemeFormat::Plain}, {"css", SchemeFormat::Css},   {"json", SchemeFormat::Json},
        {"gpl", SchemeFormat::Gpl},     {"html", SchemeFormat::Html},
    };
    return Lookup(kFormats, text);
}

// A match here is kept beside the SchemeFormat rather than in it: the palette kinds are files made
// from the gpl text once every code is done, as SchemePalette in main.cpp does.
std::optional<PaletteFileFormat> ParsePaletteFormat(std::string_view text)
{
    static constexpr std::pair<std::string_view, PaletteFileFormat> kPalettes[] = {
        {"ase", PaletteFileFormat::Ase},         {"aco", PaletteFileFormat::Aco},
        {"kpl", PaletteFileFormat::Kpl},         {"soc", PaletteFileFormat::Soc},
        {"scribus", PaletteFileFormat::Scribus}, {"paintnet", PaletteFileFormat::PaintNet},
    };
    return Lookup(kPalettes, text);
}

// No word gives ColourVision::Typical. The checks after the option loop rely on that: they take a
// vision other than Typical as the sign that --vision was given, so a word for Typical would slip
// past them.
std::optional<ColourVision> ParseVision(std::string_view text)
{
    static constexpr std::pair<std::string_view, ColourVision> kVisions[] = {
        {"protanopia", ColourVision::Protan},
        {"deuteranopia", ColourVision::Deutan},
        {"tritanopia", ColourVision::Tritan},
        {"achromatopsia", ColourVision::Achromatopsia},
    };
    return Lookup(kVisions, text);
}

// A whole number in digits only (no sign, no blank) that `wanted` takes.
template <typename Wanted>
std::optional<int> ParseDigits(std::string_view text, Wanted wanted)
{
    // A signed int, unlike the seed's type, so from_chars would accept a leading minus; the test
    // of the first character below is what keeps "-10" out. A plus sign needs no test, as
    // from_chars does not take one.
    int value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The order of the tests matters: empty() comes before front(), which must not be called on an
    // empty view, and `wanted` comes last so that it sees a fully parsed number and not the
    // initial 0. Leading zeros pass, so "010" is 10.
    if (text.empty() || text.front() == '-' || result.ec != std::errc() || result.ptr != end ||
        !wanted(value))
        return std::nullopt;
    return value;
}

// 10, 20, ... or 100.
std::optional<int> ParseSeverity(std::string_view text)
{
    // The predicate decides which values count, so the range and the steps of ten live with the
    // vision code and not here. The complaint in the option loop spells them out by hand.
    return ParseDigits(text, IsColourVisionSeverity);
}

std::optional<HueWheel> ParseWheel(std::string_view text)
{
    static constexpr std::pair<std::string_view, HueWheel> kWheels[] = {
        {"oklch", HueWheel::Oklch},
        {"hsl", HueWheel::Hsl},
    };
    return Lookup(kWheels, text);
}

// kFewestBlendSteps..kMostBlendSteps.
std::optional<int> ParseSteps(std::string_view text)
{
    // Both ends are included. The complaint for --steps and the help text name the limits as the
    // literals 3 and 16, so they have to follow if these constants change.
    return ParseDigits(text, [](int n) { return n >= kFewestBlendSteps && n <= kMostBlendSteps; });
}

// --fix's RATIO: AA, AAA or AA-large in any case, or a decimal number (digits,
// a point and more digits) from 1 to 21.
std::optional<double> ParseFixRatio(std::string_view text)
{
    // Only the typed side is turned to upper case, so `name` must be given in capitals, as
    // "AA-LARGE" is. The sizes are compared first, which keeps std::equal from reading past the
    // end of `name`. The conversion covers a to z by hand and does not depend on the locale.
    const auto named = [text](std::string_view name) {
        return text.size() == name.size() &&
               std::equal(text.begin(), text.end(), name.begin(), [](char a, char b) {
                   return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b;
               });
    };
    if (named("AA"))
        return kContrastAA;
    if (named("AAA"))
        return kContrastAAA;
    if (named("AA-LARGE"))
        return kContrastAALarge;
    // With no point this is npos, and substr(0, npos) below is then the whole text, so "7" is
    // judged as one run of digits and "4.5" as the two runs "4" and "5".
    const std::size_t point = text.find('.');
    const auto digits = [](std::string_view part) {
        return !part.empty() &&
               std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Checked before from_chars, which by itself would take more than the plain notation: "inf",
    // "nan", ".5" and "4." all parse as doubles. Here ".5" fails on its empty left part, "4." on
    // its empty right part, and "1.2.3" because the part after the first point, "2.3", still holds
    // a point.
    if (!digits(text.substr(0, point)) ||
        (point != std::string_view::npos && !digits(text.substr(point + 1))))
        return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    // 21 is the greatest WCAG contrast there is, white against black: (1 + 0.05) / (0 + 0.05).
    // Both limits are accepted themselves; "0.9" and "21.1" are refused, as is a run of digits too
    // long for a double, which comes back with an error code.
    if (result.ec != std::errc() || result.ptr != end || value < 1 || value > 21)
        return std::nullopt;
    return value;
}

// A value as a complaint quotes it: escapes for what could act on a
// terminal, at most kLongestQuote bytes.
std::string Quoted(std::string_view text)
{
    std::string quoted = "'";
    AppendQuotedText(text, quoted, kLongestQuote);
    quoted += "'";
    return quoted;
}

// Sees only values joined on with "=". For a bare --color there is no text to look up, and the
// option loop settles that case before calling this.
std::optional<ColourWhen> ParseColourWhen(std::string_view text)
{
    static constexpr std::pair<std::string_view, ColourWhen> kWhens[] = {
        {"auto", ColourWhen::Auto},
        {"always", ColourWhen::Always},
        {"never", ColourWhen::Never},
    };
    return Lookup(kWhens, text);
}

// getopt_long returns these numbers through the same int as the short option 'f', the 1 of a plain
// argument, and the ':' and '?' of a refusal. Starting at 0x100 puts them above every character
// value, so no case in the switch can collide. A new long option needs a value here, a row in
// kOptions and a case in the switch; without the case it ends up reported as a refused option.
enum LongOnly : int {
    kContrast = 0x100,
    kRandom,
    kSeed,
    kColor,
    kNotation,
    kVision,
    kSeverity,
    kNames,
    kPaletteIn,
    kHarmony,
    kWheel,
    kBlend,
    kSteps,
    kFix,
    kAgainst,
    kHelp,
    kVersion,
};

// --color's value is optional, GNU style: a bare --color means always, and
// the next argument is never taken as its value.
const option kOptions[] = {
    {"format", required_argument, nullptr, 'f'},
    {"contrast", no_argument, nullptr, kContrast},
    {"random", no_argument, nullptr, kRandom},
    {"seed", required_argument, nullptr, kSeed},
    {"color", optional_argument, nullptr, kColor},
    {"notation", required_argument, nullptr, kNotation},
    {"vision", required_argument, nullptr, kVision},
    {"severity", required_argument, nullptr, kSeverity},
    {"names", no_argument, nullptr, kNames},
    {"palette-in", required_argument, nullptr, kPaletteIn},
    {"harmony", required_argument, nullptr, kHarmony},
    {"wheel", required_argument, nullptr, kWheel},
    {"blend", required_argument, nullptr, kBlend},
    {"steps", required_argument, nullptr, kSteps},
    {"fix", required_argument, nullptr, kFix},
    {"against", required_argument, nullptr, kAgainst},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// Why getopt_long refused `argument` (the whole word as typed).
std::string RefusedOption(std::string_view argument)
{
    // getopt_long gives the same '?' for an unknown name, an ambiguous one and a value where none
    // belongs. This works out which it was by repeating its prefix match over kOptions. A short
    // option such as "-x" skips all of it and is reported as unknown.
    if (argument.starts_with("--")) {
        // The name without its dashes and without "=value": in "--co=red" the '=' is at 4, so two
        // characters are taken, "co". Without an '=' the count is npos - 2, still far longer than
        // any argument, and substr stops at the end of the text.
        const std::string_view name = argument.substr(2, argument.find('=') - 2);
        std::string matches;
        int count = 0;
        for (const option* o = kOptions; o->name != nullptr; ++o) {
            // An abbreviation matches by its beginning: "--se" collects " (--seed, --severity",
            // and the closing bracket is added where the text is returned. No name in kOptions is
            // the beginning of another, so a name typed in full counts once; a pair like that
            // would make the shorter one look ambiguous here.
            if (std::string_view(o->name).starts_with(name)) {
                matches += count++ == 0 ? " (--" : ", --";
                matches += o->name;
            }
        }
        if (count > 1)
            return "ambiguous option " + Quoted(argument) + matches + ")";
        // A single match means the name itself was fine, so the '=' is what was refused, as in
        // "--names=1". An option that lacks its value does not arrive here: it comes back as ':'
        // and has its own case in the switch.
        if (count == 1 && argument.find('=') != std::string_view::npos)
            return "option " + Quoted(argument) + " takes no value";
    }
    return "unknown option " + Quoted(argument);
}

SchemeToolOptions UsageError(std::string text)
{
    SchemeToolOptions refused;
    refused.action = SchemeToolOptions::Action::UsageError;
    refused.text = std::move(text);
    return refused;
}

// Shared by --help and --version. Like UsageError it leaves the other fields at their defaults;
// the caller writes `text` to standard output and reads nothing else from the result.
SchemeToolOptions Print(std::string text)
{
    SchemeToolOptions print;
    print.action = SchemeToolOptions::Action::Print;
    print.text = std::move(text);
    return print;
}

}  // namespace

std::span<const option> SchemeToolLongOptions()
{
    // Leaves out the closing row of nulls, which getopt_long needs to find the end but which is no
    // option. The span points into the static table, so it stays valid for as long as the program
    // runs.
    return {kOptions, std::size(kOptions) - 1};
}

// Works in two passes. The loop reads the words in order and returns at the first bad value; the
// checks after it judge combinations, once everything is known, so "--severity=50
// --vision=protanopia" works in either order. Where several combinations are wrong, the first
// check that fails gives the message. The codes are kept as views of argv, which has to outlive
// the result, and getopt's state is global, so two parses must not run at the same time.
SchemeToolOptions ParseSchemeToolOptions(int argc, char* argv[])
{
    SchemeToolOptions parsed;
    SchemeRun& format = parsed.format;
    format.options.siteAddress = HUEVORA_SITE_ADDRESS;
    // These flags record that an option was typed, where its stored value cannot tell:
    // "--notation=hex" stores the same as no --notation, yet must be refused with plain.
    // --contrast, --random and --names need no flag because nothing turns them off again, and
    // --fix and --palette-in are optionals that are empty until given.
    bool notationGiven = false;
    bool severityGiven = false;
    bool harmonyGiven = false;
    bool wheelGiven = false;
    bool blendGiven = false;
    bool stepsGiven = false;
    // The loop fills in the rule, wheel, other colour and steps, but leaves `kind` alone. It is
    // set near the end, after --harmony and --blend are known not to stand together.
    RowChoice& row = parsed.changes.row;
    bool againstGiven = false;

    // '-': every argument is seen in order (a code comes back as 1), so a
    // code's place is known and options count wherever they stand before
    // "--". ':': a missing value is told apart from an unknown option.
    // optind 0 makes glibc's getopt start afresh, whatever an earlier parse
    // left behind.
    opterr = 0;
    optind = 0;
    for (;;) {
        // The argument getopt_long looks at now (it moves optind from 0 to 1
        // on the first call).
        const int at = std::max(optind, 1);
        // Because of the leading '-', plain arguments do not end the loop: -1 comes at the end of
        // argv or just past a "--". The names in kOptions may be shortened by the user as long as
        // one option fits.
        const int option = getopt_long(argc, argv, "-:f:", kOptions, nullptr);
        if (option == -1)
            break;
        switch (option) {
        // getopt_long has already moved past the argument, so optind - 1 is its place in argv.
        // Options and their values are counted too: in "huevora-scheme -f css FFF" the code is
        // argument 3, the number a complaint about it shows.
        case 1: parsed.codes.emplace_back(optind - 1, optarg); break;
        case 'f':
            // The last -f counts. "-f ase -f css" has to clear the palette as well as set the
            // format, or Run would still go to SchemePalette and write an ase file.
            if (const auto value = ParseFormat(optarg)) {
                format.format = *value;
                parsed.palette.reset();
            } else if (const auto palette = ParsePaletteFormat(optarg)) {
                // SchemePalette gathers the schemes as gpl text and reads that back, so the
                // underlying format must be Gpl. The checks below see Gpl too, which is how
                // --contrast, --notation, --names and --fix come to be refused with the palette
                // files without any test of `palette`.
                format.format = SchemeFormat::Gpl;
                parsed.palette = *palette;
            } else {
                return UsageError("unknown format " + Quoted(optarg) +
                                  " (plain, css, json, gpl, html, ase, aco, kpl, soc, scribus or "
                                  "paintnet)");
            }
            break;
        case kContrast: format.options.contrast = true; break;
        case kRandom: parsed.random = true; break;
        case kSeed:
            // Stored before it is tested: an empty optional after this line means a bad number,
            // and the return drops it. A seed of 0 is a value like any other, since the test asks
            // whether there is one and not whether it is nonzero.
            parsed.seed = ParseSeed(optarg);
            if (!parsed.seed)
                return UsageError("bad seed " + Quoted(optarg) + " (a whole number 0..4294967295)");
            // From here on --seed is treated as --random, including its conflicts: "--seed=5 FFF"
            // is refused with the message that --random takes no CODE.
            parsed.random = true;
            break;
        case kColor:
            // optarg is null for a bare --color, and must be tested before it is made into a
            // string_view. "--color=" is another case: its value is there but empty, matches no
            // word and is refused. In "--color never" the second word is read as a CODE.
            if (optarg == nullptr)
                parsed.colour = ColourWhen::Always;
            else if (const auto value = ParseColourWhen(optarg))
                parsed.colour = *value;
            else
                return UsageError("bad value " + Quoted(optarg) +
                                  " for --color (auto, always or never)");
            break;
        case kNotation:
            if (const auto value = ParseNotation(optarg))
                format.options.notation = *value;
            else
                return UsageError("bad value " + Quoted(optarg) + " for --notation (" +
                                  std::string(kNotationNames) + ")");
            notationGiven = true;
            break;
        case kVision:
            if (const auto value = ParseVision(optarg))
                parsed.changes.vision = *value;
            else
                return UsageError("bad value " + Quoted(optarg) +
                                  " for --vision (protanopia, deuteranopia, tritanopia or "
                                  "achromatopsia)");
            break;
        case kSeverity:
            // Whether a severity makes sense depends on --vision, which may still follow, so here
            // only the number is judged.
            if (const auto value = ParseSeverity(optarg))
                parsed.changes.severity = *value;
            else
                return UsageError("bad value " + Quoted(optarg) +
                                  " for --severity (10, 20, ... or 100)");
            severityGiven = true;
            break;
        case kNames: parsed.changes.names = true; break;
        // Only the path is kept. The file is opened by Run once parsing has succeeded, so a usage
        // error is reported before any trouble with the file.
        case kPaletteIn: parsed.paletteIn = optarg; break;
        case kHarmony:
            if (const auto value = ParseHarmonyRule(optarg))
                row.rule = *value;
            else
                return UsageError("bad value " + Quoted(optarg) + " for --harmony (" +
                                  std::string(kHarmonyWords) + ")");
            harmonyGiven = true;
            break;
        case kWheel:
            if (const auto value = ParseWheel(optarg))
                row.wheel = *value;
            else
                return UsageError("bad value " + Quoted(optarg) + " for --wheel (oklch or hsl)");
            wheelGiven = true;
            break;
        case kBlend:
            // Read as every CODE is: any CSS colour.
            if (const CssReadResult read = ReadCssColor(optarg))
                row.other = read.color;
            else
                return UsageError("--blend: " + ComplaintText(*read.error, kLongestQuote));
            blendGiven = true;
            break;
        case kSteps:
            if (const auto value = ParseSteps(optarg))
                row.steps = *value;
            else
                return UsageError("bad value " + Quoted(optarg) +
                                  " for --steps (a whole number 3 to 16)");
            stepsGiven = true;
            break;
        case kFix:
            // The optional serves as the result of the parse and as the mark that --fix was given,
            // which the checks below and SchemeOfLinesInParallel both test.
            parsed.changes.fixRatio = ParseFixRatio(optarg);
            if (!parsed.changes.fixRatio)
                return UsageError("bad value " + Quoted(optarg) +
                                  " for --fix (a number from 1 to 21, AA, AAA or AA-large)");
            break;
        case kAgainst:
            // Read as every CODE is: any CSS colour.
            if (const CssReadResult read = ReadCssColor(optarg))
                parsed.changes.fixAgainst = read.color;
            else
                return UsageError("bad value " + Quoted(optarg) +
                                  " for --against (a colour code such as #336699)");
            againstGiven = true;
            break;
        // Returns from inside the loop, so the combination checks are not reached and later words
        // are not looked at: "--help --bogus" prints the help, while "--bogus --help" is a usage
        // error.
        case kHelp: return Print(std::string(kSchemeToolSynopsis) + std::string(kHelpText));
        case kVersion: return Print("huevora-scheme " HUEVORA_VERSION_TEXT "\n");
        // Uses `at`, taken before the call, because optind has moved on by now and for a missing
        // value would point past the last argument.
        case ':': return UsageError("option " + Quoted(argv[at]) + " needs a value");
        default: return UsageError(RefusedOption(argv[at]));
        }
    }
    // Picks up what follows "--", which the loop did not see; without a "--" optind equals argc
    // and nothing is added. The index is the argv place again, so numbering carries on: in
    // "huevora-scheme FFF -- -FF0000" the codes are arguments 1 and 3.
    for (int i = optind; i < argc; ++i)
        parsed.codes.emplace_back(i, argv[i]);

    if (parsed.changes.fixRatio) {
        if (!againstGiven)
            return UsageError("--fix needs --against");
        // The order of the rows decides which conflict is named when there are several.
        // --severity, --wheel and --steps need no row: each requires --vision, --harmony or
        // --blend, which are refused here, so the checks further down catch them when they stand
        // alone.
        const std::pair<bool, std::string_view> others[] = {
            {format.options.contrast, "--contrast"},
            {parsed.changes.vision != ColourVision::Typical, "--vision"},
            {parsed.changes.names, "--names"},
            {notationGiven, "--notation"},
            {parsed.random, "--random"},
            {harmonyGiven, "--harmony"},
            {blendGiven, "--blend"},
        };
        for (const auto& [given, name] : others)
            if (given)
                return UsageError("--fix and " + std::string(name) + " cannot be combined");
        // The palette files fail here as well, since their format was set to Gpl in the loop.
        if (format.format != SchemeFormat::Plain && format.format != SchemeFormat::Json)
            return UsageError("--fix works with the plain and json formats only");
    } else if (againstGiven) {
        return UsageError("--against works with --fix only");
    }
    if (format.options.contrast && format.format != SchemeFormat::Plain &&
        format.format != SchemeFormat::Json)
        return UsageError("--contrast works with the plain and json formats only");
    // Even --notation=hex: a notation the format cannot show is a mistake
    // worth telling, whichever it is.
    if (notationGiven && format.format != SchemeFormat::Css && format.format != SchemeFormat::Json)
        return UsageError("--notation works with the css and json formats only");
    if (parsed.changes.names && format.format != SchemeFormat::Json)
        return UsageError("--names works with the json format only");
    const ColourVision vision = parsed.changes.vision;
    if (vision != ColourVision::Typical && format.options.contrast)
        return UsageError("--vision and --contrast cannot be combined");
    if (severityGiven && vision == ColourVision::Typical)
        return UsageError("--severity works with --vision only");
    if (severityGiven && vision == ColourVision::Achromatopsia)
        return UsageError("--severity does not apply to achromatopsia");
    if (parsed.paletteIn && parsed.random)
        return UsageError("--palette-in and --random cannot be combined");
    // Run appends the file's colours to `codes`, numbered from 1, so the list has to be empty at
    // this point or two codes could share a number. The message gives the place of the first CODE
    // typed.
    if (parsed.paletteIn && !parsed.codes.empty())
        return UsageError("--palette-in takes no CODE (argument " +
                          std::to_string(parsed.codes.front().first) + ")");
    if (harmonyGiven && blendGiven)
        return UsageError("--harmony and --blend cannot be combined");
    if (wheelGiven && !harmonyGiven)
        return UsageError("--wheel works with --harmony only");
    // Comes after the check for --harmony, so row.rule is known to be the user's choice and not a
    // default. Tints, shades and tones turn no hue, and a wheel would have no effect on them.
    if (wheelGiven && !TurnsHue(row.rule))
        return UsageError("--wheel does not apply to --harmony=" +
                          std::string(HarmonyWord(row.rule)) + ", which mixes in Oklab");
    if (stepsGiven && !blendGiven)
        return UsageError("--steps works with --blend only");
    // At most one of these two assignments happens, because --harmony together with --blend has
    // already been refused. The next check leans on that: a kind other than Scheme without
    // --harmony must come from --blend, so the message names the right option.
    if (harmonyGiven)
        row.kind = RowChoice::Kind::Harmony;
    if (blendGiven)
        row.kind = RowChoice::Kind::Blend;
    if (row.kind != RowChoice::Kind::Scheme && format.options.contrast)
        return UsageError(std::string(harmonyGiven ? "--harmony" : "--blend") +
                          " and --contrast cannot be combined");
    // Run replaces the whole list with the one drawn colour, so a CODE let through here would
    // vanish without a word. After --seed alone this applies too, as it sets `random`.
    if (parsed.random && !parsed.codes.empty())
        return UsageError("--random takes no CODE (argument " +
                          std::to_string(parsed.codes.front().first) + ")");
    return parsed;
}

}  // namespace huevora
