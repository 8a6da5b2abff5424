// Any text handed to the code reader must give either a whole colour whose
// channels are the hex digits it was read from, or one of the two error
// messages in its exact form; and the scheme tool's line handling must agree
// with the CSS colour reader it uses. Anything else aborts the run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "format_line.h"
#include "huevora/colour.h"
#include "scheme_line.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text)
{
    std::fprintf(stderr, "property violated: %s (input of %zu bytes)\n", what, text.size());
    std::abort();
}

int Hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The characters of a text as a UTF-8 decoder shows them: a well-formed
// sequence is one character, and so is each maximal ill-formed subpart (the
// longest start of a well-formed sequence, else one byte), which a decoder
// replaces by one U+FFFD. Worked out here by trying completions against the
// well-formedness check below, independently of the library's reader.
std::size_t CountCharactersIfWellFormed(std::string_view text);

bool StartsAWellFormedSequence(std::string_view prefix)
{
    if (CountCharactersIfWellFormed(prefix) == 1)
        return true;
    // Only a lead byte starts a sequence of more than one byte.
    const auto lead = static_cast<unsigned char>(prefix[0]);
    if (prefix.size() >= 4 || lead < 0xC2 || lead > 0xF4)
        return false;
    // The second byte's bounds are the only ones that vary: try each edge.
    for (const char c : {'\x80', '\x8F', '\x90', '\x9F', '\xA0', '\xBF'}) {
        if (StartsAWellFormedSequence(std::string(prefix) + c))
            return true;
    }
    return false;
}

std::vector<std::string_view> Characters(std::string_view text)
{
    std::vector<std::string_view> chars;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = 1;
        for (std::size_t k = std::min<std::size_t>(4, text.size() - i); k > 1; --k) {
            if (StartsAWellFormedSequence(text.substr(i, k))) {
                len = k;
                break;
            }
        }
        chars.push_back(text.substr(i, len));
        i += len;
    }
    return chars;
}

// The number of characters of a text that is well-formed UTF-8 (no overlong
// form, no surrogate, nothing past U+10FFFF), or SIZE_MAX if it is not.
std::size_t CountCharactersIfWellFormed(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        const std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        if (b < 0xC2 || b > 0xF4 || i + len > text.size())
            return SIZE_MAX;
        std::uint32_t cp = b & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
        for (std::size_t k = 1; k < len; ++k) {
            const unsigned char t = static_cast<unsigned char>(text[i + k]);
            if ((t & 0xC0) != 0x80)
                return SIZE_MAX;
            cp = cp << 6 | (t & 0x3F);
        }
        const std::uint32_t least = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return SIZE_MAX;
        i += len;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> chars = Characters(text);
    const std::size_t n = chars.size();
    const bool goodLength = n == 7 || n == 6 || n == 4 || n == 3;

    // Where each channel's two digits come from, by form.
    std::vector<std::string> pairs;
    if (n == 7)
        pairs = {std::string(chars[1]) + std::string(chars[2]),
                 std::string(chars[3]) + std::string(chars[4]),
                 std::string(chars[5]) + std::string(chars[6])};
    if (n == 6)
        pairs = {std::string(chars[0]) + std::string(chars[1]),
                 std::string(chars[2]) + std::string(chars[3]),
                 std::string(chars[4]) + std::string(chars[5])};
    if (n == 4)
        pairs = {std::string(chars[1]) + std::string(chars[1]),
                 std::string(chars[2]) + std::string(chars[2]),
                 std::string(chars[3]) + std::string(chars[3])};
    if (n == 3)
        pairs = {std::string(chars[0]) + std::string(chars[0]),
                 std::string(chars[1]) + std::string(chars[1]),
                 std::string(chars[2]) + std::string(chars[2])};

    std::string message;
    huevora::TRGBColor colour;
    bool parsed = false;
    try {
        colour = huevora::HtmlToRgb(text);
        parsed = true;
    } catch (const huevora::EConvertError& e) {
        message = e.Message();
    } catch (...) {
        Fail("unexpected exception type", text);
    }

    if (parsed) {
        if (!goodLength)
            Fail("a code of a bad length was read", text);
        const double channels[3] = {colour.R, colour.G, colour.B};
        for (int k = 0; k < 3; ++k) {
            const std::string& p = pairs[k];
            if (p.size() != 2 || Hex(p[0]) < 0 || Hex(p[1]) < 0)
                Fail("a non-digit pair was read", text);
            if (channels[k] != Hex(p[0]) * 16 + Hex(p[1]))
                Fail("a channel differs from its digits", text);
        }
    } else if (!goodLength) {
        if (message != "'" + std::string(text) + "' is not a valid HTML hex color code")
            Fail("length message", text);
    } else {
        // The first pair that is not two hex digits is the one reported.
        std::size_t bad = 0;
        while (bad < 3 && pairs[bad].size() == 2 && Hex(pairs[bad][0]) >= 0 &&
               Hex(pairs[bad][1]) >= 0)
            ++bad;
        if (bad == 3)
            Fail("a good code was rejected", text);
        if (message != "'$" + pairs[bad] + "' is not a valid integer value")
            Fail("pair message", text);
    }

    // The tool reads any CSS colour, the typed codes among them: the same
    // verdict as the CSS reader, the same message with its full stop, and
    // nothing written for a bad line.
    const huevora::CssReadResult css = huevora::ReadCssColor(text);
    if (parsed && (!css || css.color != huevora::RgbToColor(colour)))
        Fail("the CSS reader reads a typed code otherwise", text);
    if (!css)
        message = css.error->Message();
    std::string out = "kept", error;
    const bool lineOk = huevora::SchemeLine(text, out, error);
    if (lineOk != bool(css))
        Fail("tool and reader disagree", text);
    if (lineOk) {
        const std::string code = huevora::ColorToHtml(css.color);
        if (out.size() != 4 + 6 * 8 || out.compare(0, 4, "kept") != 0 ||
            out.compare(4, 7, code) != 0 || out.back() != '\n') {
            Fail("scheme line malformed", text);
        }
    } else {
        if (out != "kept")
            Fail("a bad line wrote output", text);
        // The tool quotes short printable text as the reader does, and
        // never passes a control byte on to the terminal.
        bool printable = text.size() <= huevora::kLongestQuote;
        for (const char c : text)
            printable = printable && c >= 0x20 && c < 0x7F;
        if (printable && error != huevora::MessageWithFullStop(message))
            Fail("tool message differs", text);
        for (const char c : error) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                Fail("control byte in a complaint", text);
        }
    }

    // A JSON line quotes the typed text: whatever the bytes, it is one line,
    // with no raw control character and no byte outside well-formed UTF-8.
    huevora::SchemeRun json;
    json.format = huevora::SchemeFormat::Json;
    json.options.contrast = true;
    std::string line, jsonError;
    if (huevora::FormatLine(json, text, line, jsonError) != lineOk)
        Fail("json and reader disagree", text);
    if (lineOk) {
        if (line.back() != '\n')
            Fail("json line not ended", text);
        line.pop_back();
        for (const char c : line) {
            if (static_cast<unsigned char>(c) < 0x20)
                Fail("raw control character in json", text);
        }
        if (CountCharactersIfWellFormed(line) == SIZE_MAX)
            Fail("json is not UTF-8", text);
    } else if (!line.empty() || jsonError != error) {
        Fail("json bad line", text);
    }
    return 0;
}
