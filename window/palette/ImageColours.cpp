#include "ImageColours.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace huevora {

std::function<void(const std::atomic<bool>&)> BeforeImagePalette;

namespace {

constexpr qint64 kImageLimitBytes = qint64(kImageLimitMiB) * 1024 * 1024;

QString Problem(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot import colors from the image %1: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

// The bytes of a buffer that stops giving them once the job is cancelled,
// so that a long decode ends at the decoder's next read.
class CancellableBuffer : public QBuffer {
public:
    CancellableBuffer(QByteArray* bytes, const std::atomic<bool>& cancelled)
        : QBuffer(bytes), cancelled_(cancelled)
    {
    }

protected:
    qint64 readData(char* data, qint64 size) override
    {
        if (cancelled_.load())
            return -1;
        return QBuffer::readData(data, size);
    }

private:
    const std::atomic<bool>& cancelled_;
};

// The whole file, at most kImageLimitBytes; opened without waiting and
// checked before a byte is read, as the palette files are: a pipe would hold
// the thread until someone wrote to it, a device such as /dev/zero never
// ends.
bool ReadWholeFile(const QString& path, QByteArray& bytes, QString& problem)
{
    const QByteArray name = QFile::encodeName(path);
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        problem = Problem(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    QFile in;
    if (!in.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        problem = Problem(path, in.errorString());
        return false;
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = Problem(path, QStringLiteral("it is not a regular file"));
        return false;
    }
    const QString tooLarge =
        QStringLiteral("the file is larger than %1 MiB, more than an image may take here")
            .arg(kImageLimitMiB);
    if (info.st_size > kImageLimitBytes) {
        problem = Problem(path, tooLarge);
        return false;
    }
    // At most the limit, even from a file that grows while it is read.
    bytes = in.read(kImageLimitBytes + 1);
    if (in.error() != QFileDevice::NoError) {
        problem = Problem(path, in.errorString());
        return false;
    }
    if (bytes.size() > kImageLimitBytes) {
        problem = Problem(path, tooLarge);
        return false;
    }
    return true;
}

// The size a PNG's header gives, read from the bytes themselves: libpng
// tells it only once it has read every chunk up to the pixels, and a file
// that is a header alone claims its size as well as any.
QSize PngHeaderSize(const QByteArray& bytes)
{
    static constexpr char kStart[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR";
    constexpr qsizetype kStartLength = sizeof kStart - 1;
    if (bytes.size() < kStartLength + 8 || !bytes.startsWith(QByteArray(kStart, kStartLength)))
        return {};
    const auto word = [&](qsizetype at) {
        quint32 value = 0;
        for (qsizetype k = 0; k < 4; ++k)
            value = value << 8 | quint8(bytes[at + k]);
        return value;
    };
    const quint32 width = word(kStartLength);
    const quint32 height = word(kStartLength + 4);
    // PNG's own bound on either side.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu)
        return {};
    return {int(width), int(height)};
}

QString TooLargeToDecode(const QString& path, const QSize& size)
{
    return Problem(path, QStringLiteral("the image of %1 x %2 pixels is too large to decode "
                                        "within %3 MiB")
                             .arg(size.width())
                             .arg(size.height())
                             .arg(kImageLimitMiB));
}

// Whether the image's pixels are sRGB's as they stand. A PNG whose only
// word on colour is the gamma of 1/2.2 with sRGB's primaries (the gAMA and
// cHRM chunks ImageMagick and many other tools write for sRGB) means sRGB;
// Qt reads it as a pure 2.2 power curve, and converting from that would move
// every flat colour a step or two off the code the file holds.
bool IsSrgb(const QColorSpace& space)
{
    if (space == QColorSpace(QColorSpace::SRgb))
        return true;
    if (space.transferFunction() != QColorSpace::TransferFunction::Gamma)
        return false;
    const float gamma = space.gamma();
    return gamma > 2.19f && gamma < 2.21f &&
           space == QColorSpace(QColorSpace::Primaries::SRgb, gamma);
}

// The jobs still running, for the program's end: a thread left inside an
// image plug-in while the plug-ins are unloaded would crash the exit.
// Never destroyed, so that a thread ending late still finds it.
struct RunningJobs {
    std::mutex mutex;
    std::condition_variable ended;
    std::set<std::shared_ptr<ImageJob>> jobs;
};

RunningJobs& Running()
{
    static auto* running = new RunningJobs;
    return *running;
}

void CancelAndWaitAtExit()
{
    RunningJobs& running = Running();
    std::unique_lock lock(running.mutex);
    for (const auto& job : running.jobs)
        job->cancelled = true;
    running.ended.wait_for(lock, std::chrono::seconds(2), [&] { return running.jobs.empty(); });
}

void RunJob(ImageJob& job)
{
    if (job.image.isNull()) {
        job.image = ReadImageFile(job.path, job.cancelled, job.problem);
        if (job.image.isNull())
            return;
    }
    job.coloursUsed = job.colours.load();
    job.clustering = true;
    if (const auto hook = BeforeImagePalette)
        hook(job.cancelled);
    if (job.cancelled.load()) {
        job.palette.cancelled = true;
        return;
    }
    const TImagePixels pixels{reinterpret_cast<const std::uint32_t*>(job.image.constBits()),
                              job.image.width(), job.image.height(),
                              std::size_t(job.image.bytesPerLine()) / sizeof(std::uint32_t)};
    job.palette = ImagePalette(pixels, job.coloursUsed, [&job](double done) {
        job.permille = int(done * 1000);
        return !job.cancelled.load();
    });
}

}  // namespace

QImage ReadImageFile(const QString& path, const std::atomic<bool>& cancelled, QString& problem)
{
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes, problem))
        return {};
    CancellableBuffer buffer(&bytes, cancelled);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kImageLimitMiB);
    const QString notAnImage = Problem(path, QStringLiteral("it is not an image Huevora can read "
                                                            "(PNG, JPEG, GIF, BMP or WebP)"));
    if (!reader.canRead()) {
        problem = notAnImage;
        return {};
    }
    // The header's size first: an image whose pixels alone would pass the
    // limit is refused before anything is allocated for it.
    QSize size = reader.size();
    if (!size.isValid())
        size = PngHeaderSize(bytes);
    // At 32 bits a pixel at least, as the palette takes it; a decoder that
    // works in 16 bits a channel needs twice that.
    const int bits = std::max(32, int(QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel()));
    if (size.isValid() &&
        qint64(size.width()) * qint64(size.height()) * (bits / 8) > kImageLimitBytes) {
        problem = TooLargeToDecode(path, size);
        return {};
    }
    QImage image;
    if (!reader.read(&image)) {
        if (cancelled.load())
            return {};
        problem = Problem(path, QStringLiteral("the image is damaged or not one Huevora can "
                                               "read (%1)")
                                    .arg(reader.errorString()));
        return {};
    }
    // The file's bytes go before the image is converted: the memory of
    // both at once is enough.
    buffer.close();
    bytes = QByteArray();
    if (cancelled.load())
        return {};
    // The pixels as the screen shows them: a profile's colours in sRGB.
    const QColorSpace space = image.colorSpace();
    if (space.isValid() && !IsSrgb(space))
        image.convertToColorSpace(QColorSpace::SRgb);
    if (cancelled.load())
        return {};
    return std::move(image).convertToFormat(QImage::Format_ARGB32);
}

