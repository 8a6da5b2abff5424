/*
 * Text helpers for the palette readers and writers: codes, error positions and conversion between
 * UTF-8 and UTF-16. Decoding goes through FirstUtf8Char one character at a time, and encoding
 * through AppendUtf8. Ill-formed input is replaced by U+FFFD, not reported, so the conversions
 * have no failure result.
 */
#include "palette_shared.h"

#include "huevora/utf8.h"

namespace huevora {

std::string LowerHtmlOf(TColor colour)
{
    std::string code = HtmlOf(colour);
    for (char& c : code)
        if (c >= 'A' && c <= 'F')
            c = static_cast<char>(c - 'A' + 'a');
    return code;
}

EPaletteError OffsetError(std::size_t offset, std::string_view reason)
{
    return EPaletteError("Offset " + std::to_string(offset) + ": " + std::string(reason));
}

EPaletteError PositionError(std::string_view text, std::size_t offset, std::string_view reason)
{
    const std::string_view before = text.substr(0, offset);
    const std::size_t lineStart = before.rfind('\n') + 1;  // npos + 1 is 0
    std::size_t line = 1;
    for (const char c : before)
        line += c == '\n' ? 1 : 0;
    std::size_t column = 1;
    for (std::string_view rest = before.substr(lineStart); !rest.empty(); ++column)
        rest.remove_prefix(FirstUtf8Char(rest).length);
    return EPaletteError("Line " + std::to_string(line) + ", column " + std::to_string(column) +
                         ": " + std::string(reason));
}

void AppendUtf8(char32_t c, std::string& out)
{
    // The lead byte tells the length and each later byte carries six bits: U+20AC becomes E2 82
    // AC. Surrogates are not checked here, so callers replace them first.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Utf8OfUtf16(const std::u16string& units)
{
    std::string out;
    for (std::size_t k = 0; k < units.size(); ++k) {
        const char32_t unit = units[k];
        if (unit >= 0xD800 && unit < 0xDC00 && k + 1 < units.size() && units[k + 1] >= 0xDC00 &&
            units[k + 1] < 0xE000) {
            // Each half carries ten bits of the value above 0x10000: D83D DE00 gives 0xF400 +
            // 0x200 + 0x10000 = U+1F600.
            AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (units[k + 1] - 0xDC00), out);
            // The low half is used up as well.
            ++k;
        } else if (unit >= 0xD800 && unit < 0xE000) {
            // Only this one unit is replaced; the next is judged on its own.
            AppendUtf8(0xFFFD, out);
        } else {
            AppendUtf8(unit, out);
        }
    }
    return out;
}

std::u16string Utf16OfUtf8(std::string_view text, std::size_t maxUnits)
{
    std::u16string units;
    while (!text.empty()) {
        const Utf8Char c = FirstUtf8Char(text);
        text.remove_prefix(c.length);
        const char32_t point = c.wellFormed ? c.codePoint : char32_t(0xFFFD);
        const std::size_t need = point >= 0x10000 ? 2 : 1;
        // Checked before anything is appended, so a surrogate pair is never split. The first
        // character that doesn't fit ends the text, even if a shorter one follows.
        if (units.size() + need > maxUnits)
            break;
        if (point >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(point);
        }
    }
    return units;
}

std::string XmlEscaped(std::string_view text)
{
    std::string out;
    while (!text.empty()) {
        const Utf8Char c = FirstUtf8Char(text);
        text.remove_prefix(c.length);
        const char32_t point = c.wellFormed ? c.codePoint : char32_t(0xFFFD);
        switch (point) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            // Tabs and line breaks fall under the control characters too, and U+FFFE and U+FFFF,
            // which XML also forbids, become spaces with them.
            AppendUtf8(point < 0x20 || point == 0x7F || point == 0xFFFE || point == 0xFFFF
                           ? char32_t(' ')
                           : point,
                       out);
        }
    }
    return out;
}

}  // namespace huevora
