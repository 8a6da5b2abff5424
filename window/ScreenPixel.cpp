#include "ScreenPixel.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

namespace huevora {

std::optional<QRgb> TScreenPixelReader::PixelAt(const QPoint& globalPos) const
{
    QScreen* screen = QGuiApplication::screenAt(globalPos);
    if (screen == nullptr)
        return std::nullopt;

    // Window 0 is the whole desktop of that screen; the rectangle is relative
    // to the screen's own geometry. One pixel keeps the 50 ms tick cheap.
    const QPoint local = globalPos - screen->geometry().topLeft();
    const QPixmap grab = screen->grabWindow(0, local.x(), local.y(), 1, 1);
    if (grab.isNull())
        return std::nullopt;

    // On a scaled screen one logical pixel may come back as several device
    // pixels; they all show the same spot, the first one will do.
    const QImage image = grab.toImage();
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return std::nullopt;
    return image.pixel(0, 0) | 0xFF000000u;
}

}  // namespace huevora
