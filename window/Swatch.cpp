#include "Swatch.h"

#include <QPainter>

namespace huevora {

QString ColorCode(TColor color)
{
    const TRGBColor rgb{static_cast<double>(color & 0xFF), static_cast<double>((color >> 8) & 0xFF),
                        static_cast<double>((color >> 16) & 0xFF)};
    return QString::fromStdString(RgbToHtml(rgb));
}

Swatch::Swatch(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleDescription(ColorCode(color_));
}

void Swatch::setColor(TColor color)
{
    if (color == color_)
        return;
    color_ = color;
    setAccessibleDescription(ColorCode(color_));
    update();
}

void Swatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor fill(static_cast<int>(color_ & 0xFF), static_cast<int>((color_ >> 8) & 0xFF),
                      static_cast<int>((color_ >> 16) & 0xFF));
    painter.fillRect(rect(), fill);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace huevora
