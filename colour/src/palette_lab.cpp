#include "huevora/palette.h"
#include "huevora/palette_models.h"

namespace huevora {

std::optional<TColor> ColourOfLab(double, double, double)
{
    throw EPaletteError("Lab colors cannot be read yet");
}

}  // namespace huevora
