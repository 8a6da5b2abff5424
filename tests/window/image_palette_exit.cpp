// A Huevora that ends while the thread of "Import colors from image..." is
// still at work: the box is opened on an image written here, the thread is held
// once it has read it, the window closes and the program returns from main
// at once. The thread stops only some time after it has been told to (as a
// decode that cannot be cut short would), so the program's end meets it
// still running; the program must end normally all the same, neither hanging
// nor crashing, and without leaving the thread inside its work: the end
// waits (two seconds at most) for a thread it has told to stop. Prints "held"
// once the thread is held and "ended" when the thread is done.
#include "ImageColours.h"
#include "ImagePaletteDialog.h"
#include "PaletteKeeper.h"
#include "UColorPicker.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const QString image = folder.path() + QStringLiteral("/blocks.png");
    QImage blocks(64, 64, QImage::Format_RGB32);
    blocks.fill(qRgb(0x33, 0x66, 0x99));
    if (!folder.isValid() || !blocks.save(image)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(image));
        return 2;
    }
    // Left to the end of the process: the thread may outlive main.
    static std::atomic<bool> held{false};
    huevora::BeforeImagePalette = [](const std::atomic<bool>& cancelled) {
        held = true;
        while (!cancelled.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Told to stop, it takes a moment yet, and says when it has ended.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::puts("ended");
        std::fflush(stdout);
    };
    {
        auto form = std::make_unique<TForm1>();
        form->show();
        huevora::OpenImagePalette(form->Door(), form->Palette(), image);
        while (!held.load())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        std::puts("held");
        std::fflush(stdout);
        form->close();
    }
    return 0;
}
