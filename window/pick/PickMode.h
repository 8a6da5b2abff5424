// The desktop colour pick: while it is on, the window holds the mouse, a
// timer follows the pointer over the whole screen with the loupe beside it,
// and the first press anywhere (or Enter, Return, Space) ends it with the
// last colour seen, and Esc ends it with the colour from before. On exactly while Button2 is
// disabled, so the button itself is the one record of the mode.
#pragma once

#include "huevora/model.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QObject>

#include <array>
#include <memory>
#include <optional>

class QKeyEvent;
class QPushButton;
class QShortcut;
class QSlider;
class QTimer;
class QWidget;

namespace huevora {

class Loupe;
class Swatch;
class TScreenPixelReader;

// What the window's pick mode and the pick with no window (ScreenPick)
// share on X11: the sample under the pointer, the loupe that shows it, and
// the keys that only mean something while a pick is on. Built on the first
// pick, the loupe on its first sample.
class LiveSample : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // `ownsEscape`: Esc comes here as cancelled (the window has a shortcut
    // of its own for it). `pressKeeps`: a left or right press on a window of
    // ours keeps the colour (the window handles its own presses).
    LiveSample(bool ownsEscape, bool pressKeeps, QObject* parent = nullptr);
    ~LiveSample() override;

    // The keys, the wheel and pointer moves are taken from Begin to End;
    // End hides the loupe.
    void Begin();
    void End();
    bool IsOn() const { return on_; }

    // The sample under the pointer (the mean of the chosen area in linear
    // light), read through `reader`; while on, the loupe shows it.
    // std::nullopt when the screen cannot be read.
    std::optional<TColor> Read(const TScreenPixelReader& reader);

    // The loupe's window, built if need be (ScreenPick grabs through it).
    QWidget* LoupeWindow();

    // Half the side of the sample area: 0, 1 or 2 (1 x 1, 3 x 3, 5 x 5).
    // One choice for the whole run: a later pick starts where the last
    // one left it.
    static int SampleRadius();

signals:
    // An arrow key moved the pointer or the area changed size: the colour
    // follows now rather than at the next tick.
    void sampleDue();
    // The user moved the pointer: the loupe follows now.
    void pointerMoved();
    // Enter, Return, Space (and a press, with pressKeeps).
    void keepPressed();
    // Esc, with ownsEscape.
    void cancelPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The wheel during the grab, on X11: see the definition.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    bool TakeKey(const QKeyEvent& key);
    void StepSize(int step);

    bool ownsEscape_;
    bool pressKeeps_;
    bool on_ = false;
    std::unique_ptr<Loupe> loupe_;
};

// Takes the pointer for `window` (shown): every press on the screen then
// comes to it. False when another program holds the pointer. Qt's own grab
// does not say whether it was refused; on X11 the grab is asked for and its
// answer checked here first.
bool TakePointer(QWidget& window);
// Gives the pointer back, also the grab TakePointer checked with.
void ReleasePointer(QWidget& window);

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
    std::array<int, 3> before_{};  // red, green, blue at the start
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
