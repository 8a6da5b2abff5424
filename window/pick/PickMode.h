// The desktop colour pick: while it is on, the window holds the mouse, a
// timer follows the pointer over the whole screen with the loupe beside it,
// and the first press anywhere (or Enter, Return, Space) ends it with the
// last colour seen, and Esc ends it with the colour from before. On exactly while Button2 is
// disabled, so the button itself is the one record of the mode.
#pragma once

#include "huevora/model.h"

#include <QElapsedTimer>
#include <QObject>

#include <functional>

class QPushButton;
class QShortcut;
class QTimer;
class QWidget;

namespace huevora {

class LiveSample;
class TScreenPixelReader;

// What the mode works with, handed over by the window that builds it.
struct PickControls {
    QWidget* window;      // grabs the mouse, shows the caption
    QPushButton* button;  // Button2: disabled exactly while on
    QTimer* timer;        // Timer2: one tick, one sample
    // The window's reader of the screen as it is now (a test may replace
    // it; none once the window has let go of it): asked for each read,
    // never kept.
    std::function<const TScreenPixelReader*()> reader;
};

class PickMode : public QObject {
    Q_OBJECT
public:
    explicit PickMode(const PickControls& controls, QObject* parent = nullptr)
        : QObject(parent), c_(controls)
    {
    }

    bool IsOn() const;

    // Button2 and the pick command: start the timer, grab the mouse, say
    // so in the caption.
    void Start();
    // One tick of Timer2: the colour under the pointer, reported by
    // sampled (also after the mode has ended). Throws std::runtime_error
    // (after leaving the mode) when the screen cannot be read.
    void Tick();
    // A press of the left or right button while the mode is on ends it;
    // otherwise a press on the window's background is no command.
    void PressEnds();
    // Esc while the mode is on, once the window has put its colour from
    // before the pick back: ends the mode; the update cycle is due once.
    void Cancel();
    // Ends the mode without bringing the window back or running the cycle:
    // for a window that is closing.
    void Stop();

signals:
    // A tick's sample: the window shows it as the primary colour and,
    // while the mode is on, makes the whole row follow it.
    void sampled(huevora::TColor colour);
    // The pointer moved (an arrow key, the user) or the sample's size
    // changed: the window answers with a tick now.
    void sampleDue();
    // Enter, Return or Space while the mode is on: the window answers as to
    // a press, ending the mode with the colour shown.
    void keepPressed();
    // The mode went on or off (Start, or any of the ways it ends).
    void switched(bool on);
    // Esc while the mode is on; the window answers with Cancel.
    void escapePressed();
    // The mode has ended with a colour kept or put back and the window
    // brought forward: the update cycle is due, once.
    void finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Leave();
    // Whether the mode holds the pointer now, taking it if it can; throws
    // (after leaving the mode) once another program has kept it too long.
    bool HoldsPointer();

    PickControls c_;
    QShortcut* escape_ = nullptr;
    LiveSample* live_ = nullptr;
    // Whether the pointer is ours; since when the mode has waited for it.
    bool grabbed_ = false;
    // Whether a tick has set the colour since the mode began: until one has,
    // a move runs the tick at once, so the loupe never shows a sample that
    // a press would not keep.
    bool sampled_ = false;
    QElapsedTimer waiting_;
};

}  // namespace huevora
