// Reading the colour of one pixel of the desktop, for the pick mode.
#pragma once

#include <QPoint>
#include <QRgb>

#include <optional>

namespace huevora {

class TScreenPixelReader {
public:
    virtual ~TScreenPixelReader() = default;

    // Colour of the screen pixel at a global (device-independent) position;
    // std::nullopt when no screen holds that position or the platform gives no
    // screen access (a Wayland session hands back an empty grab).
    // Virtual, so that tests can stand in a session without screen access.
    virtual std::optional<QRgb> PixelAt(const QPoint& globalPos) const;

    // Colour of the screen pixel under the pointer's hot spot. On X11 both
    // are read in the server's own device pixels: on a scaled screen a
    // device-independent position names only every second pixel (or fewer),
    // and the user must be able to pick each one. Elsewhere PixelAt of the
    // pointer's position.
    virtual std::optional<QRgb> PixelUnderPointer() const;
};

}  // namespace huevora
