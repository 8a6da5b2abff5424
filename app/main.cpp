#include "AppIcon.h"
#include "ProgramInfo.h"
#include "UColorPicker.h"

#include <QApplication>

#include <csignal>

int main(int argc, char* argv[])
{
    // A pipe whose reader has gone, or a file-size limit reached, must fail
    // the write that met it (the export then reports a write error), not end
    // the program: by default these two signals kill it without a word.
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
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
