#include "SchemeExport.h"

#include "ProgramInfo.h"

namespace huevora {

namespace {

// The dialog's formats, in the order offered.
constexpr ExportChoice kChoices[] = {
    {"CSS (*.css)", int(SchemeFormat::Css)},
    {"JSON (*.json)", int(SchemeFormat::Json)},
    {"GIMP palette (*.gpl)", int(SchemeFormat::Gpl)},
    {"HTML page (*.html *.htm)", int(SchemeFormat::Html)},
};

}  // namespace

std::span<const ExportChoice> SchemeExportChoices()
{
    return kChoices;
}

QByteArray SchemeBytes(SchemeFormat format, const std::array<std::string, 6>& codes)
{
    // The page is built from the row as the window shows it, exactly as
    // "Export colors to HTML file" builds it.
    if (format == SchemeFormat::Html)
        return QByteArray::fromStdString(BuildSwatchPage(codes, kSiteAddress));
    SchemeTextOptions options;
    // The JSON form is the one a program reads, and the one with room for
    // the ratios: it carries them.
    options.contrast = format == SchemeFormat::Json;
    options.siteAddress = kSiteAddress;
    return QByteArray::fromStdString(SchemeText(format, codes[0], options));
}

}  // namespace huevora
