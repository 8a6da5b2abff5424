// The contrast window's fix panel: for the selected pair of the grid (the
// row's colour as text on the column's as background), the nearest colour
// that reaches AA large (3), AA (4.5) and AAA (7), once moving the text and
// once the background. The searches run off the window's thread; a new
// pair abandons the ones still running.
#pragma once

#include "huevora/colour.h"

#include <QFrame>
#include <QString>
#include <QThreadPool>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <stop_token>

class QAction;
class QLabel;
class QMenu;

namespace huevora {

class FormDoor;
class PaletteKeeper;

// One line of the panel: a swatch and a text, which is also its accessible
// name ("AA text: #767676, 4.54, difference 0.4"). It takes the keyboard
// focus; its actions (context menu, accessible actions) copy the colour,
// add it to the palette or make it the primary colour, and Enter does the
// last.
class FixLine : public QFrame {
    Q_OBJECT
public:
    // `caption`: "AA large text", "AAA background" and the like.
    FixLine(const QString& caption, QWidget* parent);

    void ShowNothing();
    void ShowWorking();
    void ShowPasses(double ratio);
    void ShowNone();
    void ShowFix(TColor color, double ratio, double difference);

    // The colour the line offers, if any.
    std::optional<TColor> Offered() const { return offered_; }
    QString Text() const;

    QAction* Copy;
    QAction* AddToPalette;
    QAction* MakePrimary;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Show(const QString& rest, std::optional<TColor> swatch, std::optional<TColor> offered);

    QString caption_;
    QLabel* swatch_;
    QLabel* text_;
    QMenu* menu_;
    std::optional<TColor> offered_;
};

class FixPanel : public QWidget {
    Q_OBJECT
public:
    FixPanel(FormDoor& door, PaletteKeeper& palette, QWidget* parent);
    // Asks the searches still running to stop and waits for them (a few
    // milliseconds at most once told).
    ~FixPanel() override;

    // The pair to fix: `text` on `background`; nothing clears the panel.
    void SetPair(std::optional<std::array<TColor, 2>> pair);

    // Order: AA large text, AA large background, AA text, AA background,
    // AAA text, AAA background.
    std::array<FixLine*, 6> Lines;
    QLabel* Caption;

signals:
    // Every line of the current pair has its answer (for tests).
    void settled();

private:
    void Answer(unsigned long long generation, int line, std::optional<ContrastFix> fix);
    void Act(const std::function<void(TColor)>& act, const FixLine& line);
    void SetActionsEnabled();

    FormDoor& door_;
    PaletteKeeper& palette_;
    unsigned long long generation_ = 0;
    int waiting_ = 0;
    std::stop_source stop_;
    // Last, so that it goes first: its destructor waits for the searches.
    QThreadPool pool_;
};

}  // namespace huevora
