/*
 * Works out which palette format some bytes hold, and passes them to that format's reader, or a
 * list of entries to that format's writer. ReadPaletteBytes detects the format and goes on to
 * ReadPaletteAs, which a caller that knows the format can call directly. Detection goes from
 * binary signatures through the XML root to guesses from the first line with text, and the order
 * of those tests settles a file that would pass more than one. No state is kept between calls, and
 * a refusal made here is thrown as EPaletteError.
 */
#include "huevora/palette_file.h"

#include "huevora/palette_adobe.h"
#include "huevora/palette_xml.h"

#include <algorithm>

namespace huevora {

namespace {

// Exactly eight digits: "FF336699" passes, while "336699" does not and is left to the later tests.
bool IsHexLine(std::string_view line)
{
    return line.size() == 8 && std::all_of(line.begin(), line.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

// The first line that is not blank, trimmed, as a view into `text`; empty when there is none.
std::string_view FirstTextLine(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a newline `end + 1` would wrap to 0, and a blank last line would be looked at
        // for ever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.remove_suffix(1);
        if (!line.empty())
            return line;
    }
    return {};
}

// Whether a line is a code as a list of codes holds it: "{FF5500" and
// ":F50" are codes (any character may lead six or three digits), so such a
// first line keeps a file a list of codes.
bool IsCode(std::string_view line)
{
    // HtmlToRgb reports a bad code by throwing, so the exception is the answer here and the colour
    // is not needed.
    try {
        (void)HtmlToRgb(line);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

// The second signature starts a zip that has no entries.
bool IsZip(std::string_view bytes)
{
    return bytes.starts_with("PK\x03\x04") || bytes.starts_with("PK\x05\x06");
}

}  // namespace

// Gives nullopt only for XML with an unknown root. Other text that matches nothing, an empty file
// included, counts as a list of codes.
std::optional<PaletteFileFormat> DetectPaletteFormat(std::string_view bytes)
{
    if (bytes.starts_with("ASEF"))
        return PaletteFileFormat::Ase;
    if (IsZip(bytes))
        return PaletteFileFormat::Kpl;
    if (bytes.size() >= 2 && bytes[0] == '\0' && (bytes[1] == '\x01' || bytes[1] == '\x02'))
        return PaletteFileFormat::Aco;
    // Only this view loses the byte order mark; the reader is later given the bytes with the mark
    // still on.
    std::string_view text = bytes;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const std::string_view first = FirstTextLine(text);
    if (first.starts_with('<')) {
        try {
            const TXmlRoot root = XmlRootOf(text);
            if (root.local == "color-table")
                return PaletteFileFormat::Soc;
            if (root.local == "SCRIBUSCOLORS")
                return PaletteFileFormat::Scribus;
            if (root.local == "Colorset")
                return PaletteFileFormat::Kpl;
            return std::nullopt;
        } catch (const EPaletteError&) {
            return PaletteFileFormat::Scribus;  // any XML reader gives the same complaint
        }
    }
    // Tested on the text itself, so a blank line before the words rules this format out.
    if (text.starts_with("GIMP Palette"))
        return PaletteFileFormat::Gpl;
    if (first.starts_with(';') || IsHexLine(first))
        return PaletteFileFormat::PaintNet;
    if (!IsCode(first)) {
        // Must come before the CSS tests, which take any first line with a "{" in it.
        if (first.starts_with('{') || first.starts_with('['))
            return PaletteFileFormat::Json;
        // The last of these tests is for a selector list split over lines: "h1," first, its "{"
        // further down.
        if (first.starts_with("/*") || first.starts_with('@') || first.starts_with("--") ||
            first.starts_with(':') || first.find('{') != std::string_view::npos ||
            (first.ends_with(',') && text.find('{') != std::string_view::npos))
            return PaletteFileFormat::Css;
    }
    return PaletteFileFormat::Codes;
}

TPaletteRead ReadPaletteAs(PaletteFileFormat format, std::string_view bytes)
{
    // Checked here too, since a caller may come with a format of its own and not through
    // ReadPaletteBytes.
    if (bytes.size() > kMaxPaletteBytes)
        throw EPaletteError("the file is larger than any palette");
    TPaletteRead read;
    switch (format) {
    case PaletteFileFormat::Gpl: read.palette = ReadGimpPalette(bytes); break;
    case PaletteFileFormat::Codes:
        // A code has no name, so each entry gets an empty one.
        for (const TColor colour : ReadCodeList(bytes))
            read.palette.entries.push_back({colour, {}});
        break;
    case PaletteFileFormat::Ase: read.palette = ReadAse(bytes); break;
    case PaletteFileFormat::Aco: read.palette = ReadAco(bytes); break;
    case PaletteFileFormat::Soc: read.palette = ReadLibreOfficePalette(bytes); break;
    case PaletteFileFormat::Scribus: read.palette = ReadScribusPalette(bytes); break;
    case PaletteFileFormat::PaintNet: read = ReadPaintNetPalette(bytes); break;
    case PaletteFileFormat::Kpl:
        // A bare colorset.xml; the zip itself is palette_io.h's.
        if (IsZip(bytes))
            throw EPaletteError("a Krita palette's zip is not read here");
        read.palette = ReadKritaColorset(bytes);
        break;
    case PaletteFileFormat::Css: read = ReadCssPalette(bytes); break;
    case PaletteFileFormat::Json: read = ReadJsonPalette(bytes); break;
    }
    return read;
}

TPaletteRead ReadPaletteBytes(std::string_view bytes)
{
    // Done before detection, so that no XML root is looked for in an oversized file.
    if (bytes.size() > kMaxPaletteBytes)
        throw EPaletteError("the file is larger than any palette");
    const std::optional<PaletteFileFormat> format = DetectPaletteFormat(bytes);
    if (!format)
        throw EPaletteError("an XML file that is no palette of LibreOffice, Scribus or Krita");
    return ReadPaletteAs(*format, bytes);
}

// The palette's `name` reaches only the Gpl, Scribus, PaintNet and Kpl writers; for the other
// formats it is dropped.
std::string WritePaletteBytes(PaletteFileFormat format, std::string_view name,
                              const std::vector<TPaletteEntry>& entries)
{
    switch (format) {
    case PaletteFileFormat::Gpl: return WriteGimpPalette(name, entries);
    case PaletteFileFormat::Codes: return PaletteCodesText(entries);
    case PaletteFileFormat::Css: return PaletteCssText(entries);
    case PaletteFileFormat::Json: return PaletteJsonText(entries);
    case PaletteFileFormat::Ase: return WriteAse(entries);
    case PaletteFileFormat::Aco: return WriteAco(entries);
    case PaletteFileFormat::Soc: return WriteLibreOfficePalette(entries);
    case PaletteFileFormat::Scribus: return WriteScribusPalette(name, entries);
    case PaletteFileFormat::PaintNet: return WritePaintNetPalette(name, entries);
    case PaletteFileFormat::Kpl: return WriteKritaColorset(name, entries);
    }
    return {};
}

}  // namespace huevora
