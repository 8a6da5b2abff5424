#include "PickMode.h"

#include "ProgramInfo.h"
#include "ScreenPixel.h"
#include "Swatch.h"
#include "UColorPicker.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

#include <optional>
#include <stdexcept>

namespace huevora {

bool PickMode::IsOn() const
{
    return !form_.Button2->isEnabled();
}

void PickMode::Start()
{
    before_ = {form_.TrackBarRed->value(), form_.TrackBarGreen->value(),
               form_.TrackBarBlue->value()};
    if (!escape_) {
        // Made on the first pick: a window that never picks pays nothing.
        // Only while the mode is on does Esc mean anything here.
        escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), &form_);
        escape_->setContext(Qt::WindowShortcut);
        escape_->setAutoRepeat(false);
        QObject::connect(escape_, &QShortcut::activated, &form_, [this] { form_.PickEscape(); });
    }
    escape_->setEnabled(true);
    form_.Timer2->start();
    // Presses anywhere on the screen, over any application, now come to
    // this window; the first one ends the pick.
    form_.grabMouse();
    form_.Button2->setEnabled(false);
    form_.setWindowTitle(QStringLiteral("Huevora - Pick a desktop color and click on it..."));
}

void PickMode::Tick()
{
    const std::optional<QRgb> pixel =
        form_.FScreenDC ? form_.FScreenDC->PixelUnderPointer() : std::nullopt;
    if (!pixel) {
        if (!IsOn())
            return;
        // Following a screen that cannot be read would only show colours
        // the user never pointed at.
        Leave();
        throw std::runtime_error(
            "Cannot read the screen: picking a desktop color is not "
            "available in this session");
    }
    const int red = qRed(*pixel);
    const int green = qGreen(*pixel);
    const int blue = qBlue(*pixel);
    form_.PrimaryColor->setColor(RgbToColor(TRGBColor{
        static_cast<double>(red), static_cast<double>(green), static_cast<double>(blue)}));
    if (!IsOn())
        return;
    // Each slider that moves runs the update cycle, so the whole row
    // follows the pointer.
    form_.TrackBarRed->setValue(red);
    form_.TrackBarGreen->setValue(green);
    form_.TrackBarBlue->setValue(blue);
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
        const QSignalBlocker red(form_.TrackBarRed);
        const QSignalBlocker green(form_.TrackBarGreen);
        const QSignalBlocker blue(form_.TrackBarBlue);
        form_.TrackBarRed->setValue(before_[0]);
        form_.TrackBarGreen->setValue(before_[1]);
        form_.TrackBarBlue->setValue(before_[2]);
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
    form_.raise();
    form_.activateWindow();
    form_.TrackBarChangedClick();
}

void PickMode::Stop()
{
    if (escape_)
        escape_->setEnabled(false);
    form_.releaseMouse();
    form_.Timer2->stop();
    form_.Button2->setEnabled(true);
    form_.setWindowTitle(QString::fromLatin1(kProgramName));
}

}  // namespace huevora
