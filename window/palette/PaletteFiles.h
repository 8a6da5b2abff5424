// The palette's files beyond its own: the forms "Export palette as..."
// writes and the files "Import colors..." reads, every palette format of
// huevora/palette_io.h.
#pragma once

#include "ExportChoice.h"

#include "huevora/palette_io.h"

#include <QByteArray>
#include <QList>

#include <span>

namespace huevora {

using PaletteFormat = PaletteFileFormat;

// "GIMP palette (*.gpl)", "Codes (*.txt)", "CSS custom properties (*.css)",
// "JSON (*.json)", then Adobe Swatch Exchange (*.ase), Adobe Color Swatch
// (*.aco), Krita palette (*.kpl), LibreOffice palette (*.soc), Scribus
// colors (*.xml) and Paint.NET palette (*.txt), in that order. A typed
// ".txt" writes codes unless the Paint.NET filter is chosen.
std::span<const ExportChoice> PaletteExportChoices();

// The saved colours in `format`, the palette named "Huevora" where the
// format holds a name. Throws EPaletteError for a palette the format cannot
// hold (ACO's 65535 colours).
QByteArray PaletteBytes(PaletteFormat format, const QList<TPaletteEntry>& entries);

// What an imported file holds.
struct ImportedPalette {
    QList<TPaletteEntry> entries;
    bool alphaDropped = false;  // some colour was less than opaque
    std::size_t cutNames = 0;   // names cut to kLongestName characters
    std::size_t skipped = 0;    // a style sheet's custom properties of no colour
    std::size_t firstSkippedLine = 0;
};

// The colours of a palette file of any format, told by its contents
// (ReadPaletteFile), names kept where the format has them, each cut to
// kLongestName characters. All or nothing: throws EPaletteError naming what
// is wrong (a line or an offset).
ImportedPalette ImportedEntries(const QByteArray& bytes);

}  // namespace huevora
