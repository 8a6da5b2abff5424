// The name of a colour: the nearest of CSS Color 4's named colours, by the
// CIEDE2000 colour difference on CIE Lab (huevora/lab.h).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "huevora/lab.h"

namespace huevora {

// CIEDE2000 colour difference of two Lab colours with kL = kC = kH = 1, as
// Sharma, Wu and Dalal's implementation notes (2005) work it out, hue means
// and differences across 0/360 degrees and neutral colours included.
double Ciede2000(const CieLab& first, const CieLab& second);

struct NamedColour {
    std::string_view name;
    TColor color;  // 0x00BBGGRR
};

// CSS Color 4's named colours, all 148 but "transparent", in alphabetical
// order; several names share a colour (aqua and cyan, gray and grey, ...).
std::span<const NamedColour> CssNamedColours();

// The keyword nearest to `color` by Ciede2000 on LabOf; of several at the
// same distance (names sharing a colour included) the alphabetically first:
// "steelblue" for #4682B4, "royalblue" for #336699, "aqua" for #00FFFF. The
// name a palette gives a colour added without one.
std::string_view NearestColourName(TColor color);

// The name as the window and huevora-scheme --names show it: the keyword
// alone when `color` is exactly that named colour ("red", "steelblue"),
// "near " and the keyword otherwise ("near steelblue").
std::string ColourName(TColor color);

// Starts fetching what NearestColourName and ColourName read from memory for
// each of `colours`, for a caller about to name them all: several colours'
// lookups then wait for memory once, together, and not each in turn. The
// names found are the same with or without it.
void PrepareColourNames(std::span<const TColor> colours);

}  // namespace huevora
