// The desktop colour pick: while it is on, the window holds the mouse, a
// timer follows the pointer over the whole screen, and the first press
// anywhere ends it with the last colour seen, and Esc ends it with the
// colour from before. On exactly while Button2 is
// disabled, so the button itself is the one record of the mode.
#pragma once

#include <QObject>

#include <array>
#include <memory>

class QPushButton;
class QShortcut;
class QSlider;
class QTimer;
class QWidget;

namespace huevora {

class Swatch;
class TScreenPixelReader;

// What the mode works with: the window's own controls, handed over by the
// window that builds the mode.
struct PickControls {
    QWidget* window;                   // grabs the mouse, shows the caption
    std::array<QSlider*, 3> sliders;   // red, green, blue
    QPushButton* button;               // Button2: disabled exactly while on
    QTimer* timer;                     // Timer2: one tick, one pixel
    Swatch* primary;                   // PrimaryColor: the pixel under the pointer
    // The window's reader of the screen (a test may replace it): read
    // through this each tick, never kept.
    const std::unique_ptr<TScreenPixelReader>* reader;
};

class PickMode : public QObject {
    Q_OBJECT
public:
    explicit PickMode(const PickControls& controls, QObject* parent = nullptr)
        : QObject(parent), c_(controls)
    {
    }

    bool IsOn() const;

    // Button2 and the pick command: remember the sliders, grab the mouse, start the timer, say so
    // in the caption.
    void Start();
    // One tick of Timer2: the pixel under the pointer fills the primary
    // swatch and, while the mode is on, moves the sliders there. Throws
    // std::runtime_error (after leaving the mode) when the screen cannot be
    // read.
    void Tick();
    // A press of the left or right button while the mode is on ends it;
    // otherwise a press on the window's background is no command.
    void PressEnds();
    // Esc while the mode is on: ends it and puts the sliders back where they
    // were before it began; the update cycle runs once.
    void Cancel();
    // Ends the mode without bringing the window back or running the cycle:
    // for a window that is closing.
    void Stop();

signals:
    // The mode went on or off (Start, or any of the ways it ends).
    void switched(bool on);
    // Esc while the mode is on; the window answers with Cancel.
    void escapePressed();
    // The mode has ended with a colour kept or put back and the window
    // brought forward: the update cycle is due, once.
    void finished();

private:
    void Leave();

    PickControls c_;
    std::array<int, 3> before_{};  // red, green, blue at the start
    QShortcut* escape_ = nullptr;
};

}  // namespace huevora
