// huevora --pick: one colour picked with no main window, its code printed on
// standard output.
#pragma once

#include "huevora/notation.h"

namespace huevora {

// Exit statuses of --pick.
inline constexpr int kPickPrinted = 0;
inline constexpr int kPickCancelled = 1;
inline constexpr int kPickImpossible = 2;

// Picks through ScreenPick on X11, where the window would pick live, and
// through the desktop portal elsewhere (with no parent window); prints the
// colour in `notation`, as the window's copy writes it, and a newline.
// Runs the QApplication's event loop until the pick ends and returns the
// exit status; a failure has written its one line on standard error.
int RunPickCommand(CssNotation notation);

}  // namespace huevora
