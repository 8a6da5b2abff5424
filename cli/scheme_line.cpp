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
    const auto swatches = ComputeSwatches(RgbToHsv(primary));
    out += RgbToHtml(primary);
    for (const TRGBColor& swatch : swatches) {
        out += ' ';
        out += RgbToHtml(swatch);
    }
    out += '\n';
    return true;
}

}  // namespace huevora
