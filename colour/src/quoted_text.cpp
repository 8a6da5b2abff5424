#include "huevora/colour.h"

namespace huevora {

namespace {

// Characters a terminal or a dialog shows as nothing or that turn the text
// around them (zero-width and direction marks, the byte-order mark): in a
// quote they would hide what the text really holds.
bool Invisible(char32_t u)
{
    return u == 0x061C || (u >= 0x200B && u <= 0x200F) || (u >= 0x2028 && u <= 0x202E) ||
           (u >= 0x2060 && u <= 0x2069) || u == 0xFEFF;
}

}  // namespace

void AppendQuotedText(std::string_view text, std::string& out, std::size_t longest)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const Utf8Char c = FirstUtf8Char(text.substr(i));
        if (c.length > longest - i)
            break;
        const std::string_view bytes = text.substr(i, c.length);
        i += c.length;
        const char32_t u = c.codePoint;
        if (c.wellFormed && u >= 0x20 && u != 0x7F && (u < 0x80 || u > 0x9F) && !Invisible(u)) {
            out += bytes;
            continue;
        }
        if (u == '\t' || u == '\r' || u == '\n') {
            out += '\\';
            out += u == '\t' ? 't' : u == '\r' ? 'r' : 'n';
            continue;
        }
        for (const char byte : bytes) {
            const auto b = static_cast<unsigned char>(byte);
            out += "\\x";
            out += kHexDigits[b >> 4];
            out += kHexDigits[b & 0xF];
        }
    }
    if (i < text.size())
        out += "...";
}

std::string ComplaintText(const EConvertError& error, std::size_t longest)
{
    std::string message(error.Lead());
    if (error.HasQuote()) {
        message += '\'';
        AppendQuotedText(error.Quoted(), message, longest);
        message += '\'';
    }
    message += error.Rest();
    return message;
}

}  // namespace huevora
