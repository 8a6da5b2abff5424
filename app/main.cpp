#include "AppIcon.h"
#include "CommandLine.h"
#include "PaletteKeeper.h"
#include "PickCommand.h"
#include "ProgramInfo.h"
#include "UColorPicker.h"
#include "huevora_version.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QWindow>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

using huevora::ProgramOptions;

// The arguments as the program got them, before QApplication takes Qt's own
// out.
QStringList Arguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int k = 0; k < argc; ++k)
        arguments.append(QString::fromLocal8Bit(argv[k]));
    return arguments;
}

void Write(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

// While QApplication opens the display for --pick: Qt gives up on a missing
// one with a fatal message and an abort, where the pick must say why in one
// line and exit with 2. Qt's own warnings on the way are that one line's
// business.
void NoDisplayForPick(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type != QtFatalMsg)
        return;
    std::fputs("huevora: Cannot pick a color from the screen: no display could be opened\n",
               stderr);
    std::fflush(stderr);
    std::_Exit(huevora::kPickImpossible);
}

// --start-picking: the window's own pick command, once, as soon as the
// window is on the screen (a pick on X11 grabs the pointer for a window that
// must be viewable by then).
class PickWhenExposed : public QObject {
public:
    explicit PickWhenExposed(TForm1& form) : QObject(&form), form_(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && form_.windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                &form_, [form = &form_] { form->ActionPickColor->trigger(); },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    TForm1& form_;
};

// A standard descriptor the caller left closed would be the number the next
// file or socket opens gets: the display's socket would then take the
// pick's code as if it were standard output. /dev/null for reading fills
// each gap, so that reading finds nothing and writing fails, as it would
// have on the closed descriptor.
void FillClosedStandardDescriptors()
{
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number: this one, as those below it are open.
        if (::open("/dev/null", O_RDONLY) != descriptor)
            std::_Exit(huevora::kPickImpossible);  // with no way left to say why
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    FillClosedStandardDescriptors();
    // A pipe whose reader has gone, or a file-size limit reached, must fail
    // the write that met it (the export then reports a write error), not end
    // the program: by default these two signals kill it without a word.
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Read before any display is opened: --help, --version and a usage
    // error need none.
    const ProgramOptions options = huevora::ParseProgramOptions(Arguments(argc, argv));
    switch (options.action) {
    case ProgramOptions::Action::Print:
        Write(stdout, options.text);
        return std::fflush(stdout) == 0 ? 0 : 2;
    case ProgramOptions::Action::UsageError: Write(stderr, options.text); return 2;
    case ProgramOptions::Action::Window:
    case ProgramOptions::Action::Pick: break;
    }

    const bool pickOnly = options.action == ProgramOptions::Action::Pick;
    const QtMessageHandler usual = pickOnly ? qInstallMessageHandler(NoDisplayForPick) : nullptr;
    QApplication app(argc, argv);
    if (pickOnly)
        qInstallMessageHandler(usual);
    // Only the name: an explicit display name would be appended to every
    // window caption that does not already end with it.
    QApplication::setApplicationName(QString::fromLatin1(huevora::kProgramName));
    QApplication::setApplicationVersion(QStringLiteral(HUEVORA_VERSION_TEXT));
    if (pickOnly)
        return huevora::RunPickCommand(options.notation);
    QApplication::setWindowIcon(AppIcon());

    TForm1 form;
    if (options.startPicking) {
        form.winId();  // the native window, to watch for its first exposure
        form.windowHandle()->installEventFilter(new PickWhenExposed(form));
    }
    form.show();
    // The window starts with the keyboard (the red slider has the focus),
    // also on a desktop with no window manager to hand it over.
    form.activateWindow();
    const int status = QApplication::exec();
    // The window is gone, but its last palette changes may not be on disk
    // yet: an exit that cannot write them must not look like a success.
    const QStringList unwritten = form.Palette().FinishWrites();
    for (const QString& message : unwritten)
        Write(stderr, QStringLiteral("huevora: %1.\n").arg(message));
    return unwritten.isEmpty() ? status : 1;
}
