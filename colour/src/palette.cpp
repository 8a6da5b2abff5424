/*
 * Turns palettes into text and back: GIMP and paint.net files and plain code lists are read, and
 * GIMP, paint.net, code list, CSS and JSON text is written. The three readers hand their text to
 * ForEachLine, whose callback either skips a line, adds to the result or throws EPaletteLineError
 * with that line's number, so one bad line gives up the whole read. The writers go through the
 * entries in order and append to one string. Names pass through OneLine, CssPropertyNames or
 * AppendJsonString first, so that their characters cannot break the format around them.
 */
#include "huevora/palette.h"

#include "huevora/scheme_text.h"
#include "huevora/utf8.h"

#include "hex_digit.h"
#include "palette_shared.h"

#include <charconv>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace huevora {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The result is a view into the caller's text, so it must not outlive that text. A text of blanks
// alone comes back empty.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool StartsWith(std::string_view text, std::string_view start)
{
    // substr stops at the end of the text, so a text shorter than `start` compares unequal instead
    // of being read past its end.
    return text.substr(0, start.size()) == start;
}

// Splits text into lines at LF, each without its CR of a CRLF end; a final
// line break does not start another line.
template <typename PerLine>
void ForEachLine(std::string_view text, PerLine perLine)
{
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a further LF `end` is npos, and npos + 1 would wrap to 0: nothing would be
        // removed and the loop would not end. The rest is therefore dropped whole.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Empty lines are counted and passed on too, so the numbers in messages match what an
        // editor shows.
        perLine(++number, line);
    }
}

// A channel 0..255 written in decimal digits; moves `text` past it and the
// blanks after it.
bool ReadChannel(std::string_view& text, int& channel)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, channel);
    // from_chars reports an empty text or an overflow as an error, so front() is reached with at
    // least one character there. Testing for '-' refuses "-0" as well, which parses to 0 and would
    // pass a range test.
    if (error != std::errc() || stop == text.data() || channel > 255 || text.front() == '-')
        return false;
    text.remove_prefix(static_cast<std::size_t>(stop - text.data()));
    if (!text.empty() && !IsBlank(text.front()))
        return false;  // "12x": not a number
    text = Trimmed(text);
    return true;
}

// Right-aligns a value of 0..999 in three columns, filling from the last place back: 45 stores
// '5', then '4', and leaves one blank in front. The digit is stored before the test for zero, so 0
// comes out as "  0" and not as blanks.
void AppendPadded(int value, std::string& out)
{
    char digits[4] = {' ', ' ', ' ', '\0'};
    for (int k = 2; k >= 0; --k) {
        digits[k] = static_cast<char>('0' + value % 10);
        value /= 10;
        if (value == 0)
            break;
    }
    out.append(digits, 3);
}

}  // namespace

std::string TooManyColours()
{
    return "more than " + std::to_string(kMaxPaletteEntries) + " colors";
}

// Makes a name fit for one line of a file: control characters become blanks, then the ends are
// trimmed, so "a\nb" gives "a b". The cast matters where char is signed: bytes of 0x80 and up,
// which UTF-8 uses, would be negative there and be blanked too.
std::string OneLine(std::string_view name)
{
    std::string line(name);
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return std::string(Trimmed(line));
}

std::string HtmlOf(TColor colour)
{
    // The string gets its full seven characters first, because WriteHtml writes through a bare
    // pointer and cannot make it longer.
    std::string code(7, '#');
    WriteHtml(colour, code.data());
    return code;
}

EPaletteLineError::EPaletteLineError(std::size_t line, std::string_view reason)
    : EPaletteError("Line " + std::to_string(line) + ": " + std::string(reason)), line_(line)
{
}

// Steps over whole characters by the length FirstUtf8Char gives, so the cut falls between two of
// them and not inside a sequence. Returns true when something was cut; a name of exactly
// kLongestName characters stays as it is.
bool CutToLongestName(std::string& name)
{
    const std::string_view text(name);
    std::size_t at = 0;
    for (std::size_t count = 0; at < text.size() && count < kLongestName; ++count)
        at += FirstUtf8Char(text.substr(at)).length;
    if (at >= text.size())
        return false;
    name.resize(at);
    return true;
}

