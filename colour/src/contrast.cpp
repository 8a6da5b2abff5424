/*
 * Works out WCAG contrast from linear light. Colours become relative luminances first, and the
 * ratio, the choice of black or white text and the row's grid all rest on
 * ContrastRatioOfLuminances. Callers that already hold a luminance can skip the costly decoding.
 */
#include "huevora/contrast.h"

#include <cmath>
#include <cstddef>

namespace huevora {
namespace {

// One channel 0..255 through the sRGB transfer curve, back to linear light.
double Linear(double value)
{
    const double c = value / 255.0;
    // For whole channels the cut falls between 10 (0.0392) and 11 (0.0431).
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(TRGBColor rgb)
{
    return 0.2126 * Linear(rgb.R) + 0.7152 * Linear(rgb.G) + 0.0722 * Linear(rgb.B);
}

double ContrastRatioOfLuminances(double la, double lb)
{
    // The lighter goes on top, so the ratio is at least 1: white and black give 1.05 / 0.05 = 21
    // in either order.
    return la >= lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

bool BlackTextOnLuminance(double luminance)
{
    // Black's luminance is 0, white's 1.
    return ContrastRatioOfLuminances(luminance, 0.0) >= ContrastRatioOfLuminances(luminance, 1.0);
}

bool BlackTextOn(TRGBColor background)
{
    return BlackTextOnLuminance(RelativeLuminance(background));
}

double ContrastRatio(TRGBColor a, TRGBColor b)
{
    return ContrastRatioOfLuminances(RelativeLuminance(a), RelativeLuminance(b));
}

RowContrast ContrastGrid(const std::array<TColor, 6>& colours)
{
    RowContrast grid;
    for (std::size_t k = 0; k < colours.size(); ++k)
        grid.luminances[k] = RelativeLuminance(ColorToRgb(colours[k]));
    // The ratio does not depend on the order of the pair: each once.
    for (std::size_t i = 0; i < colours.size(); ++i) {
        for (std::size_t j = i; j < colours.size(); ++j) {
            grid.ratios[i][j] = ContrastRatioOfLuminances(grid.luminances[i], grid.luminances[j]);
            grid.ratios[j][i] = grid.ratios[i][j];
        }
    }
    return grid;
}

std::string_view ContrastMark(double ratio)
{
    return ratio >= kContrastAAA ? "AAA" : ratio >= kContrastAA ? "AA" : "";
}

}  // namespace huevora
