#include "format_line.h"

#include <array>

namespace huevora {

namespace {

// Characters a terminal shows as nothing or that turn the text around it
// (zero-width and direction marks, the byte-order mark): in a quote they
// would hide what the text really holds.
bool Invisible(char32_t u)
{
    return u == 0x061C || (u >= 0x200B && u <= 0x200F) || (u >= 0x2028 && u <= 0x202E) ||
           (u >= 0x2060 && u <= 0x2069) || u == 0xFEFF;
}

}  // namespace

void AppendQuotedForTerminal(std::string_view text, std::string& out)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const Utf8Char c = FirstUtf8Char(text.substr(i));
        if (i + c.length > kLongestQuote)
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

std::string BadCodeMessage(const EConvertError& error)
{
    std::string message;
    if (error.HasQuote()) {
        message += '\'';
        AppendQuotedForTerminal(error.Quoted(), message);
        message += '\'';
    }
    message += error.Rest();
    return MessageWithFullStop(message);
}

std::size_t WritePlainLine(std::string_view code, char* out)
{
    TColor primary = 0;
    if (!ReadSixDigitCode(code, primary))
        return 0;
    WritePlainLine(SchemeColors(primary), out);
    return kPlainLineBytes;
}

bool FormatLine(const SchemeRun& format, std::string_view code, std::string& out,
                std::string& error, const SchemeChanges& changes)
{
    TRGBColor primary;
    try {
        primary = HtmlToRgb(code);
    } catch (const EConvertError& e) {
        error = BadCodeMessage(e);
        return false;
    }
    std::array<TColor, 6> colours = SchemeColors(primary);
    const TColor scheme = colours[0];
    if (changes.vision != ColourVision::Typical) {
        for (TColor& colour : colours)
            colour = SimulateColourVision(colour, changes.vision, changes.severity);
    }
    const std::size_t start = out.size();
    AppendScheme(format, code, colours, out);
    if (format.format == SchemeFormat::Css && format.severalCodes && colours[0] != scheme) {
        // The block's class names the scheme's primary, as without --vision:
        // only the values change. ".huevora-" is 9 bytes, then RRGGBB.
        char hex[7];
        WriteHtml(scheme, hex);
        out.replace(start + 9, 6, hex + 1, 6);
    }
    if (changes.names && format.format == SchemeFormat::Json) {
        // The object AppendScheme wrote ends in "}\n"; the names go in as
        // its last member.
        out.resize(out.size() - 2);
        out += ",\"names\":[";
        for (std::size_t k = 0; k < colours.size(); ++k) {
            if (k > 0)
                out += ',';
            AppendJsonString(ColourName(colours[k]), out);
        }
        out += "]}\n";
    }
    return true;
}

}  // namespace huevora
