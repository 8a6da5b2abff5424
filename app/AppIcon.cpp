/*
 * Paints one swatch picture afresh at three sizes and gathers them in a single icon.
 */
#include "AppIcon.h"

#include <QPainter>
#include <QPixmap>

namespace {

QPixmap IconPixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // A primary colour on top, two companions and a grey below.
    const int half = size / 2;
    const int third = size / 3;
    painter.fillRect(0, 0, size, half, QColor(0x33, 0x66, 0x99));
    painter.fillRect(0, half, third, size - half, QColor(0xFF, 0x55, 0x00));
    painter.fillRect(third, half, third, size - half, QColor(0xAA, 0xFF, 0x00));
    // Takes what the division leaves: at 16 a third is 5, so this starts at 10, 6 wide.
    painter.fillRect(2 * third, half, size - 2 * third, size - half, QColor(0xB3, 0xB3, 0xB3));
    painter.setPen(Qt::black);
    // The outline reaches one pixel past the given width and height, hence size - 1.
    painter.drawRect(0, 0, size - 1, size - 1);
    painter.drawLine(0, half, size - 1, half);
    return pixmap;
}

}  // namespace

// Call only once QApplication exists, as QPixmap needs it.
QIcon AppIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48})
        icon.addPixmap(IconPixmap(size));
    return icon;
}
