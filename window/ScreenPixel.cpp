#include "ScreenPixel.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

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

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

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

// The root window's pixel under the pointer, both in device pixels.
std::optional<QRgb> NativePixelUnderPointer(xcb_connection_t* connection)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr)
        return std::nullopt;
    const ReplyPtr<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr));
    if (!pointer || !pointer->same_screen)
        return std::nullopt;
    const ReplyPtr<xcb_get_image_reply_t> image(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root,
                                          pointer->root_x, pointer->root_y, 1, 1, ~0u),
                            nullptr));
    const xcb_visualtype_t* visual = RootVisual(screen);
    if (!image || visual == nullptr || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR)
        return std::nullopt;
    const int length = xcb_get_image_data_length(image.get());
    const std::uint8_t* data = xcb_get_image_data(image.get());
    // One pixel in the server's byte order, 1 to 4 bytes.
    const int bytes = std::min(length, 4);
    const bool lsbFirst = xcb_get_setup(connection)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    std::uint32_t pixel = 0;
    for (int k = 0; k < bytes; ++k) {
        const std::uint32_t byte = data[lsbFirst ? k : bytes - 1 - k];
        pixel |= byte << (8 * k);
    }
    return qRgb(ChannelFromMask(pixel, visual->red_mask),
                ChannelFromMask(pixel, visual->green_mask),
                ChannelFromMask(pixel, visual->blue_mask));
}

}  // namespace

std::optional<QRgb> TScreenPixelReader::PixelUnderPointer() const
{
    // The offscreen platform answers to the X11 interface too, with no
    // connection behind it.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr)
        return NativePixelUnderPointer(connection);
    return PixelAt(QCursor::pos());
}

}  // namespace huevora
