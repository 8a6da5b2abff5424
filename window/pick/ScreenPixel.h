// Reading the colour of pixels of the desktop, for the pick mode.
#pragma once

#include <QPoint>
#include <QRgb>

#include <optional>
#include <vector>

struct xcb_connection_t;

namespace huevora {

// The connection to the X server Qt works through; nullptr off X11.
xcb_connection_t* X11Connection();

// The square of screen pixels around the pointer's hot spot, in the X
// server's device pixels: what the loupe shows and the sample averages.
struct ScreenArea {
    QPoint pointer;  // the hot spot on the whole X screen, in device pixels
    int radius = 0;  // the square is 2 radius + 1 pixels wide, centred on it
    // Row by row from the top left; std::nullopt beyond the screen's edge.
    std::vector<std::optional<QRgb>> pixels;

    int Side() const { return 2 * radius + 1; }
    // The pixel `dx`, `dy` device pixels from the hot spot (|dx|, |dy| <=
    // radius).
    std::optional<QRgb> At(int dx, int dy) const
    {
        return pixels[static_cast<std::size_t>((dy + radius) * Side() + dx + radius)];
    }
};

// The screen as Qt shows it, in device-independent positions. Each read is
// virtual, so that a test can stand in a screen (or a session without
// screen access) by overriding only what it fakes.
class TScreenPixelReader {
public:
    virtual ~TScreenPixelReader() = default;

    // Colour of the screen pixel at a global (device-independent) position;
    // std::nullopt when no screen holds that position or the platform gives no
    // screen access (a Wayland session hands back an empty grab).
    virtual std::optional<QRgb> PixelAt(const QPoint& globalPos) const;

    // Colour of the screen pixel under the pointer's hot spot: PixelAt of
    // the pointer's position.
    virtual std::optional<QRgb> PixelUnderPointer() const;

    // The square within `radius` pixels of the pointer's hot spot. Only the
    // hot spot is known (PixelUnderPointer's answer); the rest is left
    // empty. std::nullopt when the hot spot cannot be read.
    virtual std::optional<ScreenArea> AreaUnderPointer(int radius) const;
};

// The screen the pick reads: on X11, the pointer and its surroundings in
// the server's own device pixels, the whole square in one request (on a
// scaled screen a device-independent position names only every second
// pixel, or fewer, and the user must be able to pick each one); elsewhere
// as TScreenPixelReader.
class TX11PixelReader : public TScreenPixelReader {
public:
    std::optional<QRgb> PixelUnderPointer() const override;
    std::optional<ScreenArea> AreaUnderPointer(int radius) const override;
};

}  // namespace huevora
