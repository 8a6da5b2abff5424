// The swatch row's commands from the keyboard, for users who do not reach
// for the mouse:
//   Ctrl+C          copy the primary code (Label1), as a double-click on it
//   Ctrl+1..Ctrl+6  copy code k
//   2..6            promote swatch k (top row or keypad), as a click on it
//   Ctrl+V          read the clipboard's text as a typed code
// They work wherever the focus is in the main window and do nothing while a
// modal box is open or the pick mode holds the mouse.
#pragma once

#include <QString>

#include <optional>

class TForm1;

namespace huevora {

// The most characters the typed-code box takes; a longer paste is cut to
// this many, as a paste into the box would be.
inline constexpr qsizetype kTypedCodeMaxLength = 255;

// Whether a command from the keyboard or an assistive tool may run now: no
// modal box is open (the mouse could not reach the window either) and the
// pick mode does not hold the mouse.
bool WindowTakesCommands(const TForm1& form);

// The code a paste of `clipboardText` hands to the typed-code reader:
// surrounding blanks and line breaks, which a copy from an editor or a
// terminal brings along, are trimmed, and what is left is cut to the box's
// kTypedCodeMaxLength characters; std::nullopt when nothing is left.
std::optional<QString> PastedCode(const QString& clipboardText);

// Ctrl+V: the clipboard's text as a typed code accepted with OK. An empty
// or non-text clipboard does nothing; a bad code is reported as for the
// typed command and changes nothing.
void PasteCode(TForm1& form);

// Adds the keys above to `form`.
void InstallKeyboardCommands(TForm1& form);

}  // namespace huevora
