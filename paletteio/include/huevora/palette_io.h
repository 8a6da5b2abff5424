// Palette files of every format, read and written whole: the colour
// library's formats (huevora/palette_file.h) and Krita's .kpl, a zip holding
// "mimetype" (application/x-krita-palette) and colorset.xml.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "huevora/palette.h"
#include "huevora/palette_file.h"

namespace huevora {

inline constexpr std::string_view kKritaMimeType = "application/x-krita-palette";

// The palette of a file of any format, detected by its contents
// (DetectPaletteFormat). All or nothing: throws EPaletteError naming what is
// wrong.
TPaletteRead ReadPaletteFile(std::string_view bytes);

// The file of `format` holding the entries.
std::string WritePaletteFile(PaletteFileFormat format, std::string_view name,
                             const std::vector<TPaletteEntry>& entries);

// A Krita palette: the zip's colorset.xml (ReadKritaColorset), its mimetype,
// if there is one, application/x-krita-palette. colorset.xml may inflate to
// kMaxPaletteBytes at most: a zip bomb is stopped while it inflates.
TPalette ReadKritaPalette(std::string_view zip);

// The zip Krita writes: "mimetype" first and stored (not compressed), then
// colorset.xml (WriteKritaColorset) deflated, both dated 2000-01-01 so the
// same palette always gives the same bytes.
std::string WriteKritaPalette(std::string_view name, const std::vector<TPaletteEntry>& entries);

}  // namespace huevora
