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

// The colour a code typed into the box names, read as the box reads it (hex
// codes only, HtmlToRgb). Throws EConvertError for a bad code.
TRGBColor CodeColor(const QString& code);

// The one rule for a colour a user hands over as text (a paste, a drop, a
// field that takes a colour as a paste does): trimmed and cut as PastedCode
// does, then read as any CSS colour by ReadCssColor (huevora/css_read.h),
// which takes the typed codes too, with their complaints. std::nullopt when
// nothing is left to read; otherwise the colour or the complaint to show.
std::optional<CssReadResult> ReadPastedColor(const QString& text);

// ReadPastedColor's colour for a text that is not blank; throws its
// EConvertError for a bad colour (and for blank text, the empty code's).
TColor PastedColor(const QString& text);

// Puts `text` on the system clipboard exactly as a plain text copy would,
// with `color` offered beside it as application/x-color.
void CopyColorText(const QString& text, TColor color);

// A code label's text on the clipboard: the text as it is, and, when it is a
// six-digit code (it always is in the row), the colour it names.
void CopyColorCode(const QString& code);

// Whether a drag carries something a drop could read as a colour.
bool CarriesColor(const QMimeData& data);

// The text a drop of `data` hands to ReadPastedColor: a colour
// (application/x-color) as its "#RRGGBB", otherwise the text (text/plain;
// a file or web link alone is no text here), read as a paste reads it
// (PastedCode: trimmed, cut to the box's length); std::nullopt when there
// is neither.
std::optional<QString> DroppedCode(const QMimeData& data);

}  // namespace huevora
