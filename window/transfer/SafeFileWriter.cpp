#include "SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>
#include <string>

#ifdef Q_OS_UNIX
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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
struct WriteOutcome {
    std::size_t done = 0;
    int failure = 0;  // errno of the write that stopped short, or 0
};

// Every byte of `bytes` to `fd`, as far as it takes them.
WriteOutcome WriteAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    const auto size = static_cast<std::size_t>(bytes.size());
    WriteOutcome outcome;
    while (outcome.done < size) {
        const ssize_t n = ::write(fd, data + outcome.done, size - outcome.done);
        if (n > 0) {
            outcome.done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            outcome.failure = n < 0 ? errno : EIO;
            break;
        }
    }
    return outcome;
}

// A device may report a failed write only when it is closed; EINTR must not
// be retried on Linux (the descriptor is gone either way).
bool Closed(int fd)
{
    return ::close(fd) == 0 || errno == EINTR;
}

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

    const WriteOutcome written = WriteAll(fd, bytes);
    const bool closed = Closed(fd);
    if (written.done == 0 && (written.failure == EAGAIN || written.failure == EWOULDBLOCK))
        ThrowCannotCreate(path);
    if (written.done < static_cast<std::size_t>(bytes.size()) || !closed)
        ThrowWriteError();
}

// The file a replacement is renamed over: a symbolic link is followed to
// the file it names (even one that does not exist yet), so the link stays.
QString ReplacedFile(const QString& path)
{
    QFileInfo file(path);
    for (int depth = 0; depth < 128 && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    return file.isSymLink() ? path : file.filePath();
}

// A new, empty file beside `target` with a short random name, made
// exclusively (nobody else's file is ever opened). The name is short on
// purpose: QSaveFile's "<name>.XXXXXX" is 7 bytes longer than the target's,
// so a name of 249 bytes or more could be written once but never replaced.
// Returns the open descriptor and sets `name`, or -1.
int CreateTemporaryBeside(const QString& target, mode_t mode, QByteArray& name)
{
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath()) + '/';
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + ".hv";
        for (int k = 0; k < 6; ++k)
            name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
        int fd = -1;
        do {
            fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The new file goes to a temporary file beside the target and replaces it
// only once complete and on disk, so a full disk or a file-size limit never
// costs the user the previous export. Where no temporary file can be made
// (a folder without write permission) the export is refused rather than
// done without that guarantee.
void ReplaceFile(const QString& path, const QByteArray& bytes)
{
    const QFileInfo existing(path);
    if (existing.exists() && (existing.isDir() || !existing.isWritable()))
        ThrowCannotCreate(path);
    const QString target = ReplacedFile(path);
    struct stat old {};
    const bool replacing = ::stat(QFile::encodeName(target).constData(), &old) == 0;

    // Nobody else may read a replacement before it has the old file's
    // permissions; a new file gets the usual ones (0666 less the umask).
    QByteArray temporary;
    const int fd = CreateTemporaryBeside(target, replacing ? 0600 : 0666, temporary);
    if (fd < 0)
        ThrowCannotCreate(path);

    const WriteOutcome written = WriteAll(fd, bytes);
    // Some file systems (network ones, quotas) report a full disk only when
    // the data is flushed.
    int synced = 0;
    do {
        synced = ::fsync(fd);
    } while (synced != 0 && errno == EINTR);
    const bool kept = (!replacing || ::fchmod(fd, old.st_mode & 0777) == 0);
    const bool closed = Closed(fd);
    if (written.done < static_cast<std::size_t>(bytes.size()) || synced != 0 || !kept || !closed ||
        std::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0) {
        ::unlink(temporary.constData());
        ThrowWriteError();
    }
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

void ReplaceFile(const QString& path, const QByteArray& bytes)
{
    // As above, through QSaveFile: a temporary file beside the target that
    // replaces it only once complete, and no direct-write fallback.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    // Unbuffered on purpose: through the write buffer, a write the kernel cuts
    // short surfaces only inside commit(), which (Qt 6.4) then renames the
    // truncated temporary file over the old file and reports success. Unbuffered,
    // write() itself returns the short count and the file is dropped here.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        ThrowCannotCreate(path);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        file.commit();  // after cancelWriting this only removes the temporary file
        ThrowWriteError();
    }
    if (!file.commit())
        ThrowWriteError();
}
#endif

}  // namespace

void WriteExportFile(const QString& path, const QByteArray& bytes)
{
    if (IsSpecialFile(QFileInfo(path)))
        WriteDirectly(path, bytes);
    else
        ReplaceFile(path, bytes);
}

}  // namespace huevora
