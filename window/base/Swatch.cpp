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
    // The window describes the same colour several times in a row (a swatch
    // and its code, the thirteen blacks at start-up), and naming one still
    // costs a microsecond or so, so the last answer is kept. Only the
    // window's thread describes colours.
    static TColor last = 0;
    static QString lastText;
    if (lastText.isEmpty() || color != last) {
        last = color;
        lastText =
            ColorCode(color) + QStringLiteral(", ") + QString::fromStdString(ColourName(color));
    }
    return lastText;
}

Swatch::Swatch(QWidget* parent) : QWidget(parent)
{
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
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace huevora
