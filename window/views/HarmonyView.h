// "Show harmonies": the colours that go with the primary, every way
// designers build them, in a window of their own beside the main one: one
// row a rule (harmonies on the chosen colour wheel, tints, shades, tones)
// and a blend with a colour the user types. Nothing here replaces the
// primary unless the user asks: a cell is copied, added to the palette, or
// made the primary colour (Enter, a double-click), each by its own command.
#pragma once

#include "ToolWindow.h"

#include "huevora/colour.h"
#include "huevora/harmony.h"

#include <QString>
#include <QToolButton>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace huevora {

class FormDoor;
class PaletteKeeper;

// One colour of a row: a swatch with its code under it, taking the keyboard
// focus. Its actions (context menu and accessible actions) are "Copy color
// code", "Add to palette" and "Make primary color"; Enter and a
// double-click run the last.
class HarmonyCell : public QWidget {
    Q_OBJECT
public:
    explicit HarmonyCell(QWidget* parent);

    TColor Colour() const { return colour_; }
    // Shows `colour` as colour `number` (from 1) of the row `rowName`.
    void SetColour(TColor colour, const QString& rowName, int number);
    // What a screen reader says: "Triadic 2: #RRGGBB, near name".
    QString AccessibleText() const;

    QAction* CopyAction;
    QAction* AddAction;
    QAction* PrimaryAction;

    QSize sizeHint() const override;

signals:
    // An arrow key on this cell: the focus goes `rows` rows and `columns`
    // columns on.
    void moveFocus(huevora::HarmonyCell* from, int rows, int columns);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TColor colour_ = 0;
    QString rowName_;
    int number_ = 1;
};

// A row's name at its start, offering "Add row to palette" (its menu, its
// context menu and its accessible action).
class HarmonyRowLabel : public QToolButton {
    Q_OBJECT
public:
    HarmonyRowLabel(const QString& name, QWidget* parent);

    QAction* AddRowAction;
};

class HarmonyView : public ToolWindow {
    Q_OBJECT
public:
    // Not modal; shows the form's primary from the start and follows it.
    // "Add to palette" and "Add row to palette" go to `palette`.
    HarmonyView(FormDoor& door, PaletteKeeper& palette);

    // Recomputes every row for `primary` (the row's first colour).
    void SetPrimary(TColor primary);

    // The rows in order: the nine rules, then the blend (hidden until the
    // field holds a good colour).
    static constexpr int kRows = int(kHarmonyRules.size()) + 1;
    static constexpr int kBlendRow = kRows - 1;

    // "OKLCH" or "HSL", for the hue rules; kept while the program runs.
    QComboBox* Wheel;
    // The colour to blend with, read as a paste reads it, on Enter and when
    // the field loses the focus.
    QLineEdit* BlendWith;
    QSpinBox* Steps;
    // Which wheel and which mixing the rows use, in words.
    QLabel* WheelNote;
    std::array<HarmonyRowLabel*, kRows> RowLabels{};
    // Every row's cells; cells past the row's length are hidden.
    std::array<std::vector<HarmonyCell*>, kRows> Cells;

    // The colours row `row` shows now.
    std::vector<TColor> RowColours(int row) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Refill();
    void ReadBlendColour();
    void MoveFocus(HarmonyCell* from, int rows, int columns);
    HueWheel ChosenWheel() const;
    void AddToPalette(const std::vector<TColor>& colours, const QString& step);
    void MakePrimary(TColor colour);
    // Runs `command` unless the form takes no commands now; a failure is
    // shown through the form's one error display.
    template <typename Command>
    void Run(Command command);

    FormDoor& door_;
    PaletteKeeper& palette_;
    TColor primary_ = 0;
    std::optional<TColor> blendWith_;
    // The rows are worked out only while the window shows; a change while
    // it is hidden waits for the next showing.
    bool stale_ = true;
};

}  // namespace huevora
