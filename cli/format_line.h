// One input code to its scheme in the tool's format: reading the code,
// the complaint for a bad one; the writing itself is the colour library's
// (AppendScheme), shared with the window.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <huevora/colour.h>

namespace huevora {

// What --vision and --names change in every scheme the tool prints.
struct SchemeChanges {
    // The six colours as this vision sees them, printed in place of the
    // scheme's own; the input code and everything else stay as they are.
    ColourVision vision = ColourVision::Typical;
    int severity = kFullSeverity;
    // Json only: "names", the ColourName of each colour printed, after the
    // other members.
    bool names = false;
};

// Reads `code` as any CSS colour (ReadCssColor) and, when it is good, appends its
// scheme to `out` in `format`, with `changes`, and returns true. When the code is bad, `out`
// is left as it was, `error` receives the message as the user should read
// it on a terminal (see BadCodeMessage) and the result is false.
bool FormatLine(const SchemeRun& format, std::string_view code, std::string& out,
                std::string& error, const SchemeChanges& changes = {});

// The plain format without contrast or colour for the usual codes (six
// digits, with or without one leading byte, as HtmlToRgb reads them): writes
// the line of six codes and its "\n" at `out` and returns its length,
// kPlainLineBytes. Returns 0, writing nothing, for any other text: FormatLine
// reads it or explains why not.
std::size_t WritePlainLine(std::string_view code, char* out);

// Longest text quoted in a complaint on a terminal, in bytes of the input:
// a bad line is named by its start (see AppendQuotedText for the escapes).
inline constexpr std::size_t kLongestQuote = 32;

// The message for a code the reader refused, full stop included, with the
// quoted text as AppendQuotedText writes it, cut at kLongestQuote bytes.
std::string BadCodeMessage(const EConvertError& error);

}  // namespace huevora
