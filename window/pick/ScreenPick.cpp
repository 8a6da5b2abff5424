/*
 * Picks one colour from the X11 screen. Each tick, from the timer or the sampler, reads a fresh
 * sample and tries for whichever of the keyboard and pointer grabs is still missing. Once running,
 * the pick ends through Finish, where running_ lets a single caller release the grabs and report.
 * The colour reported is the last tick's sample, not one read at the press.
 */
#include "ScreenPick.h"

#include "LiveSample.h"
#include "ScreenPixel.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace huevora {

ScreenPick::ScreenPick(QObject* parent) : QObject(parent) {}

ScreenPick::~ScreenPick()
{
    // However the pick ends, the keyboard and the pointer go back.
    Finish();
}

void ScreenPick::Start()
{
    // Queued even at zero delay, so no signal comes before Start returns; with `this` as context,
    // destroying the object first drops the call.
    QTimer::singleShot(0, this, [this] { Begin(); });
}

void ScreenPick::Begin()
{
    if (X11Connection() == nullptr) {
        emit failed(QStringLiteral("Picking from the screen needs an X11 display"));
        return;
    }
    running_ = true;
    reader_ = std::make_unique<TX11PixelReader>();
    // No window of ours has the keyboard: Esc and the presses are the
    // pick's own.
    live_ = new LiveSample(true, true, this);
    connect(live_, &LiveSample::sampleDue, this, [this] { Tick(); });
    connect(live_, &LiveSample::pointerMoved, this, [this] { Tick(); });
    connect(live_, &LiveSample::keepPressed, this, [this] {
        // Finish stands last: a press before both grabs are held leaves the pick running.
        if (!keyboard_ || !pointer_ || !last_ || !Finish())
            return;
        emit kept(ColorToRgb(*last_));
    });
    connect(live_, &LiveSample::cancelPressed, this, [this] {
        if (Finish())
            emit cancelled();
    });
    timer_ = new QTimer(this);
    timer_->setInterval(kPickTickMs);
    connect(timer_, &QTimer::timeout, this, [this] { Tick(); });
    live_->Begin();
    waiting_.start();
    timer_->start();
    Tick();
}

void ScreenPick::Tick()
{
    if (!running_)
        return;
    // The loupe is on the screen after the first sample: the grabs are
    // taken through it.
    last_ = live_->Read(*reader_);
    if (!last_) {
        Fail(QStringLiteral("Cannot read the screen"));
        return;
    }
    HoldsGrabs();
}

bool ScreenPick::HoldsGrabs()
{
    QWidget* loupe = live_->LoupeWindow();
    if (!keyboard_ && loupe->windowHandle() != nullptr) {
        // QWindow's grab says whether the X server gave it; QWidget's
        // records it for Qt.
        keyboard_ = loupe->windowHandle()->setKeyboardGrabEnabled(true);
        if (keyboard_)
            loupe->grabKeyboard();
    }
    if (!pointer_ && loupe->isVisible())
        pointer_ = TakePointer(*loupe);
    if (keyboard_ && pointer_)
        return true;
    // Counted from Begin, across all ticks. If both grabs are missing, the message names the
    // keyboard.
    if (waiting_.elapsed() >= kGrabPatienceMs) {
        Fail(keyboard_ ? QStringLiteral("Cannot pick a color: another program holds the mouse pointer")
                       : QStringLiteral("Cannot pick a color: another program holds the keyboard"));
    }
    return false;
}

bool ScreenPick::Finish()
{
    // Also covers a pick that never began, when timer_ and live_ are still null.
    if (!running_)
        return false;
    // Cleared before anything is released, so a Tick or Finish arriving meanwhile does nothing.
    running_ = false;
    timer_->stop();
    if (QWidget* loupe = live_->LoupeWindow()) {
        if (keyboard_) {
            loupe->releaseKeyboard();
            if (loupe->windowHandle() != nullptr)
                loupe->windowHandle()->setKeyboardGrabEnabled(false);
        }
        if (pointer_)
            ReleasePointer(*loupe);
    }
    keyboard_ = false;
    pointer_ = false;
    live_->End();
    // xcb buffers requests; the releases must reach the server even if no event loop runs
    // afterwards.
    if (xcb_connection_t* connection = X11Connection())
        xcb_flush(connection);
    return true;
}

void ScreenPick::Fail(const QString& message)
{
    if (Finish())
        emit failed(message);
}

}  // namespace huevora
