// Placeholder until the notations are written: every form but Hex throws.
#include "huevora/colour.h"

#include <stdexcept>

namespace huevora {

std::string CssColor(TColor color, CssNotation notation)
{
    if (notation != CssNotation::Hex)
        throw std::logic_error("CSS notation not written yet");
    std::string code(7, '#');
    WriteHtml(color, code.data());
    return code;
}

}  // namespace huevora
