// A single colour leaving the window through the clipboard, and a colour
// arriving on it by drag and drop. Other programs take a colour either as
// text (a code) or as the colour itself (application/x-color, four 16-bit
// channels as Qt and GTK colour pickers lay it out); both forms go out, and
// either is read coming in.
#pragma once

#include "huevora/colour.h"

#include <QString>

#include <optional>

class QMimeData;

namespace huevora {

// The most characters the typed-code box takes; a longer paste is cut to
// this many, as a paste into the box would be.
inline constexpr qsizetype kTypedCodeMaxLength = 255;

// The code a paste of `clipboardText` hands to the typed-code reader:
// surrounding blanks and line breaks, which a copy from an editor or a
// terminal brings along, are trimmed, and what is left is cut to the box's
// kTypedCodeMaxLength characters; std::nullopt when nothing is left.
std::optional<QString> PastedCode(const QString& clipboardText);

// The colour a typed or pasted code names, read as the typed-code box reads
// it: the one reader behind the box, a paste, a drop and every field that
// takes a colour as a paste does. Throws EConvertError for a bad code.
TRGBColor CodeColor(const QString& code);

// Puts `text` on the system clipboard exactly as a plain text copy would,
// with `color` offered beside it as application/x-color.
void CopyColorText(const QString& text, TColor color);

// A code label's text on the clipboard: the text as it is, and, when it is a
// six-digit code (it always is in the row), the colour it names.
void CopyColorCode(const QString& code);

// Whether a drag carries something a drop could read as a colour.
bool CarriesColor(const QMimeData& data);

// The code a drop of `data` hands to the typed-code reader: a colour
// (application/x-color) as its "#RRGGBB", otherwise the text (text/plain;
// a file or web link alone is no text here), read as a paste reads it
// (PastedCode: trimmed, cut to the box's length); std::nullopt when there
// is neither.
std::optional<QString> DroppedCode(const QMimeData& data);

}  // namespace huevora
