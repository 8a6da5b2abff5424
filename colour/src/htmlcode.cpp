#include "hex_digit.h"
#include "huevora/model.h"
#include "huevora/utf8.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace huevora {
namespace {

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

}  // namespace

EConvertError::EConvertError(std::string_view quoted, std::string_view rest)
    : EConvertError({}, quoted, rest)
{
}

EConvertError::EConvertError(std::string_view lead, std::string_view quoted, std::string_view rest)
    : leadLength_(lead.size()), quoteLength_(quoted.size()), quoted_(true)
{
    // Built by appending (g++ 12 warns falsely on an operator+ chain).
    message_.reserve(lead.size() + quoted.size() + rest.size() + 2);
    message_ += lead;
    message_ += '\'';
    message_ += quoted;
    message_ += '\'';
    message_ += rest;
}

Utf8Char FirstUtf8Char(std::string_view text)
{
    if (text.empty())
        return {};
    const auto byte = [&](std::size_t k) {
        return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u;
    };
    const unsigned lead = byte(0);
    if (lead < 0x80)
        return {1, true, lead};
    // The second byte's range depends on the lead byte; this is what rules
    // out overlong forms (E0, F0), surrogates (ED) and values past U+10FFFF
    // (F4). Later bytes are any continuation byte.
    unsigned low = 0x80, high = 0xBF;
    std::size_t length = 0;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return {1, false};  // never a lead byte: a subpart of its own
    }
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned c = byte(k);
        if (c < (k == 1 ? low : 0x80u) || c > (k == 1 ? high : 0xBFu))
            return {k, false};  // the bytes so far are the maximal subpart
        value = (value << 6) | (c & 0x3F);
    }
    return {length, true, value};
}

std::string RgbToHtml(TRGBColor rgb)
{
    return ColorToHtml(ColorOfChannels(static_cast<int>(ChannelByte(rgb.R)),
                                       static_cast<int>(ChannelByte(rgb.G)),
                                       static_cast<int>(ChannelByte(rgb.B))));
}

std::string ColorToHtml(TColor color)
{
    std::string code(7, '#');
    WriteHtml(color, code.data());
    return code;
}

void WriteHtml(TColor color, char* text)
{
    text[0] = '#';
    std::memcpy(text + 1, kHexPairs[RedOf(color)].data(), 2);
    std::memcpy(text + 3, kHexPairs[GreenOf(color)].data(), 2);
    std::memcpy(text + 5, kHexPairs[BlueOf(color)].data(), 2);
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
        throw EConvertError(hexText, " is not a valid integer value");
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
    // The digits read as 0xRRGGBB.
    color = ColorOfChannels(value >> 16, (value >> 8) & 0xFF, value & 0xFF);
    return true;
}

TRGBColor HtmlToRgb(std::string_view code)
{
    // The usual forms first: six ASCII digits, with or without one leading
    // byte. The digits are characters of their own, and so is any leading
    // byte before them (a digit never continues a UTF-8 sequence), so these
    // are exactly the seven- and six-character codes made of valid pairs.
    if (TColor color = 0; ReadSixDigitCode(code, color))
        return ColorToRgb(color);
    // Split into at most eight characters: any text longer than seven is
    // rejected on its length alone.
    std::string_view chars[8];
    std::size_t count = 0;
    for (std::size_t i = 0; i < code.size() && count < 8; ++count) {
        const std::size_t len = FirstUtf8Char(code.substr(i)).length;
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
    default: throw EConvertError(code, " is not a valid HTML hex color code");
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
