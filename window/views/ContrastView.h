// "Show contrast": a window of its own with the WCAG 2 contrast ratio of
// every pair of the row's six colours, each written in one colour on the
// other, so that a designer sees at once which pairs can carry text.
#pragma once

#include "ToolWindow.h"

#include "huevora/colour.h"

#include <QString>

#include <array>

class QTableWidget;

namespace huevora {

class FixPanel;
class PaletteKeeper;

// The text of a cell: the ratio with two decimals, then its mark when it
// has one, as huevora-scheme --contrast writes it ("4.54 AA", "1.00").
QString ContrastCellText(double ratio);

class ContrastView : public ToolWindow {
    Q_OBJECT
public:
    // Not modal; shows the form's row from the start and follows it. A
    // cell can be selected (Tab, the arrow keys, a click); the fix panel
    // under the grid then offers the nearest colours that pass for it,
    // which can be copied, added to `palette` or made the primary colour.
    ContrastView(FormDoor& door, PaletteKeeper& palette);

    // Cell (row i, column j) gets colour i's text on colour j's background
    // and reads "#RRGGBB on #RRGGBB: 4.54 AA" to a screen reader; the codes
    // head the rows and the columns.
    void SetColors(const std::array<TColor, 6>& colors);

    QTableWidget* Table;
    FixPanel* Fix;

private:
    // The fix panel's pair: the selected cell's text on its background.
    void FollowSelection();

    std::array<TColor, 6> colors_{};
};

}  // namespace huevora
