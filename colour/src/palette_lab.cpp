/*
 * Turns finite Lab values into a screen colour by way of sRGB and Oklab; others give none.
 */
#include <cmath>

#include "huevora/gamut.h"
#include "huevora/palette_models.h"

namespace huevora {

std::optional<TColor> ColourOfLab(double L, double a, double b)
{
    if (!std::isfinite(L) || !std::isfinite(a) || !std::isfinite(b))
        return std::nullopt;
    return MapToScreen(OklabOf(SrgbOfLab({L, a, b})));
}

}  // namespace huevora
