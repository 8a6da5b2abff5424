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
                std::string& error)
{
    TRGBColor primary;
    try {
        primary = HtmlToRgb(code);
    } catch (const EConvertError& e) {
        error = BadCodeMessage(e);
        return false;
    }
    AppendScheme(format, code, SchemeColors(primary), out);
    return true;
}

}  // namespace huevora
