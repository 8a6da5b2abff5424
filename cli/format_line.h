// huevora-scheme's output formats. Formatting a line is a pure function of
// the options and the code's text, so lines may be formatted in any order
// (or at the same time) as long as they are written out in input order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace huevora {

enum class OutputFormat {
    Plain,  // one line of six codes (and, with contrast, a table under it)
    Css,    // a block of six custom properties
    Json,   // one JSON object on a line of its own (JSON Lines)
    Gpl,    // six entries of a GIMP palette
    Html,   // the page of the window's "Export colors to HTML file"
};

struct Format {
    OutputFormat output = OutputFormat::Plain;
    // Plain and Json: the contrast ratio of every pair of the six colours.
    bool contrast = false;
    // Plain only: each code on a block of its own colour (24-bit SGR). The
    // machine formats never carry escapes, whatever this says.
    bool colour = false;
    // More than one input code: Css selects each block by the class
    // .huevora-RRGGBB instead of :root, Html ends each page with a line
    // feed so the pages can be told apart.
    bool severalCodes = false;
    // Html: the site the page links to, without a trailing slash.
    std::string siteAddress{};
};

// What goes before the first line: the palette header for Gpl, nothing for
// the other formats. Appended to `out`.
void AppendFileStart(const Format& format, std::string& out);

// Reads `code` as a typed colour code and, when it is good, appends its
// scheme to `out` in `format` and returns true. When the code is bad, `out`
// is left as it was, `error` receives the message as the user should read
// it (full stop included) and the result is false.
bool FormatLine(const Format& format, std::string_view code, std::string& out, std::string& error);

// The plain format without contrast or colour for the usual codes (six
// digits, with or without one leading byte, as HtmlToRgb reads them): writes
// the line of six codes and its "\n" at `out` and returns its length,
// kPlainLineBytes. Returns 0, writing nothing, for any other text: FormatLine
// reads it or explains why not.
inline constexpr std::size_t kPlainLineBytes = 6 * 8;
std::size_t WritePlainLine(std::string_view code, char* out);

// Appends `text` as a JSON string, quotes included: quotes, backslashes and
// control characters escaped, each byte that is not part of well-formed
// UTF-8 replaced by U+FFFD, so any bytes at all give valid JSON.
void AppendJsonString(std::string_view text, std::string& out);

}  // namespace huevora
