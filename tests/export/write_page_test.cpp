// Writing the exported page on the real file system.
//
// Refusals are provoked for real: the test forks a child that drops to the
// unprivileged user 65534 (the tests usually run as root, whom file modes do
// not stop), or that runs under a small file-size limit so the kernel cuts the
// write short. The child reports the error text back through a pipe.
#include "FileContents.h"
#include "KnownRows.h"
#include "SafeFileWriter.h"

#include <huevora/colour.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr uid_t kNobody = 65534;

const QByteArray kPage = QByteArray::fromStdString(huevora::BuildSwatchPage(
    huevora::test::CodeStrings(huevora::test::kRedRow), "https://huevora.example"));

const QByteArray kOldPage =
    QByteArray("<html><body>the user's earlier export</body></html>").repeated(40);

struct ChildLimits {
    bool unprivileged = false;
    rlim_t fileSizeLimit = 0;  // 0: none
    // A call that blocks is ended by SIGALRM after this many seconds, so a
    // hang shows as "killed by signal 14" instead of stalling the run. 0: none.
    unsigned alarmSeconds = 0;
};

void WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

[[noreturn]] void ChildExit(int fd, int code, const std::string& text)
{
    WriteAll(fd, text);
    ::close(fd);
    ::_exit(code);
}

// How the forked child's call ended, as one comparable line:
// "returned", "threw: <what()>", or a description of what went wrong.
QString RunInChild(const ChildLimits& limits, const std::function<void()>& body)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return QStringLiteral("pipe failed");

    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return QStringLiteral("fork failed");
    }
    if (pid == 0) {
        ::close(fds[0]);
        const int out = fds[1];
        // Root ignores file modes, so become somebody they apply to. An
        // ordinary user is already such somebody.
        if (limits.unprivileged && ::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ChildExit(out, 3, std::string("cannot drop privileges: ") + std::strerror(errno));
        }
        if (limits.fileSizeLimit != 0) {
            // Ignored SIGXFSZ turns the cut into a short write / EFBIG, as on a full disk.
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{limits.fileSizeLimit, limits.fileSizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ChildExit(out, 3,
                          std::string("cannot set file-size limit: ") + std::strerror(errno));
        }
        if (limits.alarmSeconds != 0)
            ::alarm(limits.alarmSeconds);
        try {
            body();
        } catch (const std::runtime_error& e) {
            ChildExit(out, 1, e.what());
        } catch (...) {
            ChildExit(out, 4, "unexpected exception type");
        }
        ChildExit(out, 0, "");
    }

    ::close(fds[1]);
    QByteArray text;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }

    const QString message = QString::fromUtf8(text);
    if (WIFSIGNALED(status))
        return QStringLiteral("killed by signal %1").arg(WTERMSIG(status));
    if (!WIFEXITED(status))
        return QStringLiteral("ended abnormally");
    switch (WEXITSTATUS(status)) {
    case 0: return QStringLiteral("returned");
    case 1: return QStringLiteral("threw: ") + message;
    default: return QStringLiteral("child exit %1: %2").arg(WEXITSTATUS(status)).arg(message);
    }
}

mode_t Mode(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return mode_t(-1);
    return info.st_mode & 07777;
}

