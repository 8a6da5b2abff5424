/*
 * Paints a horizontal ramp of one colour channel, from an image one pixel high that is built once
 * in the constructor and stretched over the widget at each paint.
 */
#include "ChannelStrip.h"

#include "huevora/colour.h"

#include <QPainter>

namespace huevora {

QImage ChannelRampRow(TChannel channel)
{
    const auto ramp = ChannelRamp();
    QImage row(kChannelStripWidth, 1, QImage::Format_RGB32);
    auto* pixels = reinterpret_cast<QRgb*>(row.scanLine(0));
    for (int x = 0; x < kChannelStripWidth; ++x) {
        const int v = ramp[static_cast<std::size_t>(x)];
        switch (channel) {
        case TChannel::Red: pixels[x] = qRgb(v, 0, 0); break;
        case TChannel::Green: pixels[x] = qRgb(0, v, 0); break;
        case TChannel::Blue: pixels[x] = qRgb(0, 0, v); break;
        }
    }
    return row;
}

ChannelStrip::ChannelStrip(TChannel channel, QWidget* parent)
    : QWidget(parent), row_(ChannelRampRow(channel))
{
    // The image covers the whole widget with opaque pixels, so Qt need not fill the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChannelStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(rect(), row_);
}

}  // namespace huevora
