// How a colour looks to someone with a colour-vision deficiency: the model
// of Machado, Oliveira and Fernandes (2009), which browsers' developer tools
// use, and achromatopsia as the grey of the same relative luminance.
#pragma once

#include "huevora/model.h"

#include <string>

namespace huevora {

enum class ColourVision {
    Typical,        // the colour itself
    Protan,         // protanopia at 100%, protanomaly below
    Deutan,         // deuteranopia, deuteranomaly
    Tritan,         // tritanopia, tritanomaly
    Achromatopsia,  // no severity
};

// Severities are percentages, multiples of 10 from 10 to 100.
inline constexpr int kFullSeverity = 100;
bool IsColourVisionSeverity(int severity);

// `color` as `vision` sees it. Protan, Deutan and Tritan: the channels
// decoded to linear light by the exact sRGB transfer curve, multiplied by
// the published matrix of that severity, each clamped to [0, 1], encoded
// and rounded to the nearest 8-bit value. Achromatopsia: the grey of the
// colour's WCAG relative luminance (the Y of linear sRGB), encoded and
// rounded; `severity` is not looked at. Typical: `color` itself. Throws
// std::invalid_argument for a severity IsColourVisionSeverity refuses
// (Protan, Deutan, Tritan only).
TColor SimulateColourVision(TColor color, ColourVision vision, int severity = kFullSeverity);

// The caption of a row of the colour-vision window: "Typical",
// "Protanopia", "Deuteranopia", "Tritanopia", "Achromatopsia" at 100%, and
// "Protanomaly 60%", "Deuteranomaly 60%", "Tritanomaly 60%" below it.
std::string ColourVisionCaption(ColourVision vision, int severity = kFullSeverity);

}  // namespace huevora
