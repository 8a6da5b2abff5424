/*
 * Converts between lists of colours and the bytes of palette files in memory, leaving the formats
 * to huevora/palette_io.h and the disk to the callers. What the reader or writer there throws
 * passes through unchanged.
 */
#include "PaletteFiles.h"

#include <string_view>
#include <vector>

namespace huevora {

namespace {

// Each choice carries its format's value as an int, so a chosen filter leads back to its
// PaletteFormat whatever its row.
constexpr ExportChoice kChoices[] = {
    {"GIMP palette (*.gpl)", int(PaletteFormat::Gpl)},
    {"Codes (*.txt)", int(PaletteFormat::Codes)},
    {"CSS custom properties (*.css)", int(PaletteFormat::Css)},
    {"JSON (*.json)", int(PaletteFormat::Json)},
    {"Adobe Swatch Exchange (*.ase)", int(PaletteFormat::Ase)},
    {"Adobe Color Swatch (*.aco)", int(PaletteFormat::Aco)},
    {"Krita palette (*.kpl)", int(PaletteFormat::Kpl)},
    {"LibreOffice palette (*.soc)", int(PaletteFormat::Soc)},
    {"Scribus colors (*.xml)", int(PaletteFormat::Scribus)},
    {"Paint.NET palette (*.txt)", int(PaletteFormat::PaintNet)},
};

}  // namespace

std::span<const ExportChoice> PaletteExportChoices()
{
    // The span points into a constant of static lifetime, so callers may keep it.
    return kChoices;
}

QByteArray PaletteBytes(PaletteFormat format, const QList<TPaletteEntry>& entries)
{
    const std::vector<TPaletteEntry> list(entries.begin(), entries.end());
    return QByteArray::fromStdString(WritePaletteFile(format, "Huevora", list));
}

ImportedPalette ImportedEntries(const QByteArray& bytes)
{
    TPaletteRead read =
        ReadPaletteFile(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    ImportedPalette imported;
    imported.alphaDropped = read.alphaDropped;
    imported.skipped = read.skipped;
    imported.firstSkippedLine = read.firstSkippedLine;
    // The GIMP reader cuts its own names; the other formats' are cut here.
    imported.cutNames = read.palette.cutNames;
    for (TPaletteEntry& entry : read.palette.entries) {
        // The name is cut in place, so this comes before the move, which hands the entry's
        // contents to the result.
        if (CutToLongestName(entry.name))
            ++imported.cutNames;
        imported.entries.append(std::move(entry));
    }
    return imported;
}

}  // namespace huevora
