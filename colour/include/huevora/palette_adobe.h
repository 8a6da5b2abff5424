// Adobe's two swatch formats, which Photoshop, Illustrator, InDesign and
// many tablet apps trade: Adobe Swatch Exchange (.ase) and Adobe Color
// Swatch (.aco). Colours in other models come in through
// huevora/palette_models.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "huevora/palette.h"

namespace huevora {

// Reads an Adobe Swatch Exchange file: "ASEF", version 1.x, a big-endian
// block count, then blocks (type, length): group start (0xC001, a name),
// group end (0xC002) and colour entries (0x0001: a UTF-16BE name ended by a
// zero unit, the model "RGB ", "Gray", "CMYK" or "LAB ", its float32
// channels and a swatch type). Groups are flattened, an entry's name then
// "GROUP / NAME". RGB and Gray (1 white) 0..1, CMYK 0..1 (1 full ink), Lab
// with L 0..1 for 0..100 and a, b as they are. All or nothing: throws
// EPaletteError "Offset N: ..." for the first thing wrong, including a
// block count the file has no room for.
TPalette ReadAse(std::string_view bytes);

// An ASE file of one RGB entry (swatch type normal) per palette entry, no
// groups: channels v / 255 as float32, names as UTF-16BE (at most 65534
// units; the file's own limit).
std::string WriteAse(const std::vector<TPaletteEntry>& entries);

// Reads an Adobe Color Swatch file: a version 1 section (0x0001, a count,
// ten bytes a colour: the colour space and four 16-bit values), then
// optionally a version 2 section holding the same colours with names (or
// the version 2 section alone). Spaces: RGB (0), HSB (1), CMYK (2, 0 full
// ink), Lab (7: L 0..10000, a and b signed hundredths) and grayscale (8:
// 0..10000 of ink, 0 white). Throws EPaletteError "Offset N: ..." for the
// first thing wrong.
TPalette ReadAco(std::string_view bytes);

// Both sections, as Photoshop writes them: version 1 (RGB, each channel
// 257 v) for older readers, then version 2 with the names. Throws
// EPaletteError for more than 65535 entries, all a count can say.
std::string WriteAco(const std::vector<TPaletteEntry>& entries);

}  // namespace huevora
