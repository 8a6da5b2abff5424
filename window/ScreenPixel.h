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
};

}  // namespace huevora
