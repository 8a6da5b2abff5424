// The scheme of one code as huevora-scheme prints it, for the window's
// "Copy scheme as" and "Export scheme as...", and the writers behind it.
#pragma once

#include "huevora/model.h"
#include "huevora/notation.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace huevora {

enum class SchemeFormat { Plain, Css, Json, Gpl, Html };

struct SchemeTextOptions {
    bool contrast = false;                    // Plain and Json
    CssNotation notation = CssNotation::Hex;  // Css and Json
    std::string_view siteAddress{};           // Html, without a trailing slash
};

// Exactly what `huevora-scheme -f FORMAT [--contrast] [--notation=N] CODE`
// prints on standard output for the one code `code`. Throws EConvertError,
// as HtmlToRgb does, for a bad code.
std::string SchemeText(SchemeFormat format, std::string_view code,
                       const SchemeTextOptions& options);

// The writers behind SchemeText, for a front end that writes many schemes
// into one buffer (huevora-scheme): everything a run of codes sets once.
struct SchemeRun {
    SchemeFormat format = SchemeFormat::Plain;
    SchemeTextOptions options{};
    // Css selects each block by the class .huevora-RRGGBB of its primary
    // instead of :root; Html ends each page with a line feed so the pages can
    // be told apart.
    bool severalCodes = false;
    // Plain: each code on a block of its own colour (24-bit SGR escapes),
    // its text black or white, whichever stands out more.
    bool terminalColour = false;
};

// What goes before the first scheme: the palette header for Gpl, nothing
// for the other formats. Appended to `out`.
void AppendSchemeStart(const SchemeRun& run, std::string& out);

// Appends the scheme of the typed code `code`, whose row is `colours`
// (SchemeColors of its primary), to `out`. Throws only what the notations
// and allocation throw.
void AppendScheme(const SchemeRun& run, std::string_view code, const std::array<TColor, 6>& colours,
                  std::string& out);

// A row other than the scheme (a harmony, a blend): its name ("Triadic",
// "Split complementary", "Blend"), its word ("triadic", "split", "blend")
// and its colours, the primary first.
struct NamedRow {
    std::string_view name;
    std::string_view word;
    std::span<const TColor> colours;
};

// What goes before the first row of `size` colours named `name`: for Gpl
// the palette header ("Name: Huevora Triadic", "Columns: 3"), nothing for
// the other formats. Appended to `out`.
void AppendRowStart(const SchemeRun& run, std::string_view name, std::size_t size,
                    std::string& out);

// Appends `row`, for the typed code `code`, as huevora-scheme --harmony and
// --blend print it: Plain the codes on one line; Css a block of properties
// "--huevora-WORD-K" (K from 1, the primary); Json {"input":...,"colors":
// [...]}; Gpl an entry "NAME K" for each colour; Html the page with one
// block a colour. Contrast is not written.
void AppendRow(const SchemeRun& run, std::string_view code, const NamedRow& row, std::string& out);

// The plain line without contrast or colour, the six codes and "\n",
// written at `out`: kPlainLineBytes bytes, no string built.
inline constexpr std::size_t kPlainLineBytes = 6 * 8;
void WritePlainLine(const std::array<TColor, 6>& colours, char* out);

// Appends `text` as a JSON string, quotes included: quotes, backslashes and
// control characters escaped, and each character FirstUtf8Char finds ill
// formed replaced by one U+FFFD, so any bytes at all give valid JSON.
void AppendJsonString(std::string_view text, std::string& out);

}  // namespace huevora