TPalette ReadGimpPalette(std::string_view text)
{
    if (StartsWith(text, "\xEF\xBB\xBF"))
        text.remove_prefix(3);
    TPalette palette;
    ForEachLine(text, [&palette](std::size_t number, std::string_view line) {
        if (number == 1) {
            if (Trimmed(line) != "GIMP Palette")
                throw EPaletteLineError(number, "the file does not start with \"GIMP Palette\"");
            return;
        }
        // Header lines are looked for before colors, on any line after the first; a later "Name:"
        // replaces an earlier one.
        if (StartsWith(line, "Name:")) {
            palette.name = OneLine(line.substr(5));
            return;
        }
        if (StartsWith(line, "Columns:")) {
            // The number is checked but not kept. Comparing `stop` with the end refuses text after
            // the digits, such as "4x".
            const std::string_view value = Trimmed(line.substr(8));
            int columns = 0;
            const auto [stop, error] =
                std::from_chars(value.data(), value.data() + value.size(), columns);
            if (value.empty() || error != std::errc() || stop != value.data() + value.size() ||
                columns < 0)
                throw EPaletteLineError(number, "\"Columns:\" is not followed by a number");
            return;
        }
        std::string_view rest = Trimmed(line);
        if (rest.empty() || rest.front() == '#')
            return;
        int red = 0;
        int green = 0;
        int blue = 0;
        // Each call moves `rest` past one number, and || stops at the first failure. "255 0 0 Red"
        // shrinks to "0 0 Red", "0 Red" and "Red", so what is left is the name, possibly empty.
        if (!ReadChannel(rest, red) || !ReadChannel(rest, green) || !ReadChannel(rest, blue))
            throw EPaletteLineError(number, "not three numbers from 0 to 255 and a name");
        if (palette.entries.size() == kMaxPaletteEntries)
            throw EPaletteLineError(number, TooManyColours());
        palette.entries.push_back({ColorOfChannels(red, green, blue), std::string(rest)});
        if (CutToLongestName(palette.entries.back().name))
            ++palette.cutNames;
    });
    // An empty text has no lines, so the callback and its signature test never ran. ForEachLine
    // shortens its own copy of the view, so `text` is empty here only if it held nothing, or
    // nothing but the byte order mark.
    if (text.empty())
        throw EPaletteLineError(1, "the file does not start with \"GIMP Palette\"");
    return palette;
}

std::string WriteGimpPalette(std::string_view name, const std::vector<TPaletteEntry>& entries)
{
    std::string out = "GIMP Palette\nName: " + OneLine(name) + "\n#\n";
    // A color takes 11 characters for its channels plus a tab and a line break, 13 in all; 16
    // leaves a little for the name, and longer names just make the string grow.
    out.reserve(out.size() + entries.size() * 16);
    for (const TPaletteEntry& entry : entries) {
        AppendPadded(RedOf(entry.colour), out);
        out += ' ';
        AppendPadded(GreenOf(entry.colour), out);
        out += ' ';
        AppendPadded(BlueOf(entry.colour), out);
        const std::string line = OneLine(entry.name);
        if (!line.empty()) {
            out += '\t';
            out += line;
        }
        out += '\n';
    }
    return out;
}

std::vector<TColor> ReadCodeList(std::string_view text)
{
    std::vector<TColor> colours;
    ForEachLine(text, [&colours](std::size_t number, std::string_view line) {
        if (Trimmed(line).empty())
            return;
        if (colours.size() == kMaxPaletteEntries)
            throw EPaletteLineError(number, TooManyColours());
        // A failed conversion is thrown again as an EPaletteLineError, so the caller learns which
        // line it was.
        try {
            colours.push_back(RgbToColor(HtmlToRgb(line)));
        } catch (const EConvertError& error) {
            throw EPaletteLineError(number, ComplaintText(error, kLongestQuote));
        }
    });
    return colours;
}

