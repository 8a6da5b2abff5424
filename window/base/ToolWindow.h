// A window of the program's own beside the main one (the contrast window and
// those like it): a top-level window that belongs to the main window and
// closes with it. The main window's command keys work in it as they do
// there, and Esc closes it.
#pragma once

#include <QWidget>

namespace huevora {

class FormDoor;

class ToolWindow : public QWidget {
    Q_OBJECT
public:
    ToolWindow(FormDoor& door, const QString& objectName, const QString& title);

signals:
    // The window was closed (by the user, by Esc, or with the main window),
    // not merely hidden by the program.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace huevora
