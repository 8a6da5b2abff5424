#include "Swatch.h"

#include <QPainter>

namespace huevora {

QString ColorCode(TColor color)
{
    const TRGBColor rgb{static_cast<double>(RedOf(color)), static_cast<double>(GreenOf(color)),
                        static_cast<double>(BlueOf(color))};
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
    const QColor fill(RedOf(color_), GreenOf(color_), BlueOf(color_));
    painter.fillRect(rect(), fill);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace huevora
