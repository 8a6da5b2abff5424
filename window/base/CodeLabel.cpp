#include "CodeLabel.h"

#include <QMouseEvent>

namespace huevora {

CodeLabel::CodeLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void CodeLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    // While another button is held, Qt hands the double-click to the widget
    // holding the mouse wherever the pointer is: only a double-click on this
    // label is one on its code.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        emit doubleClicked(this);
        return;
    }
    QLabel::mouseDoubleClickEvent(event);
}

}  // namespace huevora
