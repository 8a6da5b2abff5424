#include "PickMode.h"

#include "ProgramInfo.h"
#include "ScreenPixel.h"
#include "Swatch.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <stdexcept>

namespace huevora {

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
    c_.timer->start();
    // Presses anywhere on the screen, over any application, now come to
    // this window; the first one ends the pick.
    c_.window->grabMouse();
    c_.button->setEnabled(false);
    c_.window->setWindowTitle(QStringLiteral("Huevora - Pick a desktop color and click on it..."));
    emit switched(true);
}

void PickMode::Tick()
{
    const std::optional<QRgb> pixel =
        *c_.reader ? (*c_.reader)->PixelUnderPointer() : std::nullopt;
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
    c_.primary->setColor(RgbToColor(TRGBColor{
        static_cast<double>(red), static_cast<double>(green), static_cast<double>(blue)}));
    if (!IsOn())
        return;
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
    c_.window->releaseMouse();
    c_.timer->stop();
    c_.button->setEnabled(true);
    c_.window->setWindowTitle(QString::fromLatin1(kProgramName));
    emit switched(false);
}

}  // namespace huevora
