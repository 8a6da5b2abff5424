#include "Loupe.h"

#include "ScreenPixel.h"

#include "huevora/contrast.h"
#include "huevora/notation.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdint>

namespace huevora {

namespace {

constexpr int kGrid = (2 * Loupe::kRadius + 1) * Loupe::kBlock;

// A monitor's rectangle in the X server's device pixels. Qt keeps a screen's
// top left corner in device pixels and divides only its size by the scale.
QRect DeviceGeometry(const QScreen& screen)
{
    const QRect logical = screen.geometry();
    const qreal scale = screen.devicePixelRatio();
    return QRect(logical.topLeft(), QSize(qRound(logical.width() * scale),
                                          qRound(logical.height() * scale)));
}

const QScreen* ScreenAtDevice(QPoint device)
{
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (DeviceGeometry(*screen).contains(device))
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

// A position on the screen in device pixels as Qt's device-independent one.
QPoint LogicalOf(QPoint device, const QScreen& screen)
{
    const QPoint origin = screen.geometry().topLeft();
    const qreal scale = screen.devicePixelRatio();
    return origin + QPoint(qRound((device.x() - origin.x()) / scale),
                           qRound((device.y() - origin.y()) / scale));
}

}  // namespace

Loupe::Loupe() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    // Never the active window: the keys stay where the pick wants them.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Loupe"));
    // Its title names it to the window system too: a script waits for it to
    // know that the pick is following the pointer.
    setWindowTitle(QStringLiteral("Loupe"));
}

void Loupe::Show(const ScreenArea& area, int sampleRadius, TColor sample)
{
    const QScreen* screen = ScreenAtDevice(area.pointer);
    const qreal scale = screen ? screen->devicePixelRatio() : 1;
    // The code's band under the grid, a line of the window's font.
    const int band = static_cast<int>(std::ceil((QFontMetrics(font()).height() + 4) * scale));
    // Whole device-independent pixels that hold the grid and the band.
    const QSize logical(static_cast<int>(std::ceil(kGrid / scale)),
                        static_cast<int>(std::ceil((kGrid + band) / scale)));
    const QSize device(static_cast<int>(std::ceil(logical.width() * scale)),
                       static_cast<int>(std::ceil(logical.height() * scale)));

    QImage image(device, QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Window));
    {
        // Device pixels, one to one: no scaling, no smoothing.
        QPainter painter(&image);
        for (int dy = -kRadius; dy <= kRadius; ++dy) {
            for (int dx = -kRadius; dx <= kRadius; ++dx) {
                // Beyond the screen's edge: black.
                const QRgb pixel = area.At(dx, dy).value_or(qRgb(0, 0, 0));
                painter.fillRect((dx + kRadius) * kBlock, (dy + kRadius) * kBlock, kBlock, kBlock,
                                 QColor::fromRgb(pixel));
            }
        }
        // The sample area's outline on its outermost device pixels, in
        // whichever of black and white stands out more from the sample.
        const QColor line = BlackTextOn(ColorToRgb(sample)) ? Qt::black : Qt::white;
        const int start = (kRadius - sampleRadius) * kBlock;
        const int side = (2 * sampleRadius + 1) * kBlock;
        painter.fillRect(start, start, side, 1, line);
        painter.fillRect(start, start + side - 1, side, 1, line);
        painter.fillRect(start, start, 1, side, line);
        painter.fillRect(start + side - 1, start, 1, side, line);
    }
    const QString code = QString::fromStdString(CssColor(sample, CssNotation::Hex));
    image.setDevicePixelRatio(scale);
    {
        QPainter painter(&image);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        painter.drawText(QRectF(0, kGrid / scale, logical.width(), logical.height() - kGrid / scale),
                         Qt::AlignCenter, code);
    }
    image_ = image;
    if (accessibleDescription() != code)
        setAccessibleDescription(code);
    if (size() != logical)
        setFixedSize(logical);
    Place(area.pointer, device);
    if (!isVisible())
        show();
    Place(area.pointer, device);
    update();
}

// Right of and below the pointer, or on the other side where the loupe would
// leave the pointer's monitor; never over the pixels it shows.
void Loupe::Place(QPoint pointer, QSize device)
{
    const QScreen* screen = ScreenAtDevice(pointer);
    if (screen == nullptr)
        return;
    const QRect monitor = DeviceGeometry(*screen);
    QPoint at = pointer + QPoint(kOffset, kOffset);
    if (at.x() + device.width() > monitor.right() + 1)
        at.setX(pointer.x() - kOffset - device.width());
    if (at.y() + device.height() > monitor.bottom() + 1)
        at.setY(pointer.y() - kOffset - device.height());
    move(LogicalOf(at, *screen));
    // Qt places a window in device-independent pixels, which on a scaled
    // screen name only every second device pixel (or fewer): the X server
    // is told the exact one.
    xcb_connection_t* connection = X11Connection();
    const QWindow* handle = windowHandle();
    if (connection == nullptr || handle == nullptr || handle->handle() == nullptr)
        return;
    const std::uint32_t position[] = {static_cast<std::uint32_t>(at.x()),
                                      static_cast<std::uint32_t>(at.y())};
    xcb_configure_window(connection, static_cast<xcb_window_t>(handle->winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
    xcb_flush(connection);
}

void Loupe::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), image_);
}

}  // namespace huevora
