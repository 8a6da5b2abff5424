#include "ToolWindow.h"

#include "UColorPicker.h"

#include <QKeySequence>
#include <QShortcut>

namespace huevora {

ToolWindow::ToolWindow(TForm1& form, const QString& objectName, const QString& title)
    : QWidget(&form, Qt::Window)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The same actions, not copies: each key has one command and one guard,
    // whichever of the program's windows is active.
    addActions(form.actions());
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    connect(&form, &TForm1::closing, this, &QWidget::close);
}

void ToolWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    emit closed();
}

}  // namespace huevora
