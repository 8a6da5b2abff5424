#include "SchemeExport.h"

#include "ProgramInfo.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <iterator>

namespace huevora {

namespace {

struct ExportForm {
    const char* filter;
    SchemeFormat format;
};

// One table for the dialog's filters and the extensions that choose a
// format: the extensions are read out of the filter texts themselves.
constexpr ExportForm kForms[] = {
    {"CSS (*.css)", SchemeFormat::Css},
    {"JSON (*.json)", SchemeFormat::Json},
    {"GIMP palette (*.gpl)", SchemeFormat::Gpl},
    {"HTML page (*.html *.htm)", SchemeFormat::Html},
};

QStringList ExtensionsOf(const QString& filter)
{
    static const QRegularExpression pattern(QStringLiteral(R"(\*\.(\w+))"));
    QStringList extensions;
    for (const QRegularExpressionMatch& match : pattern.globalMatch(filter))
        extensions << match.captured(1);
    return extensions;
}

const ExportForm* FormOfFilter(const QString& filter)
{
    for (const ExportForm& form : kForms) {
        if (filter == QLatin1String(form.filter))
            return &form;
    }
    return nullptr;
}

const ExportForm* FormOfSuffix(const QString& suffix)
{
    for (const ExportForm& form : kForms) {
        if (ExtensionsOf(QLatin1String(form.filter)).contains(suffix, Qt::CaseInsensitive))
            return &form;
    }
    return nullptr;
}

// A filter the dialog did not offer (none chosen yet) counts as the first.
const ExportForm& ChosenForm(const QString& filter)
{
    const ExportForm* form = FormOfFilter(filter);
    return form ? *form : kForms[0];
}

}  // namespace

QStringList SchemeExportFilters()
{
    QStringList filters;
    for (const ExportForm& form : kForms)
        filters << QLatin1String(form.filter);
    return filters;
}

SchemeFormat ExportFormatOf(const QString& path, const QString& filter)
{
    const ExportForm* named = FormOfSuffix(QFileInfo(path).suffix());
    return named ? named->format : ChosenForm(filter).format;
}

QString ExportSuffixOf(const QString& filter)
{
    return ExtensionsOf(QLatin1String(ChosenForm(filter).filter)).value(0);
}

QString ExportPathOf(const QString& path, const QString& filter)
{
    // The rule of the dialog's own default suffix: only a name without any
    // dot gets one, so the dialog and a test driving it save the same file.
    if (QFileInfo(path).fileName().contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + ExportSuffixOf(filter);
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
