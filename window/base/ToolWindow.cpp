#include "ToolWindow.h"

#include "FormDoor.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>

namespace huevora {

ToolWindow::ToolWindow(FormDoor& door, const QString& objectName, const QString& title)
    : QWidget(&door.Window(), Qt::Window)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The same actions, not copies: each key has one command and one guard,
    // whichever of the program's windows is active.
    addActions(door.Window().actions());
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        // Esc in a list's open editor (a rename) ends the edit, as it does
        // in any list; only then the window.
        QWidget* focus = focusWidget();
        QWidget* holder = focus ? focus->parentWidget() : nullptr;
        auto* list = holder ? qobject_cast<QAbstractItemView*>(holder->parentWidget()) : nullptr;
        if (list && holder == list->viewport()) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(focus, &press);
            return;
        }
        close();
    });
    connect(&door, &FormDoor::closing, this, &QWidget::close);
}

void ToolWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    emit closed();
}

}  // namespace huevora
