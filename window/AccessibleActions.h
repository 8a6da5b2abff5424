// Actions that screen readers and other assistive tools can run on the
// swatch row, through Qt's accessibility interface (and so over the AT-SPI
// bus): Shape2..Shape6 promote themselves, Label1..Label6 copy their code.
#pragma once

#include <QString>

class TForm1;

namespace huevora {

// The action names an assistive tool lists and runs. Each widget also
// answers the standard press action with the same command, for tools that
// only know that one.
inline const QString kPromoteActionName = QStringLiteral("Promote to primary color");
inline const QString kCopyActionName = QStringLiteral("Copy color code");

// Makes Qt build the row's accessible interfaces with these actions.
// Call once the window's controls are built and named.
void InstallAccessibleActions(TForm1& form);

}  // namespace huevora
