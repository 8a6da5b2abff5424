// huevora-scheme's command line: every option read into one struct, so the
// program only has to act on it and the tests can parse without a process.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <getopt.h>

#include <huevora/colour.h>
#include <huevora/notation.h>
#include <huevora/palette_file.h>

#include "format_line.h"

namespace huevora {

// --color's WHEN.
enum class ColourWhen { Auto, Always, Never };

struct SchemeToolOptions {
    enum class Action {
        Run,         // the schemes of `codes`, of standard input or of a random draw
        Print,       // --help or --version: `text` on standard output, exit status 0
        UsageError,  // `text` is the complaint; the tool exits with 2
    };
    Action action = Action::Run;
    std::string text;
    // All but severalCodes and terminalColour, which depend on the input and
    // on the terminal.
    SchemeRun format;
    ColourWhen colour = ColourWhen::Auto;
    bool random = false;  // also set by --seed
    std::optional<std::uint32_t> seed;
    // --vision, --severity and --names.
    SchemeChanges changes;
    // -f ase, aco, kpl, soc, scribus or paintnet: one palette file of every
    // scheme's six colours, named as the gpl format names them (`format`
    // is then the gpl format, whose entries the file holds).
    std::optional<PaletteFileFormat> palette;
    // --palette-in=FILE: the input colours are those of this palette.
    std::optional<std::string> paletteIn;
    // The codes with their places among all the arguments, for the
    // complaints; they point into argv.
    std::vector<std::pair<int, std::string_view>> codes;
};

// Reads argv[1..argc-1] with getopt_long, GNU style: options anywhere before
// "--", long options shortened while unambiguous, a bare --color meaning
// always. Stops at the first usage error, or at --help or --version, as the
// tool does. Uses getopt's global state, so one parse at a time.
SchemeToolOptions ParseSchemeToolOptions(int argc, char* argv[]);

// What a usage error repeats after its complaint, and --help starts with.
inline constexpr std::string_view kSchemeToolSynopsis =
    "Usage: huevora-scheme [OPTION]... [--] [CODE]...\n"
    "  or:  huevora-scheme [OPTION]... --random [--seed=N]\n";

// The long options the parser knows, without getopt's closing row; the
// documents are held to this list.
std::span<const option> SchemeToolLongOptions();

}  // namespace huevora
