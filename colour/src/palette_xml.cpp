/*
 * Reads and writes palettes as LibreOffice, Scribus and Krita XML. Each reader gives ReadXml a
 * callback that checks the root at depth 0 and then gathers colours through Add, which keeps the
 * entry limit. A complaint about an element is thrown as an EPaletteLineError with a line number
 * and ends the whole read, so no partial palette is returned. The writers join the text by hand,
 * passing names through OneLine and then XmlEscaped. XmlRootOf reads only as far as the root
 * element.
 */
#include "huevora/palette_xml.h"

#include "huevora/palette_models.h"

#include "hex_digit.h"
#include "palette_shared.h"
#include "xml_reader.h"

#include <charconv>
#include <optional>

namespace huevora {

namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// "#" and `count` bytes of two hex digits each; none when it is not that.
std::optional<std::vector<int>> HexBytes(const std::string& text, std::size_t count)
{
    // The length is tested first, so front() and every index below stay inside the text, even when
    // it is empty.
    if (text.size() != 1 + 2 * count || text.front() != '#')
        return std::nullopt;
    std::vector<int> bytes;
    for (std::size_t k = 0; k < count; ++k) {
        // Pair k sits at 1 + 2k and 2 + 2k: in "#1A2B3C", k = 1 reads '2' and 'B', giving 2 * 16 +
        // 11 = 43.
        const int high = HexDigitValue(text[1 + 2 * k]);
        const int low = HexDigitValue(text[2 + 2 * k]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(high * 16 + low);
    }
    return bytes;
}

void Add(TPalette& palette, const XmlElement& element, TColor colour, std::string name)
{
    // Tested before the push, so a palette of exactly kMaxPaletteEntries is accepted and the next
    // colour is refused at its own line.
    if (palette.entries.size() == kMaxPaletteEntries)
        throw EPaletteLineError(element.line, TooManyColours());
    palette.entries.push_back({colour, std::move(name)});
}

// An attribute that is present but empty passes; only an absent one throws. The result refers to
// the string that Attribute points at, not to a copy.
const std::string& Required(const XmlElement& element, std::string_view name,
                            std::string_view uri = {})
{
    const std::string* value = element.Attribute(name, uri);
    if (!value)
        throw EPaletteLineError(element.line,
                                "\"" + element.local + "\" has no " + std::string(name));
    return *value;
}

void CheckRoot(const XmlElement& element, std::string_view local, std::string_view uri,
               std::string_view format)
{
    // Name and namespace must both match; an empty uri asks for a root in no namespace.
    if (element.local != local || element.uri != uri)
        throw EPaletteLineError(element.line, "the root element is not " + std::string(format) +
                                                  "'s \"" + std::string(local) + "\"");
}

double Number(const XmlElement& element, std::string_view name)
{
    std::string_view text = Required(element, name);
    // from_chars accepts neither leading blanks nor a plus sign, so both are dropped first. It
    // ignores the locale: the decimal point is always '.'.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    double value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "0.5x" is refused. "inf" and "nan" do parse, and are left
    // for KritaColour to turn down.
    if (text.empty() || error != std::errc() || stop != text.data() + text.size())
        throw EPaletteLineError(element.line, "the " + std::string(name) + " of \"" +
                                                  element.local + "\" is not a number");
    return value;
}

TColor KritaColour(const XmlElement& element)
{
    std::optional<TColor> colour;
    if (element.local == "RGB")
        colour = ColourOfUnitRgb(Number(element, "r"), Number(element, "g"), Number(element, "b"));
    else if (element.local == "Gray")
        colour = ColourOfGray(Number(element, "g"));
    else if (element.local == "CMYK")
        colour = ColourOfCmyk(Number(element, "c"), Number(element, "m"), Number(element, "y"),
                              Number(element, "k"));
    else if (element.local == "Lab")
        colour = ColourOfLab(Number(element, "L"), Number(element, "a"), Number(element, "b"));
    else
        throw EPaletteLineError(element.line, "the color model \"" + element.local +
                                                  "\" is none of RGB, Gray, CMYK and Lab");
    // Each conversion gives no colour just for a NaN or an infinity. Finite RGB, Gray and CMYK
    // values out of range are clamped instead: an r of 1.2 reads as 255.
    if (!colour)
        throw EPaletteLineError(element.line, "a channel is not a finite number");
    return *colour;
}

std::string UnitText(int channel)
{
    char digits[32];
    // to_chars without a precision writes the shortest text that reads back as the same double, so
    // ReadKritaColorset recovers the exact channel: 51 is written as 0.2, and 255 * 0.2 rounds to
    // 51. Such a text is at most 24 characters, so the buffer suffices.
    const auto stop = std::to_chars(digits, digits + sizeof digits, channel / 255.0).ptr;
    return std::string(digits, stop);
}

std::string NameOrCode(const TPaletteEntry& entry)
{
    // Cleaned before the test, so a name of blanks alone also falls back to the code.
    const std::string name = OneLine(entry.name);
    return name.empty() ? LowerHtmlOf(entry.colour) : name;
}

}  // namespace

TXmlRoot XmlRootOf(std::string_view text)
{
    TXmlRoot root;
    // Throwing is how the callback stops ReadXml after the first element. The type is local to
    // this function, so the catch takes nothing else, and an error ReadXml throws before the root
    // still reaches the caller.
    struct Found {};
    try {
        ReadXml(text, [&root](const XmlElement& element) {
            root = {element.uri, element.local};
            throw Found{};
        });
    } catch (const Found&) {
    }
    return root;
}

TPalette ReadLibreOfficePalette(std::string_view text)
{
    TPalette palette;
    ReadXml(text, [&palette](const XmlElement& element) {
        if (element.depth == 0) {
            CheckRoot(element, "color-table", kOfficeNamespace, "LibreOffice");
            return;
        }
        // Other elements, and colours nested deeper, are skipped without complaint.
        if (element.depth != 1 || element.local != "color" || element.uri != kDrawNamespace)
            return;
        const std::optional<std::vector<int>> rgb =
            HexBytes(Required(element, "color", kDrawNamespace), 3);
        if (!rgb)
            throw EPaletteLineError(element.line, "the color is not \"#rrggbb\"");
        // The name must be there but may be empty.
        Add(palette, element, ColorOfChannels((*rgb)[0], (*rgb)[1], (*rgb)[2]),
            OneLine(Required(element, "name", kDrawNamespace)));
    });
    return palette;
}

std::string WriteLibreOfficePalette(const std::vector<TPaletteEntry>& entries)
{
    std::string out(kDeclaration);
    out +=
        "<ooo:color-table xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:svg=\"http://www.w3.org/2000/svg\" "
        "xmlns:ooo=\"http://openoffice.org/2004/office\">\n";
    for (const TPaletteEntry& entry : entries)
        out += "  <draw:color draw:name=\"" + XmlEscaped(NameOrCode(entry)) + "\" draw:color=\"" +
               LowerHtmlOf(entry.colour) + "\"/>\n";
    out += "</ooo:color-table>\n";
    return out;
}

TPalette ReadScribusPalette(std::string_view text)
{
    TPalette palette;
    ReadXml(text, [&palette](const XmlElement& element) {
        if (element.depth == 0) {
            CheckRoot(element, "SCRIBUSCOLORS", "", "Scribus");
            if (const std::string* name = element.Attribute("Name"))
                palette.name = OneLine(*name);
            return;
        }
        // The namespace is not compared here, unlike in the LibreOffice reader.
        if (element.depth != 1 || element.local != "COLOR")
            return;
        const std::string* name = element.Attribute("NAME");
        // RGB wins when a COLOR has both attributes; CMYK is then not even checked.
        if (const std::string* rgb = element.Attribute("RGB")) {
            const std::optional<std::vector<int>> value = HexBytes(*rgb, 3);
            if (!value)
                throw EPaletteLineError(element.line, "the RGB is not \"#rrggbb\"");
            Add(palette, element, ColorOfChannels((*value)[0], (*value)[1], (*value)[2]),
                name ? OneLine(*name) : std::string());
        } else if (const std::string* cmyk = element.Attribute("CMYK")) {
            // Four bytes, 0 to 255 each, with 255 as full ink: "#00000000" becomes white.
            const std::optional<std::vector<int>> value = HexBytes(*cmyk, 4);
            if (!value)
                throw EPaletteLineError(element.line, "the CMYK is not \"#ccmmyykk\"");
            Add(palette, element, ColourOfCmyk8((*value)[0], (*value)[1], (*value)[2], (*value)[3]),
                name ? OneLine(*name) : std::string());
        } else {
            throw EPaletteLineError(element.line, "a COLOR has neither RGB nor CMYK");
        }
    });
    return palette;
}

std::string WriteScribusPalette(std::string_view name, const std::vector<TPaletteEntry>& entries)
{
    std::string out(kDeclaration);
    out += "<SCRIBUSCOLORS Name=\"" + XmlEscaped(OneLine(name)) + "\">\n";
    // Every colour goes out as RGB, so one that was read from CMYK does not return to it.
    for (const TPaletteEntry& entry : entries)
        out += "  <COLOR NAME=\"" + XmlEscaped(NameOrCode(entry)) + "\" RGB=\"" +
               LowerHtmlOf(entry.colour) + "\"/>\n";
    out += "</SCRIBUSCOLORS>\n";
    return out;
}

TPalette ReadKritaColorset(std::string_view text)
{
    TPalette palette;
    // None means outside any Group; an empty string means inside a Group without a name, whose
    // entries still count but get no prefix.
    std::optional<std::string> group;
    std::optional<std::string> entryName;  // of the ColorSetEntry awaiting its colour
    std::size_t entryDepth = 0;
    std::size_t entryLine = 0;
    // The callback sees elements, not their ends, so an entry is known to be over only when a
    // later element is no deeper than it, or when the file ends.
    const auto finishEntry = [&] {
        if (entryName)
            throw EPaletteLineError(entryLine, "a ColorSetEntry holds no color");
    };
    ReadXml(text, [&](const XmlElement& element) {
        if (element.depth == 0) {
            CheckRoot(element, "Colorset", "", "Krita");
            if (const std::string* name = element.Attribute("name"))
                palette.name = OneLine(*name);
            return;
        }
        // Must run before the code below, which would overwrite entryName and lose the unfinished
        // entry.
        if (entryName && element.depth <= entryDepth)
            finishEntry();
        if (element.depth == 1) {
            // Any element directly under the root ends the group before it, so an entry at depth 1
            // gets no prefix from an earlier Group.
            group.reset();
            if (element.local == "Group") {
                const std::string* name = element.Attribute("name");
                group = name ? OneLine(*name) : std::string();
                return;
            }
        }
        if (element.local == "ColorSetEntry" &&
            (element.depth == 1 || (element.depth == 2 && group))) {
            const std::string* name = element.Attribute("name");
            const std::string own = name ? OneLine(*name) : std::string();
            // "Red" in the group "Warm" becomes "Warm / Red".
            entryName = group && !group->empty() ? *group + " / " + own : own;
            entryDepth = element.depth;
            entryLine = element.line;
            return;
        }
        // The first child other than Position is taken as the colour, and an unknown model throws.
        // Later children are passed over, because entryName is empty by then.
        if (entryName && element.depth == entryDepth + 1 && element.local != "Position") {
            Add(palette, element, KritaColour(element), std::move(*entryName));
            // Moving the string out leaves the optional engaged, so without the reset finishEntry
            // would complain about a finished entry.
            entryName.reset();
        }
    });
    // The last entry has no later element to close it.
    finishEntry();
    return palette;
}

std::string WriteKritaColorset(std::string_view name, const std::vector<TPaletteEntry>& entries)
{
    constexpr std::size_t kColumns = 16;
    std::string out(kDeclaration);
    out += "<Colorset version=\"1.0\" readonly=\"false\" name=\"" + XmlEscaped(OneLine(name)) +
           "\" comment=\"\" columns=\"" + std::to_string(kColumns) + "\" rows=\"" +
           std::to_string((entries.size() + kColumns - 1) / kColumns) + "\">\n";
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const TPaletteEntry& entry = entries[k];
        // An empty name stays empty here, since the reader accepts it; the other two writers put
        // the code in its place.
        out += " <ColorSetEntry name=\"" + XmlEscaped(OneLine(entry.name)) + "\" id=\"" +
               std::to_string(k + 1) + "\" spot=\"false\" bitdepth=\"U8\">\n";
        out += "  <RGB space=\"sRGB-elle-V2-srgbtrc.icc\" r=\"" + UnitText(RedOf(entry.colour)) +
               "\" g=\"" + UnitText(GreenOf(entry.colour)) + "\" b=\"" +
               UnitText(BlueOf(entry.colour)) + "\"/>\n";
        // Rows and columns count from 0 while ids count from 1: k = 17 is row 1, column 1, id 18.
        out += "  <Position row=\"" + std::to_string(k / kColumns) + "\" column=\"" +
               std::to_string(k % kColumns) + "\"/>\n";
        out += " </ColorSetEntry>\n";
    }
    out += "</Colorset>\n";
    return out;
}

}  // namespace huevora
