#include "PickMode.h"

#include "ProgramInfo.h"
#include "ScreenPixel.h"
#include "Swatch.h"
#include "UColorPicker.h"

#include <QCursor>
#include <QPushButton>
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
        form_.FScreenDC ? form_.FScreenDC->PixelAt(QCursor::pos()) : std::nullopt;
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
    form_.releaseMouse();
    form_.Timer2->stop();
    form_.Button2->setEnabled(true);
    form_.setWindowTitle(QString::fromLatin1(kProgramName));
}

}  // namespace huevora
