// The desktop colour pick: while it is on, the window holds the mouse, a
// timer follows the pointer over the whole screen, and the first press
// anywhere ends it with the last colour seen, and Esc ends it with the
// colour from before. On exactly while Button2 is
// disabled, so the button itself is the one record of the mode.
#pragma once

#include <array>

class QShortcut;
class TForm1;

namespace huevora {

class PickMode {
public:
    explicit PickMode(TForm1& form) : form_(form) {}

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

private:
    void Leave();

    TForm1& form_;
    std::array<int, 3> before_{};  // red, green, blue at the start
    QShortcut* escape_ = nullptr;
};

}  // namespace huevora
