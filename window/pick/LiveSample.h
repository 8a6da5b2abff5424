// What every X11 pick shares, the window's pick mode and the pick with no
// window alike: the sample under the pointer and the loupe that shows it,
// the keys that only mean something while a pick is on, the sample's size,
// the pointer's grab, and how often and how long a pick waits.
#pragma once

#include "huevora/model.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <memory>
#include <optional>

class QKeyEvent;
class QWidget;

namespace huevora {

class Loupe;
class TScreenPixelReader;

// A pick follows the pointer with a sample this often.
inline constexpr int kPickTickMs = 50;
// How long a pick waits for another program to let go of the pointer (and,
// with no window, the keyboard: a desktop shortcut that starts the pick may
// still hold it for a moment), from its start or from its window's coming
// back on the screen.
inline constexpr qint64 kGrabPatienceMs = 1000;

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

}  // namespace huevora
