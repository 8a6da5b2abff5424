// The colours of an image file, worked out on a thread of their own: the
// file read and decoded (any image Qt reads by its contents: PNG, JPEG,
// GIF, BMP, WebP...), its colour profile brought to sRGB, then its palette
// (huevora/image_palette.h). The window hands a job to StartImageJob and
// hears of it once the thread is done; it never waits for one.
#pragma once

#include "huevora/image_palette.h"

#include <QImage>
#include <QString>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

class QObject;

namespace huevora {

// At most this much memory for the decoded image, and for the file itself.
inline constexpr int kImageLimitMiB = 512;

struct ImageJob {
    // Set by the window; the thread reads it between steps, while it reads
    // the file and at every progress report, and stops soon after.
    std::atomic<bool> cancelled{false};
    // How far the palette has come, 0..1000, and whether the thread has
    // reached it (before: the file is still being read).
    std::atomic<int> permille{0};
    std::atomic<bool> clustering{false};
    // Read by the thread when the palette begins, so that a count chosen
    // while the file is read still counts.
    std::atomic<int> colours{kDefaultImageColours};
    int coloursUsed = kDefaultImageColours;

    // The file to read, or, when it is not null, the image read before.
    QString path;
    QImage image;  // out: the image in sRGB, Format_ARGB32

    // Out, once the thread is done.
    QString problem;  // one message naming the file, or empty
    TImagePaletteResult palette;
};

// Runs `job` on a new thread; `done` runs on `receiver`'s thread once it has
// ended (never when `receiver` has gone by then). At the program's end a
// job still running is cancelled and waited for two seconds at most.
void StartImageJob(const std::shared_ptr<ImageJob>& job, QObject* receiver,
                   std::function<void()> done);

// The image in `path` decoded, in sRGB, as Format_ARGB32; a null image and
// `problem` set when it cannot be. Public for the tests of the reader.
QImage ReadImageFile(const QString& path, const std::atomic<bool>& cancelled, QString& problem);

// How many jobs' threads have not yet ended (for tests: the window itself
// never asks).
std::size_t RunningImageJobs();

// Called on the job's thread once the image is read, as its palette begins, with the job's cancel
// flag: a test holds the thread there to look at the window meanwhile.
extern std::function<void(const std::atomic<bool>& cancelled)> BeforeImagePalette;

}  // namespace huevora
