#include "ScreenPixel.h"

#include "XcbReply.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>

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

namespace {

// The visual's mask for one channel: where its bits sit in a pixel value.
int ChannelFromMask(std::uint32_t pixel, std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    const std::uint32_t max = mask >> shift;
    return static_cast<int>((((pixel & mask) >> shift) * 255u + max / 2) / max);
}

const xcb_visualtype_t* RootVisual(const xcb_screen_t* screen)
{
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem;
         xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == screen->root_visual)
                return visuals.data;
        }
    }
    return nullptr;
}

// The bytes per pixel of the root window's depth in a Z-pixmap image, and
// the padding of each of its rows in bits.
struct PixmapLayout {
    int bytesPerPixel = 0;
    int scanlinePad = 0;
};

std::optional<PixmapLayout> RootLayout(const xcb_setup_t* setup, const xcb_screen_t* screen)
{
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats)) {
        if (formats.data->depth == screen->root_depth && formats.data->bits_per_pixel % 8 == 0)
            return PixmapLayout{formats.data->bits_per_pixel / 8, formats.data->scanline_pad};
    }
    return std::nullopt;
}

// The root window's pixels within `radius` of the pointer, all in device
// pixels: one request for the part of the square on the screen, the rest
// left empty.
std::optional<ScreenArea> NativeArea(xcb_connection_t* connection, int radius)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    if (screen == nullptr)
        return std::nullopt;
    const xcb_visualtype_t* visual = RootVisual(screen);
    const std::optional<PixmapLayout> layout = RootLayout(setup, screen);
    if (visual == nullptr || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR || !layout)
        return std::nullopt;
    const XcbReply pointer(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr));
    if (!pointer || !pointer->same_screen)
        return std::nullopt;

    ScreenArea area;
    area.pointer = QPoint(pointer->root_x, pointer->root_y);
    area.radius = radius;
    area.pixels.resize(static_cast<std::size_t>(area.Side() * area.Side()));
    // The part of the square on the screen.
    const int left = std::max(0, area.pointer.x() - radius);
    const int top = std::max(0, area.pointer.y() - radius);
    const int right = std::min<int>(screen->width_in_pixels - 1, area.pointer.x() + radius);
    const int bottom = std::min<int>(screen->height_in_pixels - 1, area.pointer.y() + radius);
    if (right < left || bottom < top)
        return std::nullopt;
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    const XcbReply image(xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root,
                      static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), ~0u),
        nullptr));
    if (!image)
        return std::nullopt;
    const int bytes = std::min(layout->bytesPerPixel, 4);
    const int rowBits = width * layout->bytesPerPixel * 8;
    const int stride =
        (rowBits + layout->scanlinePad - 1) / layout->scanlinePad * layout->scanlinePad / 8;
    if (xcb_get_image_data_length(image.get()) < stride * height)
        return std::nullopt;
    const std::uint8_t* data = xcb_get_image_data(image.get());
    // Each pixel in the server's byte order, 1 to 4 bytes.
    const bool lsbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* at = data + y * stride + x * layout->bytesPerPixel;
            std::uint32_t pixel = 0;
            for (int k = 0; k < bytes; ++k) {
                const std::uint32_t byte = at[lsbFirst ? k : bytes - 1 - k];
                pixel |= byte << (8 * k);
            }
            const int dx = left + x - area.pointer.x();
            const int dy = top + y - area.pointer.y();
            area.pixels[static_cast<std::size_t>((dy + radius) * area.Side() + dx + radius)] =
                qRgb(ChannelFromMask(pixel, visual->red_mask),
                     ChannelFromMask(pixel, visual->green_mask),
                     ChannelFromMask(pixel, visual->blue_mask));
        }
    }
    return area;
}

}  // namespace

xcb_connection_t* X11Connection()
{
    // The offscreen platform answers to the X11 interface too, with no
    // connection behind it.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

std::optional<QRgb> TScreenPixelReader::PixelUnderPointer() const
{
    return PixelAt(QCursor::pos());
}

std::optional<ScreenArea> TScreenPixelReader::AreaUnderPointer(int radius) const
{
    const std::optional<QRgb> centre = PixelUnderPointer();
    if (!centre)
        return std::nullopt;
    ScreenArea area;
    area.pointer = QCursor::pos();
    area.radius = radius;
    area.pixels.resize(static_cast<std::size_t>(area.Side() * area.Side()));
    area.pixels[area.pixels.size() / 2] = centre;
    return area;
}

std::optional<QRgb> TX11PixelReader::PixelUnderPointer() const
{
    if (xcb_connection_t* connection = X11Connection()) {
        const std::optional<ScreenArea> area = NativeArea(connection, 0);
        return area ? area->At(0, 0) : std::nullopt;
    }
    return TScreenPixelReader::PixelUnderPointer();
}

std::optional<ScreenArea> TX11PixelReader::AreaUnderPointer(int radius) const
{
    if (xcb_connection_t* connection = X11Connection())
        return NativeArea(connection, radius);
    return TScreenPixelReader::AreaUnderPointer(radius);
}

}  // namespace huevora
