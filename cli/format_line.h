// One input code to its scheme in the tool's format: reading the code,
// the complaint for a bad one; the writing itself is the colour library's
// (AppendScheme), shared with the window.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <huevora/colour.h>
#include <huevora/harmony.h>

namespace huevora {

// What the tool prints for each code: the scheme's row of six, a harmony
// row (--harmony, --wheel) or a blend with another colour (--blend,
// --steps).
struct RowChoice {
    enum class Kind { Scheme, Harmony, Blend };
    Kind kind = Kind::Scheme;
    HarmonyRule rule = HarmonyRule::Complementary;  // Harmony
    HueWheel wheel = HueWheel::Oklch;               // Harmony
    TColor other = 0;                               // Blend
    int steps = kDefaultBlendSteps;                 // Blend
};

// What --vision and --names (and the row chosen) change in every scheme the
// tool prints.
struct SchemeChanges {
    // The six colours as this vision sees them, printed in place of the
    // scheme's own; the input code and everything else stay as they are.
    ColourVision vision = ColourVision::Typical;
    int severity = kFullSeverity;
    // Json only: "names", the ColourName of each colour printed, after the
    // other members.
    bool names = false;
    RowChoice row;
    // --fix and --against (plain or json): in place of its scheme, each
    // code's nearest colour whose contrast ratio with `fixAgainst` reaches
    // `fixRatio` (NearestPassing), one line per code.
    std::optional<double> fixRatio;
    TColor fixAgainst = 0;
};

// What goes before the first line of a run: the palette header for gpl
// (the scheme's, or the chosen row's), nothing for the other formats.
void AppendStart(const SchemeRun& format, const SchemeChanges& changes, std::string& out);

// Reads `code` as any CSS colour (ReadCssColor) and, when it is good,
// appends its scheme (or the row `changes` chooses) to `out` in `format`,
// with `changes`, and returns true. When the code is bad, `out`
// is left as it was, `error` receives the message as the user should read
// it on a terminal (see BadCodeMessage) and the result is false.
bool FormatLine(const SchemeRun& format, std::string_view code, std::string& out,
                std::string& error, const SchemeChanges& changes = {});

// The line --fix prints for the good code `colour`: plain,
//   #777777 #767676 4.54 0.40
// (the code, the colour found, its ratio as --contrast writes ratios, its
// CIEDE2000 difference with two decimals) or "#777777 none"; json, one
// object with "code", "against", "target" (the ratio asked for), "fixed",
// "ratio" and "difference", the last three null for none. Appended to `out`.
void AppendFixLine(SchemeFormat format, TColor colour, double ratio, TColor against,
                   std::string& out);

// The plain format without contrast or colour for the usual codes (six
// digits, with or without one leading byte, as HtmlToRgb reads them): writes
// the line of six codes and its "\n" at `out` and returns its length,
// kPlainLineBytes. Returns 0, writing nothing, for any other text: FormatLine
// reads it or explains why not.
std::size_t WritePlainLine(std::string_view code, char* out);

// The message for a code the reader refused, full stop included, with the
// quoted text as AppendQuotedText writes it, cut at kLongestQuote bytes.
std::string BadCodeMessage(const EConvertError& error);

}  // namespace huevora
