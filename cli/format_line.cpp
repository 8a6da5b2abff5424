#include "format_line.h"

#include <array>

namespace huevora {

std::string BadCodeMessage(const EConvertError& error)
{
    return MessageWithFullStop(ComplaintText(error, kLongestQuote));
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
    const CssReadResult read = ReadCssColor(code);
    if (!read) {
        error = BadCodeMessage(*read.error);
        return false;
    }
    std::array<TColor, 6> colours = SchemeColors(ColorToRgb(read.color));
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
