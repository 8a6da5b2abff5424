#include "PickMode.h"

#include "Loupe.h"
#include "ProgramInfo.h"
#include "ScreenPixel.h"
#include "Swatch.h"

#include "huevora/sample.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace huevora {

namespace {

// How long a pick waits for another program to let go of the pointer, from
// its start or from its window's coming back on the screen.
constexpr qint64 kGrabPatienceMs = 1000;

// The sample area's half side, for the whole run.
int sampleRadius = 0;
constexpr int kLargestSampleRadius = 2;

// Moves the pointer by device pixels; the X server stops it at the screen's
// edge.
void MovePointer(int dx, int dy)
{
    if (xcb_connection_t* connection = X11Connection()) {
        xcb_warp_pointer(connection, XCB_NONE, XCB_NONE, 0, 0, 0, 0, static_cast<std::int16_t>(dx),
                         static_cast<std::int16_t>(dy));
        xcb_flush(connection);
        return;
    }
    QCursor::setPos(QCursor::pos() + QPoint(dx, dy));
}

bool IsPickKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Space:
    case Qt::Key_Plus:
    case Qt::Key_Minus: return true;
    default: return false;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// The grab

bool TakePointer(QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    if (xcb_connection_t* connection = handle ? X11Connection() : nullptr) {
        const std::uint16_t mask = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                   XCB_EVENT_MASK_POINTER_MOTION;
        xcb_generic_error_t* error = nullptr;
        xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(
            connection,
            // The window's own id: QWidget's may name one Qt has since
            // replaced.
            xcb_grab_pointer(connection, 0, static_cast<xcb_window_t>(handle->winId()), mask,
                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                             XCB_CURRENT_TIME),
            &error);
        std::free(error);
        const bool taken = reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(reply);
        if (!taken)
            return false;
    }
    // Qt's own grab takes over the one just checked (the same client may
    // always grab again), so Qt delivers the presses as it expects.
    window.grabMouse();
    return true;
}

void ReleasePointer(QWidget& window)
{
    window.releaseMouse();
    if (xcb_connection_t* connection = X11Connection()) {
        xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
        xcb_flush(connection);
    }
}

// ---------------------------------------------------------------------------
// LiveSample

LiveSample::LiveSample(bool ownsEscape, bool pressKeeps, QObject* parent)
    : QObject(parent), ownsEscape_(ownsEscape), pressKeeps_(pressKeeps)
{
}

LiveSample::~LiveSample()
{
    End();
}

int LiveSample::SampleRadius()
{
    return sampleRadius;
}

void LiveSample::Begin()
{
    if (on_)
        return;
    on_ = true;
    qApp->installEventFilter(this);
    if (X11Connection())
        qApp->installNativeEventFilter(this);
}

void LiveSample::End()
{
    if (!on_)
        return;
    on_ = false;
    qApp->removeEventFilter(this);
    qApp->removeNativeEventFilter(this);
    if (loupe_)
        loupe_->hide();
}

QWidget* LiveSample::LoupeWindow()
{
    if (!loupe_)
        loupe_ = std::make_unique<Loupe>();
    return loupe_.get();
}

std::optional<TColor> LiveSample::Read(const TScreenPixelReader& reader)
{
    // The loupe only shows where the screen is read in device pixels.
    const bool loupe = on_ && X11Connection() != nullptr;
    const int radius = SampleRadius();
    const std::optional<ScreenArea> area =
        reader.AreaUnderPointer(loupe ? Loupe::kRadius : radius);
    if (!area)
        return std::nullopt;
    std::vector<TColor> pixels;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            // Pixels beyond the screen's edge do not count.
            if (const std::optional<QRgb> pixel = area->At(dx, dy))
                pixels.push_back(ColorOfChannels(qRed(*pixel), qGreen(*pixel), qBlue(*pixel)));
        }
    }
    const std::optional<TColor> sample = MeanInLinearLight(pixels);
    if (sample && loupe) {
        LoupeWindow();
        loupe_->Show(*area, radius, *sample);
    }
    return sample;
}

void LiveSample::StepSize(int step)
{
    const int next = std::clamp(sampleRadius + step, 0, kLargestSampleRadius);
    if (next == sampleRadius)
        return;
    sampleRadius = next;
    emit sampleDue();
}

