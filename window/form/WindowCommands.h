// The window's commands as actions, each shared by its menu item, its key
// and its accessible action, so each command and its guard live once:
//   File menu     "Input primary color by HTML hex code", "Export colors to
//                 HTML file", "Exit" (no command: always possible)
//   Colors menu   "Pick a color from the screen" (P), "Paste color code"
//                 (Ctrl+V), "Adjust primary color" (Ctrl+J), "Copy primary
//                 color code" (Ctrl+C), "Copy primary color as", "Copy
//                 scheme as", "Export scheme as...", "Show contrast" (Ctrl+K),
//                 "Show color vision" (Ctrl+Shift+K), "Show harmonies"
//                 (Ctrl+H)
//   keys only     Ctrl+1..Ctrl+6 copy code k, as a double-click on it;
//                 2..6 (top row or keypad) promote swatch k, as a click on it
//   About menu    "Visit program web site (for updates)", "About..."
// The keys work wherever the focus is in the main window. No command runs
// while a modal box is open or the pick mode holds the mouse.
#pragma once

class QAction;
class TForm1;

namespace huevora {

// Ctrl+V: the clipboard's text read as any CSS colour, the typed codes
// among them (TForm1::SetPrimaryFromColorText), as one undo step. An empty
// or non-text clipboard does nothing; a bad colour is reported and changes
// nothing.
void PasteCode(TForm1& form);

// Builds the actions above into `form` (its M* and Action* members) and
// the menus "File", "Edit", "Colors", "Palette" and "About": the one place
// menus are built.
// Every command but Exit is in one action group, enabled exactly while the
// form takes commands (TForm1::TakesCommands), and each checks it again
// when it fires.
void InstallWindowCommands(TForm1& form);

}  // namespace huevora
