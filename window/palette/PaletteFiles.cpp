#include "PaletteFiles.h"

#include <string_view>
#include <vector>

namespace huevora {

namespace {

constexpr ExportChoice kChoices[] = {
    {"GIMP palette (*.gpl)", int(PaletteFormat::Gpl)},
    {"Codes (*.txt)", int(PaletteFormat::Codes)},
    {"CSS custom properties (*.css)", int(PaletteFormat::Css)},
    {"JSON (*.json)", int(PaletteFormat::Json)},
};

std::string_view View(const QByteArray& bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

}  // namespace

std::span<const ExportChoice> PaletteExportChoices()
{
    return kChoices;
}

QByteArray PaletteBytes(PaletteFormat format, const QList<TPaletteEntry>& entries)
{
    const std::vector<TPaletteEntry> list(entries.begin(), entries.end());
    switch (format) {
    case PaletteFormat::Gpl:
        return QByteArray::fromStdString(WriteGimpPalette("Huevora", list));
    case PaletteFormat::Codes:
        return QByteArray::fromStdString(PaletteCodesText(list));
    case PaletteFormat::Css:
        return QByteArray::fromStdString(PaletteCssText(list));
    case PaletteFormat::Json:
        return QByteArray::fromStdString(PaletteJsonText(list));
    }
    return {};
}

QList<TPaletteEntry> ImportedEntries(const QByteArray& bytes, std::size_t* cutNames)
{
    std::string_view text = View(bytes);
    std::string_view body = text;
    if (body.starts_with("\xEF\xBB\xBF"))
        body.remove_prefix(3);
    QList<TPaletteEntry> entries;
    if (body.starts_with("GIMP Palette")) {
        TPalette palette = ReadGimpPalette(text);
        if (cutNames)
            *cutNames = palette.cutNames;
        for (TPaletteEntry& entry : palette.entries)
            entries.append(std::move(entry));
        return entries;
    }
    for (const TColor colour : ReadCodeList(text))
        entries.append(TPaletteEntry{colour, {}});
    return entries;
}

}  // namespace huevora