bool LiveSample::TakeKey(const QKeyEvent& key)
{
    const int step = key.modifiers().testFlag(Qt::ShiftModifier) ? 10 : 1;
    switch (key.key()) {
    case Qt::Key_Left: MovePointer(-step, 0); break;
    case Qt::Key_Right: MovePointer(step, 0); break;
    case Qt::Key_Up: MovePointer(0, -step); break;
    case Qt::Key_Down: MovePointer(0, step); break;
    case Qt::Key_Plus: StepSize(1); return true;
    case Qt::Key_Minus: StepSize(-1); return true;
    case Qt::Key_Escape: emit cancelPressed(); return true;
    default: emit keepPressed(); return true;
    }
    emit sampleDue();
    return true;
}

// With the pointer grabbed, X sends the wheel as presses of buttons 4 (up)
// and 5 (down) to the grabbing window, and Qt drops those where XInput 2.1
// is there to tell it of scrolling: only here does the wheel reach the pick.
// Where Qt would have made a wheel event of them, it now never sees them,
// so a turn counts once either way.
bool LiveSample::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!on_ || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7F;
    if (type != XCB_BUTTON_PRESS && type != XCB_BUTTON_RELEASE)
        return false;
    const xcb_button_t button = reinterpret_cast<const xcb_button_press_event_t*>(event)->detail;
    if (button != 4 && button != 5)
        return false;
    if (type == XCB_BUTTON_PRESS)
        StepSize(button == 4 ? 1 : -1);
    return true;
}

bool LiveSample::eventFilter(QObject* watched, QEvent* event)
{
    // A menu the user opened during the pick keeps its own keys.
    const auto inMenu = [] {
        return QApplication::activePopupWidget() != nullptr ||
               qobject_cast<QMenuBar*>(QApplication::focusWidget()) != nullptr;
    };
    const auto ours = [this](const QKeyEvent& key) {
        return IsPickKey(key.key()) || (ownsEscape_ && key.key() == Qt::Key_Escape);
    };
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claimed, so that no shortcut takes the key before the pick does.
        if (ours(*static_cast<QKeyEvent*>(event)) && !inMenu()) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // Taken where it first arrives, at the window: no focused slider or
        // button sees it.
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (!watched->isWindowType() || !ours(key) || inMenu())
            return false;
        if (event->type() == QEvent::KeyPress)
            return TakeKey(key);
        return true;
    }
    case QEvent::Wheel:
        if (watched->isWindowType()) {
            const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
            if (delta != 0)
                StepSize(delta > 0 ? 1 : -1);
            return true;
        }
        return false;
    case QEvent::MouseMove:
        if (watched->isWindowType())
            emit pointerMoved();
        return false;
    case QEvent::MouseButtonPress:
        if (pressKeeps_ && watched->isWindowType()) {
            const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
            if (button == Qt::LeftButton || button == Qt::RightButton)
                emit keepPressed();
            return true;
        }
        return false;
    default: return false;
    }
}

// ---------------------------------------------------------------------------
// PickMode

bool PickMode::IsOn() const
{
    return !c_.button->isEnabled();
}

void PickMode::Start()
{
    before_ = {c_.sliders[0]->value(), c_.sliders[1]->value(),
               c_.sliders[2]->value()};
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
            if (!IsOn() || !grabbed_ || !*c_.reader)
                return;
            if (!sampled_)
                emit sampleDue();
            else
                live_->Read(**c_.reader);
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
    const std::optional<TColor> sample =
        *c_.reader ? live_->Read(**c_.reader) : std::nullopt;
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
    const int red = RedOf(*sample);
    const int green = GreenOf(*sample);
    const int blue = BlueOf(*sample);
    c_.primary->setColor(*sample);
    if (!IsOn())
        return;
    sampled_ = true;
    // Each slider that moves runs the update cycle, so the whole row
    // follows the pointer.
    c_.sliders[0]->setValue(red);
    c_.sliders[1]->setValue(green);
    c_.sliders[2]->setValue(blue);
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
    {
        // The sliders go back in silence; Leave runs the update cycle once
        // for all three.
        const QSignalBlocker red(c_.sliders[0]);
        const QSignalBlocker green(c_.sliders[1]);
        const QSignalBlocker blue(c_.sliders[2]);
        c_.sliders[0]->setValue(before_[0]);
        c_.sliders[1]->setValue(before_[1]);
        c_.sliders[2]->setValue(before_[2]);
    }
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
