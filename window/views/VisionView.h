// "Show color vision": the scheme's six colours as people with each common
// colour-vision deficiency see them, so that a designer can tell whether
// the colours stay apart for them too.
#pragma once

#include "ToolWindow.h"

#include "huevora/colour.h"

#include <array>

class QSpinBox;
class QTableWidget;

namespace huevora {

class VisionView : public ToolWindow {
    Q_OBJECT
public:
    // Not modal; shows the form's row from the start and follows it.
    explicit VisionView(FormDoor& door);

    // Row r shows each colour as vision r sees it ("Typical" first): the
    // cell is filled with the simulated colour, shows its code, and reads
    // "Deuteranopia: #336699 looks like #425F98" to a screen reader.
    void SetColors(const std::array<TColor, 6>& colors);

    QTableWidget* Table;
    // 10% to 100% in steps of 10, for the protan, deutan and tritan rows.
    QSpinBox* Severity;

private:
    void Refill();

    std::array<TColor, 6> colors_{};
};

}  // namespace huevora
