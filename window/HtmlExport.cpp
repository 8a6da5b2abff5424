#include "HtmlExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>
#include <string>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace huevora {

namespace {

[[noreturn]] void ThrowCannotCreate(const QString& path)
{
    const QString full = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    throw std::runtime_error("Cannot create file " + full.toStdString());
}

[[noreturn]] void ThrowWriteError()
{
    throw std::runtime_error("Stream write error");
}

// A character device, pipe or socket: renaming a temporary file over it
// would replace the device node itself (root may do that in /dev), so such a
// target gets the bytes directly, as it would from any other program.
bool IsSpecialFile(const QFileInfo& info)
{
    return info.exists() && !info.isFile() && !info.isDir();
}

#ifdef Q_OS_UNIX
// Opened without blocking: a named pipe nobody reads would otherwise hold
// the window in open() for ever, and a full pipe would hold it in write().
// A target that cannot take the bytes now (no reader: ENXIO; pipe full:
// EAGAIN before a single byte went in) is one the file cannot be created on.
void WriteDirectly(const QString& path, const QByteArray& bytes)
{
    int fd = -1;
    do {
        fd = ::open(QFile::encodeName(path).constData(),
                    O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        ThrowCannotCreate(path);

    const char* data = bytes.constData();
    const auto size = static_cast<std::size_t>(bytes.size());
    std::size_t done = 0;
    int failure = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            failure = n < 0 ? errno : EIO;
            break;
        }
    }
    // A device may report a failed write only when it is closed; a pipe's
    // close never fails that way, and EINTR must not be retried on Linux.
    const bool closed = ::close(fd) == 0 || errno == EINTR;
    if (done == 0 && (failure == EAGAIN || failure == EWOULDBLOCK))
        ThrowCannotCreate(path);
    if (done < size || !closed)
        ThrowWriteError();
}
#else
void WriteDirectly(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Unbuffered, so a device that refuses the bytes says so on the write
    // itself rather than in a flush on close.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        ThrowCannotCreate(path);
    if (file.write(bytes) != bytes.size())
        ThrowWriteError();
    file.close();
    if (file.error() != QFileDevice::NoError)
        ThrowWriteError();
}
#endif

// Some file systems (network ones, quotas) report a full disk only when the
// data is flushed; commit() would ignore that and rename the file anyway.
bool Synced(const QSaveFile& file)
{
#ifdef Q_OS_UNIX
    int result = 0;
    do {
        result = ::fsync(file.handle());
    } while (result != 0 && errno == EINTR);
    return result == 0;
#else
    Q_UNUSED(file);
    return true;
#endif
}

}  // namespace

void WriteExportFile(const QString& path, const QByteArray& bytes)
{
    if (IsSpecialFile(QFileInfo(path))) {
        WriteDirectly(path, bytes);
        return;
    }

    // The new file goes to a temporary file beside the target and replaces it
    // only once complete, so a full disk or a file-size limit never costs the
    // user the previous export. No direct-write fallback: where no temporary
    // file can be created (a folder without write permission) the export is
    // refused rather than done without that guarantee.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    // Unbuffered on purpose: through the write buffer, a write the kernel cuts
    // short surfaces only inside commit(), which (Qt 6.4) then renames the
    // truncated temporary file over the old file and reports success. Unbuffered,
    // write() itself returns the short count and the file is dropped here.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        ThrowCannotCreate(path);
    if (file.write(bytes) != bytes.size() || !Synced(file)) {
        file.cancelWriting();
        file.commit();  // after cancelWriting this only removes the temporary file
        ThrowWriteError();
    }
    if (!file.commit())
        ThrowWriteError();
}

}  // namespace huevora
