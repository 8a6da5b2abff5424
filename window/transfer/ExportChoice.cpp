#include "ExportChoice.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace huevora {

namespace {

QStringList ExtensionsOf(const QString& filter)
{
    static const QRegularExpression pattern(QStringLiteral(R"(\*\.(\w+))"));
    QStringList extensions;
    for (const QRegularExpressionMatch& match : pattern.globalMatch(filter))
        extensions << match.captured(1);
    return extensions;
}

// A filter the dialog did not offer (none chosen yet) counts as the first.
const ExportChoice& Chosen(std::span<const ExportChoice> choices, const QString& filter)
{
    for (const ExportChoice& choice : choices) {
        if (filter == QLatin1String(choice.filter))
            return choice;
    }
    return choices.front();
}

}  // namespace

QStringList FiltersOf(std::span<const ExportChoice> choices)
{
    QStringList filters;
    for (const ExportChoice& choice : choices)
        filters << QLatin1String(choice.filter);
    return filters;
}

int FormatOf(std::span<const ExportChoice> choices, const QString& path, const QString& filter)
{
    const QString suffix = QFileInfo(path).suffix();
    // Two formats may share an extension (".txt": codes or Paint.NET): the
    // chosen filter's own format then wins, otherwise the first offered.
    const ExportChoice& chosen = Chosen(choices, filter);
    if (ExtensionsOf(QLatin1String(chosen.filter)).contains(suffix, Qt::CaseInsensitive))
        return chosen.format;
    for (const ExportChoice& choice : choices) {
        if (ExtensionsOf(QLatin1String(choice.filter)).contains(suffix, Qt::CaseInsensitive))
            return choice.format;
    }
    return Chosen(choices, filter).format;
}

QString SuffixOf(std::span<const ExportChoice> choices, const QString& filter)
{
    return ExtensionsOf(QLatin1String(Chosen(choices, filter).filter)).value(0);
}

QString PathOf(std::span<const ExportChoice> choices, const QString& path, const QString& filter)
{
    // The rule of the dialog's own default suffix: only a name without any
    // dot gets one, so the dialog and a test driving it save the same file.
    if (QFileInfo(path).fileName().contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + SuffixOf(choices, filter);
}

QFileDialog* NewExportDialog(QWidget* parent, std::span<const ExportChoice> choices)
{
    auto* dialog = new QFileDialog(parent);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilters(FiltersOf(choices));
    // A name typed without extension gets the chosen filter's.
    dialog->setDefaultSuffix(SuffixOf(choices, FiltersOf(choices).first()));
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                     [dialog, choices](const QString& filter) {
                         dialog->setDefaultSuffix(SuffixOf(choices, filter));
                     });
    return dialog;
}

}  // namespace huevora
