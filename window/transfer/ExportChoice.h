// How a save dialog's choice names a file's format, for every "Export ...
// as..." command: the extension typed with the name picks the format, and
// a name typed without one gets the chosen filter's.
#pragma once

#include <QString>
#include <QStringList>

#include <span>

class QFileDialog;
class QWidget;

namespace huevora {

// One format a dialog offers: its filter text ("CSS (*.css)") and the
// caller's number for it. The extensions are read out of the filter texts.
struct ExportChoice {
    const char* filter;
    int format;
};

// The dialog's name filters, in the order of `choices`.
QStringList FiltersOf(std::span<const ExportChoice> choices);

// The format a file named `path`, chosen under `filter`, is written in: the
// one its extension names (in any case; the filter's own where two share the
// extension, else the first that names it), otherwise the filter's (the
// first choice for a filter not offered).
int FormatOf(std::span<const ExportChoice> choices, const QString& path, const QString& filter);

// The first extension of the filter's format, without the dot.
QString SuffixOf(std::span<const ExportChoice> choices, const QString& filter);

// `path` as the file is saved: a name without any dot gets SuffixOf's
// extension, as QFileDialog's default suffix adds it; any other name is
// kept as typed.
QString PathOf(std::span<const ExportChoice> choices, const QString& path, const QString& filter);

// A save dialog offering `choices`, whose default suffix follows the chosen
// filter.
QFileDialog* NewExportDialog(QWidget* parent, std::span<const ExportChoice> choices);

}  // namespace huevora
