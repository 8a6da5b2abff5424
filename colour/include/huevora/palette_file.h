// Which palette format a file is, told by its contents, and the one door to
// every format's reader and writer (the zip of a Krita palette is opened
// outside this library, in huevora/palette_io.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "huevora/palette.h"

namespace huevora {

enum class PaletteFileFormat { Gpl, Codes, Css, Json, Ase, Aco, Kpl, Soc, Scribus, PaintNet };

// The format of a file by its first bytes, after a UTF-8 byte order mark:
// "ASEF" is ASE; a zip's "PK\3\4" a Krita palette; 0x0001 or 0x0002 (ACO's
// versions, which no text starts with) ACO; "<" an XML file, told apart by
// its root element ("color-table" LibreOffice's, "SCRIBUSCOLORS" Scribus's,
// "Colorset" a bare colorset.xml of Krita); "GIMP Palette" a GIMP palette;
// a first line that is not blank starting with ";" or of exactly eight hex
// digits a Paint.NET palette. A first line that is no code (HtmlToRgb's
// "{FF5500" is one) starting with "{" or "[" is JSON; one starting with
// "/*", "@", "--" or ":", holding a "{" (":root {", "body {"), or ending in
// "," in a file with a "{" (the first of a rule's selectors), a style
// sheet; anything else a list of codes. None for an XML file of another
// root (XML that cannot be read is given to the format it most looks like,
// so that its error is shown).
std::optional<PaletteFileFormat> DetectPaletteFormat(std::string_view bytes);

// The palette a file of any format but Kpl holds (Kpl: see palette_io.h),
// detected as above. Throws EPaletteError for a file that is none of them
// or cannot be read, and for one larger than kMaxPaletteBytes.
TPaletteRead ReadPaletteBytes(std::string_view bytes);

// The reader of one format (not Kpl).
TPaletteRead ReadPaletteAs(PaletteFileFormat format, std::string_view bytes);

// The file of `format` (not Kpl) holding the entries, the palette named
// `name` where the format holds a name. Css and Json as "Export palette
// as..." has written them (they hold no palette name of their own).
std::string WritePaletteBytes(PaletteFileFormat format, std::string_view name,
                              const std::vector<TPaletteEntry>& entries);

}  // namespace huevora