bool SetMode(const QString& path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Everything in a folder, hidden entries included: a temporary file left by a
// failed write would show up here.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QString CannotCreate(const QString& path)
{
    return QStringLiteral("Cannot create file ") +
           QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// The read end of a named pipe, opened without waiting for a writer.
class PipeReader {
public:
    explicit PipeReader(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
    {
    }
    ~PipeReader()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;

    bool IsOpen() const { return fd_ >= 0; }

    // Everything the pipe holds now.
    QByteArray Drain() const
    {
        QByteArray bytes;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0)
                bytes.append(buffer, n);
            else if (n < 0 && errno == EINTR)
                continue;
            else
                return bytes;
        }
    }

private:
    int fd_;
};

// Fills the pipe at `path` (which has a reader) until it takes no more byte;
// returns how many bytes went in, or -1.
qsizetype FillPipe(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const QByteArray chunk(4096, 'x');
    qsizetype total = 0;
    for (;;) {
        const ssize_t n = ::write(fd, chunk.constData(), static_cast<std::size_t>(chunk.size()));
        if (n > 0) {
            total += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // One byte more, so that not even a small write fits.
        while (::write(fd, "x", 1) == 1)
            ++total;
        const bool full = errno == EAGAIN || errno == EWOULDBLOCK;
        ::close(fd);
        return full ? total : -1;
    }
}

// The place each refusal is provoked in.
enum class Refusal {
    NewFileInLockedFolder,
    ExistingFileInLockedFolder,
    ReadOnlyFile,
    PathIsFolder,
    MissingFolder,
};

}  // namespace

Q_DECLARE_METATYPE(Refusal)

class WritePageTest : public QObject {
    Q_OBJECT

private slots:
    void writes_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("new file") << QStringLiteral("colors.html") << false;
        QTest::newRow("over a longer earlier export") << QStringLiteral("colors.html") << true;
        QTest::newRow("non-ASCII folder and name")
            << QStringLiteral("Farbtöne ✓/Überblick é.html") << false;
    }

    void writes()
    {
        QFETCH(QString, relativePath);
        QFETCH(bool, overwrite);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString path = root.filePath(relativePath);
        const QString folder = QFileInfo(path).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        if (overwrite) {
            QVERIFY(WriteFile(path, kOldPage));
            QVERIFY(SetMode(path, 0640));
        }

        huevora::WriteExportFile(path, kPage);

        QCOMPARE(ReadFile(path), kPage);
        QCOMPARE(Entries(folder), QStringList{QFileInfo(path).fileName()});
        if (overwrite) {
            // The replacement keeps the permissions the user gave the old file.
            QCOMPARE(Mode(path), mode_t(0640));
        }
    }

    // Any name the file system takes can be replaced, not only written once:
    // the temporary file's name must fit too (ext4 and tmpfs take 255 bytes).
    void longestNamesAreReplaced_data()
    {
        QTest::addColumn<int>("nameBytes");
        QTest::newRow("251 bytes") << 251;
        QTest::newRow("255 bytes") << 255;
    }

    void longestNamesAreReplaced()
    {
        QFETCH(int, nameBytes);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString name = QString(nameBytes - 5, QLatin1Char('c')) + QStringLiteral(".html");
        const QString path = folder.filePath(name);

        huevora::WriteExportFile(path, kOldPage);
        QCOMPARE(ReadFile(path), kOldPage);
        huevora::WriteExportFile(path, kPage);

        QCOMPARE(ReadFile(path), kPage);
        QCOMPARE(Entries(folder.path()), QStringList{name});
    }

    // A link the user exports through stays a link: the file it names gets
    // the page, with that file's permissions.
    void throughASymbolicLink()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString target = folder.filePath(QStringLiteral("real.html"));
        const QString link = folder.filePath(QStringLiteral("colors.html"));
        QVERIFY(WriteFile(target, kOldPage));
        QVERIFY(SetMode(target, 0640));
        QVERIFY(QFile::link(target, link));

        huevora::WriteExportFile(link, kPage);

        QCOMPARE(QFileInfo(link).symLinkTarget(), target);
        QCOMPARE(ReadFile(target), kPage);
        QCOMPARE(Mode(target), mode_t(0640));
        QCOMPARE(Entries(folder.path()),
                 (QStringList{QStringLiteral("colors.html"), QStringLiteral("real.html")}));
    }

    // The yardstick for the refusals below: the same unprivileged child does
    // write where it may, so a refusal is down to the folder or file set up.
    void unprivilegedChildWrites()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(SetMode(root.path(), 0755));
        const QString folder = root.filePath(QStringLiteral("exports"));
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(SetMode(folder, 0777));
        const QString path = folder + QStringLiteral("/colors.html");

        const QString outcome =
            RunInChild({.unprivileged = true}, [&] { huevora::WriteExportFile(path, kPage); });

        QCOMPARE(outcome, QStringLiteral("returned"));
        QCOMPARE(ReadFile(path), kPage);
        QCOMPARE(Entries(folder), QStringList{QStringLiteral("colors.html")});
    }

    void refused_data()
    {
        QTest::addColumn<Refusal>("refusal");
        QTest::newRow("new file in a folder without write permission")
            << Refusal::NewFileInLockedFolder;
        // Writable file, but no temporary file can be made beside it: refused
        // rather than overwritten in place.
        QTest::newRow("existing file in a folder without write permission")
            << Refusal::ExistingFileInLockedFolder;
        QTest::newRow("read-only existing file") << Refusal::ReadOnlyFile;
        QTest::newRow("path is a folder") << Refusal::PathIsFolder;
        QTest::newRow("folder does not exist") << Refusal::MissingFolder;
    }

    void refused()
    {
        QFETCH(Refusal, refusal);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // The unprivileged child must be able to reach the folders.
        QVERIFY(SetMode(root.path(), 0755));
        const QString folder = root.filePath(QStringLiteral("exports"));
        QVERIFY(QDir().mkdir(folder));
        QString path = folder + QStringLiteral("/colors.html");
        bool oldFile = false;
        mode_t folderMode = 0777;

        switch (refusal) {
        case Refusal::NewFileInLockedFolder: folderMode = 0555; break;
        case Refusal::ExistingFileInLockedFolder:
            QVERIFY(WriteFile(path, kOldPage));
            QVERIFY(SetMode(path, 0666));
            oldFile = true;
            folderMode = 0555;
            break;
        case Refusal::ReadOnlyFile:
            QVERIFY(WriteFile(path, kOldPage));
            QVERIFY(SetMode(path, 0444));
            oldFile = true;
            break;
        case Refusal::PathIsFolder: QVERIFY(QDir().mkdir(path)); break;
        case Refusal::MissingFolder: path = folder + QStringLiteral("/missing/colors.html"); break;
        }
        QVERIFY(SetMode(folder, folderMode));
        const QStringList before = Entries(folder);

        const QString outcome =
            RunInChild({.unprivileged = true}, [&] { huevora::WriteExportFile(path, kPage); });

        QVERIFY(SetMode(folder, 0755));  // lets the cleanup in, also after a failure
        QCOMPARE(outcome, QStringLiteral("threw: ") + CannotCreate(path));
        QCOMPARE(Entries(folder), before);
        if (oldFile)
            QCOMPARE(ReadFile(path), kOldPage);
        if (refusal == Refusal::PathIsFolder)
            QVERIFY(QFileInfo(path).isDir());
    }

    // The kernel cuts the write short (a file-size limit behaves like a disk
    // that fills up mid-write): the user is told, and the earlier export
    // survives untouched with no half-written page or temporary file around.
    void stopsShort_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("over an earlier export") << true;
        QTest::newRow("new file") << false;
    }

    void stopsShort()
    {
        QFETCH(bool, overwrite);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("colors.html"));
        if (overwrite)
            QVERIFY(WriteFile(path, kOldPage));
        const QStringList before = Entries(folder.path());
        const rlim_t limit = 100;
        QVERIFY(kPage.size() > static_cast<qsizetype>(limit));

        const QString outcome =
            RunInChild({.fileSizeLimit = limit}, [&] { huevora::WriteExportFile(path, kPage); });

        QCOMPARE(outcome, QStringLiteral("threw: Stream write error"));
        QCOMPARE(Entries(folder.path()), before);
        if (overwrite)
            QCOMPARE(ReadFile(path), kOldPage);
    }

    // A named pipe is never waited on: the window would freeze in open() while
    // nobody reads it, or in write() while it is full. Either way the page
    // cannot be created there now; the reader, if any, gets nothing of it.
    void namedPipeThatCannotTakeThePage_data()
    {
        QTest::addColumn<bool>("withReader");
        QTest::newRow("nobody reads it") << false;
        QTest::newRow("read, but full") << true;
    }

    void namedPipeThatCannotTakeThePage()
    {
        QFETCH(bool, withReader);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("colors.html"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        std::unique_ptr<PipeReader> reader;
        qsizetype filled = 0;
        if (withReader) {
            reader = std::make_unique<PipeReader>(path);
            QVERIFY(reader->IsOpen());
            filled = FillPipe(path);
            QVERIFY(filled > 0);
        }

        const QString outcome =
            RunInChild({.alarmSeconds = 10}, [&] { huevora::WriteExportFile(path, kPage); });

        QCOMPARE(outcome, QStringLiteral("threw: ") + CannotCreate(path));
        QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());  // still the pipe
        QCOMPARE(Entries(folder.path()), QStringList{QStringLiteral("colors.html")});
        if (reader)
            QCOMPARE(reader->Drain(), QByteArray(filled, 'x'));
    }

    // With somebody reading, the pipe gets the page, byte for byte.
    void namedPipeWithReaderGetsThePage()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("colors.html"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        PipeReader reader(path);
        QVERIFY(reader.IsOpen());

        const QString outcome =
            RunInChild({.alarmSeconds = 10}, [&] { huevora::WriteExportFile(path, kPage); });

        QCOMPARE(outcome, QStringLiteral("returned"));
        QCOMPARE(reader.Drain(), kPage);
        QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
        QCOMPARE(Entries(folder.path()), QStringList{QStringLiteral("colors.html")});
    }

    // A user may well pick a device in the save dialog. /dev/full takes the
    // open and refuses every byte: that is a write error, and the device node
    // itself must still be there afterwards (not replaced by a regular file).
    void devFull()
    {
        struct stat before {};
        if (::stat("/dev/full", &before) != 0 || !S_ISCHR(before.st_mode))
            QSKIP("no /dev/full character device here");

        try {
            huevora::WriteExportFile(QStringLiteral("/dev/full"), kPage);
            QFAIL("writing to /dev/full reported success");
        } catch (const std::runtime_error& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Stream write error"));
        }

        struct stat after {};
        QCOMPARE(::stat("/dev/full", &after), 0);
        QVERIFY(S_ISCHR(after.st_mode));
        QCOMPARE(after.st_rdev, before.st_rdev);
        QCOMPARE(after.st_ino, before.st_ino);
        const QStringList leftovers =
            QDir(QStringLiteral("/dev"))
                .entryList({QStringLiteral("full.*")},
                           QDir::AllEntries | QDir::Hidden | QDir::System);
        QCOMPARE(leftovers, QStringList());
    }
};

QTEST_APPLESS_MAIN(WritePageTest)
#include "write_page_test.moc"
