#include "LiveSample.h"

#include "Loupe.h"
#include "ScreenPixel.h"
#include "XcbReply.h"

#include "huevora/sample.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace huevora {

namespace {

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
        XcbReply<xcb_generic_error_t> error;
        const XcbReply reply(xcb_grab_pointer_reply(
            connection,
            // The window's own id: QWidget's may name one Qt has since
            // replaced.
            xcb_grab_pointer(connection, 0, static_cast<xcb_window_t>(handle->winId()), mask,
                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                             XCB_CURRENT_TIME),
            error.Receive()));
        if (!reply || reply->status != XCB_GRAB_STATUS_SUCCESS)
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
    const std::optional<ScreenArea> area = reader.AreaUnderPointer(loupe ? Loupe::kRadius : radius);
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
        // Taken where it first arrives, at the window: no focused control
        // sees it.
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

}  // namespace huevora
