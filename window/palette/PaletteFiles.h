// The palette's files beyond its own: the forms "Export palette as..."
// writes and the files "Import colors..." reads.
#pragma once

#include "ExportChoice.h"

#include "huevora/palette.h"

#include <QByteArray>
#include <QList>

#include <span>

namespace huevora {

enum class PaletteFormat { Gpl, Codes, Css, Json };

// "GIMP palette (*.gpl)", "Codes (*.txt)", "CSS custom properties (*.css)",
// "JSON (*.json)", in that order.
std::span<const ExportChoice> PaletteExportChoices();

// The saved colours in `format`: a GIMP palette named "Huevora", one code
// per line, CSS custom properties or JSON (huevora/palette.h).
QByteArray PaletteBytes(PaletteFormat format, const QList<TPaletteEntry>& entries);

// The colours an imported file holds: a GIMP palette's, names kept, when it
// begins "GIMP Palette" (after a byte order mark, if any); otherwise a list
// of codes, one a line, read as typed codes, without names. All or
// nothing: throws EPaletteLineError naming the first bad line.
// `cutNames`, when given, counts the names cut to kLongestName characters.
QList<TPaletteEntry> ImportedEntries(const QByteArray& bytes, std::size_t* cutNames = nullptr);

}  // namespace huevora
