// A small program around PaletteStore, run by tst_palettestore as a second
// Huevora would run: on the XDG_DATA_HOME it is given.
//   add COUNT TAG TOTAL  adds COUNT named colours to the saved palette as
//                        fast as it can, waits until its store lists TOTAL
//                        entries (another process adds the rest), then
//                        prints every entry as "#RRGGBB NAME" and exits.
//   churn                adds colours and writes each at once, until killed.
//   hold                 takes the saved palette's lock, prints "held" and
//                        keeps it until killed.
//   once                 adds one colour to each list, waits for the writes
//                        and exits, as a window closed after one step.
// Every failed() message is printed as "failed: MESSAGE". As the window
// does, add and once exit with 1 when the edits are not all on disk at the
// end, printing "unwritten: MESSAGE" for each list.
#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QTimer>

#include <unistd.h>
#include <cstdio>
#include <string>

#include <huevora/colour.h>

#include "PaletteStore.h"

using huevora::PaletteStore;

namespace {

// The exit's last write, as the window's: 1 when it could not be made.
int Finish(PaletteStore& store, int status)
{
    const QStringList unwritten = store.Flush();
    for (const QString& message : unwritten)
        std::printf("unwritten: %s\n", message.toUtf8().constData());
    std::fflush(stdout);
    return unwritten.isEmpty() ? status : 1;
}

void PrintEntries(const PaletteStore& store)
{
    for (const PaletteStore::Entry& entry : store.Entries(PaletteStore::List::Saved)) {
        char code[8] = {};
        huevora::WriteHtml(entry.colour, code);
        std::printf("%s %s\n", code, entry.name.c_str());
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    PaletteStore store;
    QObject::connect(&store, &PaletteStore::failed, [](const QString& message) {
        std::printf("failed: %s\n", message.toUtf8().constData());
        std::fflush(stdout);
    });
    store.Open();
    const QStringList args = app.arguments();

    if (args.value(1) == QLatin1String("churn")) {
        const std::string prefix = std::to_string(::getpid());
        for (int k = 0;; ++k) {
            store.AddSaved({huevora::ColorOfChannels(k % 256, (k / 256) % 256, 77),
                            prefix + "-" + std::to_string(k)});
            store.Flush();
            QCoreApplication::processEvents();
        }
    }

    if (args.value(1) == QLatin1String("hold")) {
        QDir().mkpath(PaletteStore::DefaultFolder());
        QLockFile lock(store.FilePath(PaletteStore::List::Saved) + QStringLiteral(".lock"));
        if (!lock.lock())
            return 1;
        std::printf("held\n");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }

    if (args.value(1) == QLatin1String("once")) {
        store.AddSaved({huevora::ColorOfChannels(1, 2, 3), "once"});
        store.AddRecent({huevora::ColorOfChannels(1, 2, 3), "once"});
        const int status = Finish(store, 0);
        // The failures the writes met are on their way to this thread.
        QCoreApplication::processEvents();
        return status;
    }

    if (args.size() != 5 || args.value(1) != QLatin1String("add")) {
        std::fprintf(stderr,
                     "usage: palette_store_driver add COUNT TAG TOTAL | churn | hold | once\n");
        return 2;
    }
    const int count = args.value(2).toInt();
    const int tag = args.value(3).toInt();
    const int total = args.value(4).toInt();
    for (int k = 0; k < count; ++k) {
        store.AddSaved({huevora::ColorOfChannels(tag, k / 256, k % 256),
                        "process " + std::to_string(tag) + " colour " + std::to_string(k)});
        QCoreApplication::processEvents();
    }
    store.Flush();

    const auto finishWhenComplete = [&store, total] {
        if (store.Entries(PaletteStore::List::Saved).size() >= total) {
            PrintEntries(store);
            QCoreApplication::exit(0);
        }
    };
    QObject::connect(&store, &PaletteStore::changed, &app, finishWhenComplete,
                     Qt::QueuedConnection);
    QTimer::singleShot(0, &app, finishWhenComplete);
    QTimer::singleShot(20000, &app, [&store] {
        PrintEntries(store);
        QCoreApplication::exit(1);
    });
    const int status = app.exec();
    return Finish(store, status);
}
