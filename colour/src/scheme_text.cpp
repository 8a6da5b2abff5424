// Placeholder until the tool's writers move here.
#include "huevora/colour.h"

#include <stdexcept>

namespace huevora {

std::string SchemeText(SchemeFormat, std::string_view, const SchemeTextOptions&)
{
    throw std::logic_error("scheme text not written yet");
}

}  // namespace huevora
