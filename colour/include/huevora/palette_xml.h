// The XML palette formats: LibreOffice's colour tables (.soc), Scribus's
// colour sets and Krita's colorset.xml (the heart of a .kpl, whose zip is
// opened outside this library). Read by a small reader of our own that
// accepts no document type declaration, so no entity expands and nothing
// outside the file is read; every reader throws EPaletteLineError
// "Line N: ..." for the first thing wrong.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "huevora/palette.h"

namespace huevora {

inline constexpr std::string_view kOfficeNamespace = "http://openoffice.org/2004/office";
inline constexpr std::string_view kDrawNamespace =
    "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";

// The root element's local name (and namespace), to tell the formats apart.
struct TXmlRoot {
    std::string uri;
    std::string local;
};
TXmlRoot XmlRootOf(std::string_view text);

// A LibreOffice palette: the root "color-table" in kOfficeNamespace (any
// prefix; LibreOffice writes "ooo:"), entries "color" in kDrawNamespace with
// the attributes draw:name and draw:color "#rrggbb".
TPalette ReadLibreOfficePalette(std::string_view text);

// The same as LibreOffice writes it; an entry without a name is named by
// its code, since LibreOffice knows its colours by name.
std::string WriteLibreOfficePalette(const std::vector<TPaletteEntry>& entries);

// A Scribus colour set: the root "SCRIBUSCOLORS" (its Name the palette's
// name) holding "COLOR" elements with NAME and RGB "#rrggbb" or CMYK
// "#ccmmyykk" (8-bit inks, 255 full ink; the naive conversion of
// huevora/palette_models.h). RGB wins where both are given.
TPalette ReadScribusPalette(std::string_view text);

// <SCRIBUSCOLORS Name="NAME"> with a COLOR NAME RGB per entry; an entry
// without a name is named by its code, Scribus keying colours by name.
std::string WriteScribusPalette(std::string_view name, const std::vector<TPaletteEntry>& entries);

// Krita's colorset.xml: the root "Colorset" (its name the palette's),
// "ColorSetEntry" elements with a name, at the top or in a "Group" (flattened
// as "GROUP / NAME"), each holding one of RGB (r, g, b 0..1, read as sRGB),
// Gray (g 0..1, 1 white), CMYK (c, m, y, k 0..1) or Lab (L 0..100, a, b).
TPalette ReadKritaColorset(std::string_view text);

// colorset.xml for the entries in order, without groups: sRGB "RGB"
// elements of v / 255 in the shortest decimal that reads back to the same
// double, positions in rows of 16.
std::string WriteKritaColorset(std::string_view name, const std::vector<TPaletteEntry>& entries);

}  // namespace huevora
