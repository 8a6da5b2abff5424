// Actions that screen readers and other assistive tools can run on the
// swatch row, through Qt's accessibility interface (and so over the AT-SPI
// bus): Shape2..Shape6 promote themselves, Label1..Label6 copy their code.
#pragma once

#include <QString>

namespace huevora {

// The action names an assistive tool lists and runs. Each widget also
// answers the standard press action with the same command, for tools that
// only know that one.
inline const QString kPromoteActionName = QStringLiteral("Promote to primary color");
inline const QString kCopyActionName = QStringLiteral("Copy color code");

// Makes Qt build the row's accessible interfaces with these actions. Call
// before the window's controls are built: Qt keeps the first interface it
// builds for a widget, and may build one as soon as a label gets its text.
void InstallAccessibleActions();

}  // namespace huevora
