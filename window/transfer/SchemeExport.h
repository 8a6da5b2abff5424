// The scheme in the forms a designer pastes or saves ("Copy scheme as",
// "Export scheme as..."): the bytes are huevora-scheme's for the same code,
// so a file from the window and one from the tool never differ.
#pragma once

#include "ExportChoice.h"

#include "huevora/colour.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <span>
#include <string>

namespace huevora {

// The formats of "Export scheme as...", for its dialog.
std::span<const ExportChoice> SchemeExportChoices();

// The save dialog's name filters, in the order offered: "CSS (*.css)",
// "JSON (*.json)", "GIMP palette (*.gpl)", "HTML page (*.html *.htm)".
QStringList SchemeExportFilters();

// The format a file named `path`, chosen under the name filter `filter`,
// is written in: the one its extension names (.css .json .gpl .html .htm,
// in any case), otherwise the filter's.
SchemeFormat ExportFormatOf(const QString& path, const QString& filter);

// The first extension of the filter's format, without the dot ("css"): a
// name typed without any extension gets it, as the dialog's default suffix.
QString ExportSuffixOf(const QString& filter);

// `path` as the file is saved: a name without any dot gets the filter's
// extension (ExportSuffixOf), as QFileDialog's default suffix adds it; any
// other name is kept as it was typed.
QString ExportPathOf(const QString& path, const QString& filter);

// The row's bytes in `format`, for the row whose codes are `codes` (left to
// right; codes[0] the primary): Plain, Css, Json and Gpl exactly as
// `huevora-scheme -f FORMAT codes[0]` prints them, Json with --contrast;
// Html the page of "Export colors to HTML file" for these codes.
QByteArray SchemeBytes(SchemeFormat format, const std::array<std::string, 6>& codes);

}  // namespace huevora
