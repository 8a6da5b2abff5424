#include "huevora/colour.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace huevora {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

constexpr int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The two digits of every byte, so a channel is written with one lookup.
constexpr std::array<std::array<char, 2>, 256> kHexPairs = [] {
    std::array<std::array<char, 2>, 256> pairs{};
    for (std::size_t v = 0; v < 256; ++v)
        pairs[v] = {kHexDigits[v >> 4], kHexDigits[v & 0xF]};
    return pairs;
}();

// Every byte's digit value, -1 for a byte that is not a hexadecimal digit.
constexpr std::array<std::int8_t, 256> kDigitValues = [] {
    std::array<std::int8_t, 256> values{};
    for (std::size_t c = 0; c < 256; ++c)
        values[c] = static_cast<std::int8_t>(HexDigitValue(static_cast<char>(c)));
    return values;
}();

// The rounded channel's low byte, as RgbToHtml writes it; whole channels
// 0..255, the usual case, skip the rounding.
unsigned ChannelByte(double x)
{
    if (x >= 0 && x <= 255) {
        const auto v = static_cast<unsigned>(x);
        if (v == x)
            return v;
    }
    return static_cast<unsigned>(Round(x)) & 0xFFu;
}

// The value of the six digits text[0..5] as 0xRRGGBB, or -1 if any of them
// is not a hexadecimal digit.
std::int32_t SixDigits(const char* text)
{
    std::int32_t value = 0;
    std::int32_t bad = 0;
    for (int k = 0; k < 6; ++k) {
        const std::int32_t digit = kDigitValues[static_cast<unsigned char>(text[k])];
        bad |= digit;
        value = value * 16 + digit;
    }
    return bad < 0 ? -1 : value;
}

// Byte length of the UTF-8 character starting at text[i]. A byte that does
// not start a well-formed sequence counts as a character of its own, so
// every text splits into characters and nothing is skipped.
std::size_t CharLength(std::string_view text, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t need = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        need = 1;
    else if (lead >= 0xE0 && lead <= 0xEF)
        need = 2;
    else if (lead >= 0xF0 && lead <= 0xF4)
        need = 3;
    if (i + need >= text.size())
        return 1;
    for (std::size_t k = 1; k <= need; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80)
            return 1;
    }
    return need + 1;
}

// "'" + quoted + "'" + rest, built by appending (g++ 12 warns falsely on the
// operator+ chain).
std::string QuotedMessage(std::string_view quoted, std::string_view rest)
{
    std::string text;
    text.reserve(quoted.size() + rest.size() + 2);
    text += '\'';
    text += quoted;
    text += '\'';
    text += rest;
    return text;
}

}  // namespace

std::string RgbToHtml(TRGBColor rgb)
{
    std::string code(7, '#');
    WriteHtml(ChannelByte(rgb.R) | ChannelByte(rgb.G) << 8 | ChannelByte(rgb.B) << 16, code.data());
    return code;
}

void WriteHtml(TColor color, char* text)
{
    text[0] = '#';
    std::memcpy(text + 1, kHexPairs[color & 0xFF].data(), 2);
    std::memcpy(text + 3, kHexPairs[(color >> 8) & 0xFF].data(), 2);
    std::memcpy(text + 5, kHexPairs[(color >> 16) & 0xFF].data(), 2);
}

int HexPairToInt(std::string_view pair)
{
    int value = 0;
    bool ok = !pair.empty() && pair.size() <= 2;
    for (std::size_t k = 0; ok && k < pair.size(); ++k) {
        const int digit = HexDigitValue(pair[k]);
        ok = digit >= 0;
        value = value * 16 + digit;
    }
    if (!ok) {
        std::string hexText = "$";
        hexText += pair;
        throw EConvertError(QuotedMessage(hexText, " is not a valid integer value"));
    }
    return value;
}

bool ReadSixDigitCode(std::string_view code, TColor& color)
{
    if (code.size() != 7 && code.size() != 6)
        return false;
    const std::int32_t value = SixDigits(code.data() + code.size() - 6);
    if (value < 0)
        return false;
    const auto rgb = static_cast<TColor>(value);
    color = (rgb >> 16) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
    return true;
}

TRGBColor HtmlToRgb(std::string_view code)
{
    // The usual forms first: six ASCII digits, with or without one leading
    // byte. The digits are characters of their own, and so is any leading
    // byte before them (a digit never continues a UTF-8 sequence), so these
    // are exactly the seven- and six-character codes made of valid pairs.
    if (TColor color = 0; ReadSixDigitCode(code, color)) {
        return {static_cast<double>(color & 0xFF), static_cast<double>((color >> 8) & 0xFF),
                static_cast<double>(color >> 16)};
    }
    // Split into at most eight characters: any text longer than seven is
    // rejected on its length alone.
    std::string_view chars[8];
    std::size_t count = 0;
    for (std::size_t i = 0; i < code.size() && count < 8; ++count) {
        const std::size_t len = CharLength(code, i);
        chars[count] = code.substr(i, len);
        i += len;
    }

    const auto pair = [&](std::size_t first, std::size_t second) {
        std::string text(chars[first]);
        text += chars[second];
        return HexPairToInt(text);
    };
    int r = 0, g = 0, b = 0;
    switch (count) {
    case 7:
        r = pair(1, 2);
        g = pair(3, 4);
        b = pair(5, 6);
        break;
    case 6:
        r = pair(0, 1);
        g = pair(2, 3);
        b = pair(4, 5);
        break;
    case 4:
        r = pair(1, 1);
        g = pair(2, 2);
        b = pair(3, 3);
        break;
    case 3:
        r = pair(0, 0);
        g = pair(1, 1);
        b = pair(2, 2);
        break;
    default: throw EConvertError(QuotedMessage(code, " is not a valid HTML hex color code"));
    }
    return {static_cast<double>(r), static_cast<double>(g), static_cast<double>(b)};
}

std::string MessageWithFullStop(std::string_view message)
{
    std::string text(message);
    if (!text.empty() &&
        static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) {
        text += '.';
    }
    return text;
}

}  // namespace huevora
