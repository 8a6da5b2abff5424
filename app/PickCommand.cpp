#include "PickCommand.h"

#include "PortalPick.h"
#include "ScreenPick.h"

#include <QApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace huevora {

namespace {

void Complain(const QString& message)
{
    const QByteArray line = QStringLiteral("huevora: %1\n").arg(message).toLocal8Bit();
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
    std::fflush(stderr);
}

// The colour's text and a newline on standard output, flushed: a full disk
// or a closed pipe is found here, not after exit, where it could no longer
// change the exit status.
int Print(const TRGBColor& rgb, CssNotation notation)
{
    const std::string line = CssColor(RgbToColor(rgb), notation) + '\n';
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() ||
        std::fflush(stdout) != 0) {
        const int error = errno;
        Complain(QStringLiteral("cannot write the color to standard output: %1")
                     .arg(QString::fromLocal8Bit(std::strerror(error))));
        return kPickImpossible;
    }
    return kPickPrinted;
}

template <typename Pick, typename Kept>
void Connect(Pick* pick, Kept kept, CssNotation notation)
{
    QObject::connect(pick, kept, qApp, [notation](const TRGBColor& rgb) {
        QCoreApplication::exit(Print(rgb, notation));
    });
    QObject::connect(pick, &Pick::cancelled, qApp, [] { QCoreApplication::exit(kPickCancelled); });
    QObject::connect(pick, &Pick::failed, qApp, [](const QString& message) {
        Complain(message);
        QCoreApplication::exit(kPickImpossible);
    });
}

}  // namespace

int RunPickCommand(CssNotation notation)
{
    if (!SessionNeedsPortal()) {
        ScreenPick pick;
        Connect(&pick, &ScreenPick::kept, notation);
        pick.Start();
        return QApplication::exec();
    }
    PortalPick pick(nullptr);
    Connect(&pick, &PortalPick::picked, notation);
    // Queued: the pick may fail at once, before the event loop runs.
    QMetaObject::invokeMethod(
        &pick, [&pick] { pick.Start(QString()); }, Qt::QueuedConnection);
    return QApplication::exec();
}

}  // namespace huevora
