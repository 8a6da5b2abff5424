// The scheme in the forms a designer pastes or saves ("Copy scheme as",
// "Export scheme as..."): the bytes are huevora-scheme's for the same code,
// so a file from the window and one from the tool never differ.
#pragma once

#include "ExportChoice.h"

#include "huevora/colour.h"

#include <QByteArray>

#include <array>
#include <span>
#include <string>

namespace huevora {

// The formats of "Export scheme as...", for its dialog and for reading the
// format off the chosen name (ExportChoice.h), as every export does.
std::span<const ExportChoice> SchemeExportChoices();

// The row's bytes in `format`, for the row whose codes are `codes` (left to
// right; codes[0] the primary): Plain, Css, Json and Gpl exactly as
// `huevora-scheme -f FORMAT codes[0]` prints them, Json with --contrast;
// Html the page of "Export colors to HTML file" for these codes.
QByteArray SchemeBytes(SchemeFormat format, const std::array<std::string, 6>& codes);

}  // namespace huevora
