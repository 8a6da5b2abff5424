// Lists of named colours in the text files palette tools share: GIMP
// palettes (read by GIMP, Inkscape, Krita and most others), text files of
// codes, Paint.NET palettes, and the forms "Export palette as..." writes.
// The binary and XML formats are in palette_adobe.h and palette_xml.h, the
// choice among them all in palette_file.h.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "huevora/model.h"

namespace huevora {

// One colour of a palette. `name` is UTF-8, possibly empty.
struct TPaletteEntry {
    TColor colour = 0;
    std::string name;

    friend bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};

struct TPalette {
    std::string name;  // the "Name:" line, empty when there is none
    std::vector<TPaletteEntry> entries;
    std::size_t cutNames = 0;  // entries whose name was cut to kLongestName
};

// What a reader of a format with an alpha channel found: the colours, and
// whether any was less than opaque (its alpha is dropped; the importer says
// so once for the whole file).
struct TPaletteRead {
    TPalette palette;
    bool alphaDropped = false;
    // A style sheet's custom properties whose value is no colour (a length,
    // a font, var()...): passed over, counted, and told once
    // (SkippedPropertiesText) with the line of the first.
    std::size_t skipped = 0;
    std::size_t firstSkippedLine = 0;
};

// What every palette reader accepts at most: the bytes of a file (a palette
// of a million colours is about 20 MB; anything far larger is no palette, and
// reading it would only take the memory) and the colours it holds.
inline constexpr std::size_t kMaxPaletteBytes = 64 * 1024 * 1024;
inline constexpr std::size_t kMaxPaletteEntries = 1'000'000;

// A palette file that cannot be read, or a palette a format cannot hold.
// what() says where: "Line N: REASON", "Line N, column C: REASON" (CSS and
// JSON), "Offset N: REASON" or REASON alone.
class EPaletteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The most characters (as FirstUtf8Char splits them) a colour's name keeps:
// far more than any name a palette tool gives, few enough that a list of
// them draws in a frame.
inline constexpr std::size_t kLongestName = 1000;

// Cuts `name` to its first kLongestName characters; whether it was longer.
bool CutToLongestName(std::string& name);

// A line of a file that cannot be read. what() is "Line N: REASON".
class EPaletteLineError : public EPaletteError {
public:
    EPaletteLineError(std::size_t line, std::string_view reason);
    std::size_t Line() const noexcept { return line_; }

private:
    std::size_t line_;
};

// Reads a GIMP palette: the first line "GIMP Palette", then in any order
// "Name: ..." and "Columns: N" lines, comments starting with "#", blank
// lines, and colour lines "R G B" or "R G B NAME" (each number 0..255,
// spaces or tabs around and between them; the name is the rest of the line
// without the blanks around it, and may hold spaces; one longer than
// kLongestName characters is cut to them, and counted in cutNames). LF or CRLF line ends,
// a UTF-8 byte order mark at the start allowed. Throws EPaletteLineError
// naming the first line (from 1) that is none of these.
TPalette ReadGimpPalette(std::string_view text);

// The palette as GIMP writes it: "GIMP Palette", "Name: NAME", "#", then
// one "RRR GGG BBB\tNAME" line per entry, the numbers right-aligned in width
// 3, or the numbers alone for an entry without a name. LF line ends, a final
// line break, no "Columns:" line. Line breaks and other control characters
// in a name are written as spaces, so every entry stays one line; blanks
// around a name are dropped, as reading would drop them.
std::string WriteGimpPalette(std::string_view name, const std::vector<TPaletteEntry>& entries);

// Reads a text file of colour codes, one per line, each exactly as a typed
// code (HtmlToRgb) apart from the line end (LF or CRLF). Blank lines (empty
// or only spaces and tabs) are skipped. All or nothing: throws
// EPaletteLineError "Line N: ..." with HtmlToRgb's complaint for the first
// bad line, its text quoted as ComplaintText quotes it, cut at
// kLongestQuote bytes.
std::vector<TColor> ReadCodeList(std::string_view text);

// Reads a Paint.NET palette: lines of exactly eight hexadecimal digits
// AARRGGBB (either case, blanks around allowed), comments starting with
// ";", blank lines; LF or CRLF, a UTF-8 byte order mark at the start
// allowed; any number of colours (Paint.NET pads to 96, which is not
// needed). Throws EPaletteLineError for the first other line.
TPaletteRead ReadPaintNetPalette(std::string_view text);

// Three comment lines (the first "; paint.net Palette File") and one
// "FFRRGGBB" line per entry, LF ends; only the palette's own colours.
std::string WritePaintNetPalette(std::string_view name, const std::vector<TPaletteEntry>& entries);

// "#RRGGBB" and a line feed per entry.
std::string PaletteCodesText(const std::vector<TPaletteEntry>& entries);

// The custom property name of each entry (without the leading "--"): the
// name in lower case with every run of characters other than a-z and 0-9
// turned into one "-" and none left at either end; "color-N" (N the entry's
// position, from 1) where that leaves nothing. A name already given gets
// "-2", "-3" and so on, the first number that makes it new.
std::vector<std::string> CssPropertyNames(const std::vector<TPaletteEntry>& entries);

// ":root {", one "  --NAME: #RRGGBB;" line per entry, "}", each ended by a
// line feed.
std::string PaletteCssText(const std::vector<TPaletteEntry>& entries);

// {"name":"Huevora","colors":[{"code":"#RRGGBB","name":"..."},...]} and a
// line feed; names through AppendJsonString, so any bytes give valid JSON.
std::string PaletteJsonText(const std::vector<TPaletteEntry>& entries);

// Reads the custom properties of a style sheet as a palette: what
// PaletteCssText writes, and any style sheet's "--NAME: VALUE" declarations,
// at the top level, in any rule and in rules nested in others (@media...),
// in the order they come. An entry's name is the property's name without
// "--" (CSS escapes in it decoded), its colour the value as ReadCssColor
// reads it with CssAlpha::Drop (comments and a final "!important" aside;
// an alpha below 1 dropped and said in alphaDropped), in the notations a
// style sheet gives a colour: "#..." codes, functions and colour names (a
// bare "F50" or "100" is a number or a name there, not a colour). Other
// declarations are no colours of a palette and are passed over; a custom
// property whose value is no colour (a length, var(), "transparent") is
// skipped and counted in `skipped`. Comments, strings,
// brackets and blocks are read as CSS writes them. All or nothing: throws
// EPaletteError "Line L, column C: REASON" (columns count characters, from
// 1) for bytes that are not UTF-8, a zero byte, a comment, string, bracket
// or block left open, a "}" or ")" that closes nothing, text at the top
// level that is no rule or declaration, blocks or brackets nested deeper
// than 256, or more than kMaxPaletteEntries colours; and EPaletteError for
// a file where no custom property holds a colour. A UTF-8 byte order mark
// at the start is allowed.
TPaletteRead ReadCssPalette(std::string_view text);

// Reads a palette as JSON (RFC 8259, strictly: UTF-8 only, a byte order mark
// at the start allowed; every escape, surrogate pairs joined): what
// PaletteJsonText writes, an object whose "colors" member (required) is an
// array of colours, its "name" (optional, a string) the palette's name; or
// that array alone at the top level. Each colour is a string, a colour as
// ReadCssColor reads it with CssAlpha::Drop (blanks around it allowed; an
// alpha below 1 dropped and said in alphaDropped), or an object with
// "code", such a string (required), and "name", the entry's name (optional,
// a string; kept exactly, control characters and all). Members in any order;
// other members are read as JSON and ignored, but a member read here given
// twice in one object is an error. An empty array is an empty palette. All
// or nothing: throws EPaletteError "Line L, column C: REASON" (columns count
// characters, from 1) for the first thing that is not JSON or not this shape,
// for arrays and objects nested deeper than 256, and for more than
// kMaxPaletteEntries colours.
TPaletteRead ReadJsonPalette(std::string_view text);

// The notice for a read's skipped custom properties: "2 custom properties
// that hold no color were skipped, the first on line 4" (or "1 custom
// property that holds no color was skipped, on line 4").
std::string SkippedPropertiesText(std::size_t count, std::size_t firstLine);

}  // namespace huevora
