#include "PickMode.h"

#include "LiveSample.h"
#include "ProgramInfo.h"
#include "ScreenPixel.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <stdexcept>

namespace huevora {

bool PickMode::IsOn() const
{
    return !c_.button->isEnabled();
}

void PickMode::Start()
{
    if (!escape_) {
        // Made on the first pick: a window that never picks pays nothing.
        // Only while the mode is on does Esc mean anything here.
        escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), c_.window);
        escape_->setContext(Qt::WindowShortcut);
        escape_->setAutoRepeat(false);
        connect(escape_, &QShortcut::activated, this, &PickMode::escapePressed);
    }
    escape_->setEnabled(true);
    if (!live_) {
        live_ = new LiveSample(false, false, this);
        connect(live_, &LiveSample::sampleDue, this, &PickMode::sampleDue);
        connect(live_, &LiveSample::keepPressed, this, &PickMode::keepPressed);
        // The loupe follows each move; the colour waits for the tick, so a
        // move just before the ending press changes nothing.
        connect(live_, &LiveSample::pointerMoved, this, [this] {
            const TScreenPixelReader* reader = c_.reader();
            if (!IsOn() || !grabbed_ || !reader)
                return;
            if (!sampled_)
                emit sampleDue();
            else
                live_->Read(*reader);
        });
    }
    sampled_ = false;
    live_->Begin();
    c_.timer->start();
    // Presses anywhere on the screen, over any application, now come to
    // this window; the first one ends the pick. Another program may hold
    // the pointer for a moment: the ticks try again.
    if (QWindow* handle = c_.window->windowHandle())
        handle->installEventFilter(this);
    waiting_.start();
    grabbed_ = TakePointer(*c_.window);
    c_.button->setEnabled(false);
    c_.window->setWindowTitle(QStringLiteral("Huevora - Pick a desktop color and click on it..."));
    emit switched(true);
}

bool PickMode::HoldsPointer()
{
    if (grabbed_)
        return true;
    // Off the screen (another workspace) the window cannot hold the
    // pointer; the wait starts again when it is back.
    if (const QWindow* handle = c_.window->windowHandle(); handle && !handle->isExposed()) {
        waiting_.start();
        return false;
    }
    grabbed_ = TakePointer(*c_.window);
    if (grabbed_ || waiting_.elapsed() < kGrabPatienceMs)
        return grabbed_;
    // A pick whose presses would go to another program could not be ended
    // by a click.
    Leave();
    throw std::runtime_error("Cannot pick a color: another program holds the mouse pointer");
}

bool PickMode::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && IsOn() && watched == c_.window->windowHandle()) {
        // The X server lets go of a grab whose window leaves the screen
        // (unmapped, as a workspace switch does); it is taken again when
        // the window is back.
        if (!c_.window->windowHandle()->isExposed()) {
            grabbed_ = false;
        } else if (!grabbed_) {
            waiting_.start();
            grabbed_ = TakePointer(*c_.window);
        }
    }
    return false;
}

void PickMode::Tick()
{
    if (IsOn() && !HoldsPointer())
        return;
    if (!live_)
        live_ = new LiveSample(false, false, this);
    const TScreenPixelReader* reader = c_.reader();
    const std::optional<TColor> sample = reader ? live_->Read(*reader) : std::nullopt;
    if (!sample) {
        if (!IsOn())
            return;
        // Following a screen that cannot be read would only show colours
        // the user never pointed at.
        Leave();
        throw std::runtime_error(
            "Cannot read the screen: picking a desktop color is not "
            "available in this session");
    }
    if (IsOn())
        sampled_ = true;
    emit sampled(*sample);
}

void PickMode::PressEnds()
{
    if (!IsOn())
        return;
    Leave();
}

void PickMode::Cancel()
{
    if (!IsOn())
        return;
    Leave();
}

// The colour kept is the last tick's: the press that ends the mode does not
// read the screen again.
void PickMode::Leave()
{
    Stop();
    // The user was looking at another application; bring this one back to
    // show what was picked.
    c_.window->raise();
    c_.window->activateWindow();
    emit finished();
}

void PickMode::Stop()
{
    if (escape_)
        escape_->setEnabled(false);
    if (live_)
        live_->End();
    if (QWindow* handle = c_.window->windowHandle())
        handle->removeEventFilter(this);
    ReleasePointer(*c_.window);
    grabbed_ = false;
    c_.timer->stop();
    c_.button->setEnabled(true);
    c_.window->setWindowTitle(QString::fromLatin1(kProgramName));
    emit switched(false);
}

}  // namespace huevora