std::size_t RunningImageJobs()
{
    RunningJobs& running = Running();
    const std::lock_guard lock(running.mutex);
    return running.jobs.size();
}

void StartImageJob(const std::shared_ptr<ImageJob>& job, QObject* receiver,
                   std::function<void()> done)
{
    static std::once_flag atExit;
    std::call_once(atExit, [] { qAddPostRoutine(CancelAndWaitAtExit); });
    {
        RunningJobs& running = Running();
        const std::lock_guard lock(running.mutex);
        running.jobs.insert(job);
    }
    QThread* thread = QThread::create([job] {
        // Nothing may leave the thread: an exception there would end the
        // program.
        try {
            RunJob(*job);
        } catch (const std::bad_alloc&) {
            job->image = QImage();
            job->problem = Problem(job->path, QStringLiteral("there is not memory enough for it"));
        } catch (const std::exception& error) {
            job->image = QImage();
            job->problem = Problem(job->path, QString::fromUtf8(error.what()));
        }
        RunningJobs& running = Running();
        const std::lock_guard lock(running.mutex);
        running.jobs.erase(job);
        running.ended.notify_all();
    });
    thread->setObjectName(QStringLiteral("Huevora image colors"));
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    QObject::connect(thread, &QThread::finished, receiver, std::move(done));
    thread->start();
}

}  // namespace huevora
