/*
 * Paints one flat colour and keeps its accessible description in step through setColor.
 */
#include "Swatch.h"

#include "QtColor.h"

#include <QPainter>

namespace huevora {

QString ColorCode(TColor color)
{
    return QString::fromStdString(ColorToHtml(color));
}

QString ColorDescription(TColor color)
{
    return ColorCode(color) + QStringLiteral(", ") + QString::fromStdString(ColourName(color));
}

Swatch::Swatch(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills the whole rectangle, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleDescription(ColorDescription(color_));
}

void Swatch::setColor(TColor color)
{
    if (color == color_)
        return;
    color_ = color;
    setAccessibleDescription(ColorDescription(color_));
    update();
}

void Swatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(color_));
    painter.setPen(Qt::black);
    // The outline extends one pixel beyond the given size: an 80-pixel swatch needs 79.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace huevora
