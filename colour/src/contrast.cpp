#include "huevora/colour.h"

#include <cmath>

namespace huevora {
namespace {

// One channel 0..255 through the sRGB transfer curve, back to linear light.
double Linear(double value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(TRGBColor rgb)
{
    return 0.2126 * Linear(rgb.R) + 0.7152 * Linear(rgb.G) + 0.0722 * Linear(rgb.B);
}

double ContrastRatioOfLuminances(double la, double lb)
{
    return la >= lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

double ContrastRatio(TRGBColor a, TRGBColor b)
{
    return ContrastRatioOfLuminances(RelativeLuminance(a), RelativeLuminance(b));
}

std::string_view ContrastMark(double ratio)
{
    return ratio >= kContrastAAA ? "AAA" : ratio >= kContrastAA ? "AA" : "";
}

}  // namespace huevora