TPaletteRead ReadPaintNetPalette(std::string_view text)
{
    if (StartsWith(text, "\xEF\xBB\xBF"))
        text.remove_prefix(3);
    TPaletteRead read;
    ForEachLine(text, [&read](std::size_t number, std::string_view line) {
        line = Trimmed(line);
        if (line.empty() || line.front() == ';')
            return;
        std::uint32_t value = 0;
        // `hex` starts as the length test and can only turn false. The loop still runs to the end
        // of a bad line, putting 0 for a wrong digit, but `value` is used only after the test
        // below.
        bool hex = line.size() == 8;
        for (const char c : line) {
            const int digit = HexDigitValue(c);
            hex = hex && digit >= 0;
            value = value << 4 | std::uint32_t(digit < 0 ? 0 : digit);
        }
        if (!hex)
            throw EPaletteLineError(number, "not a color of eight hexadecimal digits AARRGGBB");
        if (read.palette.entries.size() == kMaxPaletteEntries)
            throw EPaletteLineError(number, TooManyColours());
        // The top byte is alpha, which the entries do not keep; the flag lets the caller tell the
        // user. FF336699 is opaque and gives red 51, green 102 and blue 153.
        if (value >> 24 != 0xFF)
            read.alphaDropped = true;
        read.palette.entries.push_back(
            {ColorOfChannels(int(value >> 16 & 0xFF), int(value >> 8 & 0xFF), int(value & 0xFF)),
             {}});
    });
    return read;
}

std::string WritePaintNetPalette(std::string_view name, const std::vector<TPaletteEntry>& entries)
{
    // OneLine keeps the name within its comment line; a line break in it would put the rest where
    // a color is expected.
    std::string out = "; paint.net Palette File\n; Palette: " + OneLine(name) +
                      "\n; Colors are written as AARRGGBB, one a line\n";
    for (const TPaletteEntry& entry : entries)
        out += "FF" + HtmlOf(entry.colour).substr(1) + '\n';
    return out;
}

std::string PaletteCodesText(const std::vector<TPaletteEntry>& entries)
{
    std::string out;
    for (const TPaletteEntry& entry : entries)
        out += HtmlOf(entry.colour) + '\n';
    return out;
}

// Makes one distinct name per entry, in the same order, from lower-case ASCII letters, digits and
// dashes. A run of other characters becomes one dash, written only when a further letter or digit
// follows, so "Dark  Blue!" gives "dark-blue" without a dash at either end.
std::vector<std::string> CssPropertyNames(const std::vector<TPaletteEntry>& entries)
{
    std::vector<std::string> names;
    names.reserve(entries.size());
    std::unordered_set<std::string> given;
    // For each name, the number its next copy tries first: the numbers
    // taken only ever grow, so the first free one is never below it, and
    // each name given is passed over at most once (it is one name's -N
    // only), which keeps a palette of many equal names linear.
    std::unordered_map<std::string, std::size_t> nextNumber;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        std::string name;
        bool pendingDash = false;
        for (const char c : entries[k].name) {
            const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9')) {
                if (pendingDash && !name.empty())
                    name += '-';
                pendingDash = false;
                name += lower;
            } else {
                pendingDash = true;
            }
        }
        // A name without an ASCII letter or digit is replaced by its position, counted from 1. It
        // goes through the same search for copies, since another entry may be called "Color 1".
        if (name.empty())
            name = "color-" + std::to_string(k + 1);
        std::string unique = name;
        if (given.count(unique) != 0) {
            // try_emplace puts in 2 the first time and leaves a number already there alone. "Red",
            // "Red", "Red 2" become "red", "red-2" and "red-2-2", as the third finds "red-2"
            // taken.
            std::size_t& n = nextNumber.try_emplace(name, 2).first->second;
            do
                unique = name + '-' + std::to_string(n++);
            while (given.count(unique) != 0);
        }
        given.insert(unique);
        names.push_back(std::move(unique));
    }
    return names;
}

std::string PaletteCssText(const std::vector<TPaletteEntry>& entries)
{
    const std::vector<std::string> names = CssPropertyNames(entries);
    std::string out = ":root {\n";
    for (std::size_t k = 0; k < entries.size(); ++k)
        out += "  --" + names[k] + ": " + HtmlOf(entries[k].colour) + ";\n";
    out += "}\n";
    return out;
}

std::string PaletteJsonText(const std::vector<TPaletteEntry>& entries)
{
    std::string out = "{\"name\":\"Huevora\",\"colors\":[";
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (k > 0)
            out += ',';
        out += "{\"code\":\"" + HtmlOf(entries[k].colour) + "\",\"name\":";
        AppendJsonString(entries[k].name, out);
        out += '}';
    }
    out += "]}\n";
    return out;
}

}  // namespace huevora
