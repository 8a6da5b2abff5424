#include "scheme_line.h"

#include <huevora/colour.h>

namespace huevora {

bool SchemeLine(std::string_view code, std::string& out, std::string& error)
{
    TRGBColor primary;
    try {
        primary = HtmlToRgb(code);
    } catch (const EConvertError& e) {
        error = MessageWithFullStop(e.Message());
        return false;
    }
    // Six codes of seven characters, each followed by a blank or the end of
    // the line, written in place and appended at once.
    const auto colors = SchemeColors(primary);
    char line[6 * 8];
    for (std::size_t k = 0; k < colors.size(); ++k) {
        WriteHtml(colors[k], line + 8 * k);
        line[8 * k + 7] = ' ';
    }
    line[sizeof line - 1] = '\n';
    out.append(line, sizeof line);
    return true;
}

}  // namespace huevora
