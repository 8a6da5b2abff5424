#include "AppIcon.h"
#include "ProgramInfo.h"
#include "UColorPicker.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Only the name: an explicit display name would be appended to every
    // window caption that does not already end with it.
    QApplication::setApplicationName(QString::fromLatin1(huevora::kProgramName));
    QApplication::setApplicationVersion(QStringLiteral(HUEVORA_VERSION_TEXT));
    QApplication::setWindowIcon(AppIcon());

    TForm1 form;
    form.show();
    // The window starts with the keyboard (the red slider has the focus),
    // also on a desktop with no window manager to hand it over.
    form.activateWindow();
    return QApplication::exec();
}
