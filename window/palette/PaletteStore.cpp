#include "PaletteStore.h"

#include "PaletteEdits.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLockFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace huevora {

namespace {

using List = PaletteStore::List;
using Entry = PaletteStore::Entry;

constexpr List kLists[] = {List::Saved, List::Recent};

// Edits wait this long for the edits that follow them, so a burst of them
// costs one write, well within the second a change may take.
constexpr int kWriteDelayMs = 150;
// Changes in the folder come in bursts (temporary file, rename, lock).
constexpr int kReloadDelayMs = 50;
// Another Huevora holds the lock only while it reads and writes one file,
// a matter of milliseconds. Each try waits briefly, so that the thread stays
// free for the exit; the edits wait in memory for the next try.
constexpr int kLockTryMs = 100;
constexpr int kLockRetryMs = 300;
// A lock held this long is held by a program that does not go on (stopped,
// or not this program at all): said once, and tried again all the while.
constexpr int kLockPatienceMs = 2000;
// The longest the exit waits for the locks, both lists together.
constexpr int kExitLockWaitMs = 2000;
// A lock naming a process that is gone is taken over at once. One left
// empty, by a program killed between making it and writing its process id
// into it, names nobody: it looks held until it is this old, which must be
// well within the exit's wait, or the last edits of a window closed just
// after such a kill would be lost. Qt removes a stale lock only when no
// living process holds the system lock on it, which Qt takes right after
// making the file (a second is far beyond that step), so a slow writer
// keeps its lock however long it takes.
constexpr int kLockStaleMs = 1000;
static_assert(kLockStaleMs * 2 <= kExitLockWaitMs);
// A palette of a million colours is about 20 MB; a file far larger is no
// palette, and reading it would only take the memory.
constexpr qint64 kPaletteLimit = 64 * 1024 * 1024;

// A file as it is on disk: every atomic write makes a new inode, so any
// change by another program shows here, even one of the same size and time.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

FileIdentity IdentityOf(const struct stat& info)
{
    return {true, info.st_dev, info.st_ino, info.st_size,
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

FileIdentity IdentityOfPath(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return IdentityOf(info);
}

// Not a pipe, a device, a folder or a link: what this program itself makes.
bool IsRegularOrMissing(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT;
    return S_ISREG(info.st_mode);
}

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

}  // namespace

// Lives on the store's thread: every file access happens here.
class PaletteWorker : public QObject {
public:
    PaletteWorker(PaletteStore* store, QString folder) : store_(store), folder_(std::move(folder))
    {
        saved_.path = folder_ + QStringLiteral("/palette.gpl");
        saved_.paletteName = "Huevora";
        recent_.path = folder_ + QStringLiteral("/recent.gpl");
        recent_.paletteName = "Huevora recent colors";
    }

    void Start()
    {
        QDir().mkpath(folder_);
        watcher_ = new QFileSystemWatcher(this);
        reloadTimer_ = new QTimer(this);
        reloadTimer_->setSingleShot(true);
        reloadTimer_->setInterval(kReloadDelayMs);
        connect(reloadTimer_, &QTimer::timeout, this, [this] { ReloadAll(); });
        connect(watcher_, &QFileSystemWatcher::directoryChanged, reloadTimer_,
                qOverload<>(&QTimer::start));
        connect(watcher_, &QFileSystemWatcher::fileChanged, reloadTimer_,
                qOverload<>(&QTimer::start));
        ReloadAll();
    }

    void Enqueue(List which, quint64 sequence, PaletteStore::Edit edit)
    {
        FileState& file = Of(which);
        file.pending.push_back({sequence, std::move(edit)});
        if (!file.writeScheduled) {
            file.writeScheduled = true;
            QTimer::singleShot(kWriteDelayMs, this,
                               [this, which] { Write(which, QDeadlineTimer(kLockTryMs)); });
        }
    }

    // For the exit: waits for a held lock at most kExitLockWaitMs in all,
    // and says so when it could not be had. Returns why, for each list
    // whose edits are not all on disk.
    QStringList WriteAll()
    {
        const QDeadlineTimer deadline(kExitLockWaitMs);
        QStringList unwritten;
        for (const List which : kLists) {
            FileState& file = Of(which);
            // A lock already found held and said so is not waited for again
            // (the store's end flushes once more after the window's own).
            const bool toldHeld = file.reported.contains(QStringLiteral("held"));
            Write(which, toldHeld ? QDeadlineTimer(0) : deadline, true);
            if (!file.pending.empty())
                unwritten.append(file.lastProblem.isEmpty()
                                     ? CannotWrite(file, QStringLiteral("it was not written"))
                                     : file.lastProblem);
        }
        return unwritten;
    }

private:
    struct FileState {
        QString path;
        std::string paletteName;
        std::vector<PaletteStore::Pending> pending;
        quint64 writtenThrough = 0;
        std::optional<FileIdentity> known;
        bool writeScheduled = false;
        QElapsedTimer lockWanted;  // running while the lock is held elsewhere
        QStringList reported;      // the problems told about since the last success
        QString lastProblem;       // the message of the latest, told or not
    };

    FileState& Of(List which) { return which == List::Saved ? saved_ : recent_; }

    void ReloadAll()
    {
        if (watcher_ && !watcher_->directories().contains(folder_))
            watcher_->addPath(folder_);
        for (const List which : kLists) {
            const QString& path = Of(which).path;
            if (watcher_ && !watcher_->files().contains(path) && QFile::exists(path))
                watcher_->addPath(path);
            Reload(which);
        }
    }

    // Reads the file when it is not the one last read or written here, and
    // hands its colours to the store.
    void Reload(List which)
    {
        FileState& file = Of(which);
        if (file.known && *file.known == IdentityOfPath(file.path))
            return;
        QList<Entry> entries;
        if (ReadDisk(file, entries))
            Report(which, std::move(entries));
    }

    // The file's colours into `entries` (none for a missing file); on failure
    // says so and returns false, and the file must then stay as it is.
    bool ReadDisk(FileState& file, QList<Entry>& entries)
    {
        // Opened without waiting and checked before a byte is read: a pipe
        // would hold this thread, and with it every write and the program's
        // exit, until someone wrote to it; a device such as /dev/zero never
        // ends.
        const QByteArray name = QFile::encodeName(file.path);
        const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0) {
            if (errno == ENOENT) {
                file.known = FileIdentity{};
                return true;
            }
            Fail(file, QStringLiteral("read"),
                 CannotRead(file, QString::fromLocal8Bit(std::strerror(errno))));
            return false;
        }
        QFile in;
        if (!in.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(descriptor);
            Fail(file, QStringLiteral("read"), CannotRead(file, in.errorString()));
            return false;
        }
        struct stat info {};
        if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
            Fail(file, QStringLiteral("kind"),
                 CannotRead(file, QStringLiteral("it is not a regular file")));
            return false;
        }
        if (info.st_size > kPaletteLimit) {
            Fail(file, QStringLiteral("size"),
                 CannotRead(file, QStringLiteral("it is larger than any palette")));
            return false;
        }
        // At most the limit, even from a file that grows while it is read.
        const QByteArray bytes = in.read(kPaletteLimit + 1);
        if (in.error() != QFileDevice::NoError) {
            Fail(file, QStringLiteral("read"), CannotRead(file, in.errorString()));
            return false;
        }
        if (bytes.size() > kPaletteLimit) {
            Fail(file, QStringLiteral("size"),
                 CannotRead(file, QStringLiteral("it is larger than any palette")));
            return false;
        }
        try {
            TPalette palette =
                ReadGimpPalette(std::string_view(bytes.constData(), std::size_t(bytes.size())));
            if (palette.cutNames > 0) {
                // Said once; the file keeps the cut names from its next write on.
                Fail(file, QStringLiteral("long names"),
                     QStringLiteral(
                         "%1 of the names in the palette file %2 were longer than %3 characters "
                         "and are cut to them")
                         .arg(palette.cutNames)
                         .arg(Native(file.path))
                         .arg(kLongestName));
            }
            entries = QList<Entry>(std::make_move_iterator(palette.entries.begin()),
                                   std::make_move_iterator(palette.entries.end()));
        } catch (const EPaletteLineError& error) {
            Fail(file, QStringLiteral("palette"),
                 QStringLiteral(
                     "The palette file %1 is not a GIMP palette (%2); it is kept as it is "
                     "and not overwritten, and the changes stay only until Huevora ends")
                     .arg(Native(file.path), QString::fromStdString(error.what())));
            return false;
        }
        file.known = IdentityOf(info);
        return true;
    }

    // Read, apply every pending edit, write, all under the file's lock, so
    // two programs each apply their edits to what the other wrote.
    void Write(List which, QDeadlineTimer lockDeadline, bool last = false)
    {
        FileState& file = Of(which);
        file.writeScheduled = false;
        if (file.pending.empty())
            return;
        QDir().mkpath(folder_);
        const QString lockPath = file.path + QStringLiteral(".lock");
        // QLockFile reads a lock it finds, and the guard of its removal, to
        // tell whether their owners live: from a pipe that read would never
        // end.
        for (const QString& path : {lockPath, GuardPath(lockPath)}) {
            if (!IsRegularOrMissing(path)) {
                Fail(file, QStringLiteral("lock"),
                     CannotWrite(
                         file,
                         QStringLiteral("its lock %1 is not a regular file").arg(Native(path))));
                return;
            }
        }
        QLockFile lock(lockPath);
        lock.setStaleLockTime(kLockStaleMs);
        if (!TakeLock(lock, lockPath, lockDeadline)) {
            if (lock.error() == QLockFile::LockFailedError) {
                if (!file.lockWanted.isValid())
                    file.lockWanted.start();
                if (last || file.lockWanted.hasExpired(kLockPatienceMs)) {
                    Fail(file, QStringLiteral("held"),
                         CannotWrite(file, QStringLiteral("another program holds its lock %1")
                                               .arg(Native(lockPath))));
                }
                if (!file.writeScheduled) {
                    file.writeScheduled = true;
                    QTimer::singleShot(kLockRetryMs, this,
                                       [this, which] { Write(which, QDeadlineTimer(kLockTryMs)); });
                }
            } else {
                Fail(file, QStringLiteral("folder"), CannotWrite(file, FolderReason()));
            }
            return;
        }
        file.lockWanted.invalidate();
        QList<Entry> entries;
        if (!ReadDisk(file, entries))
            return;
        for (const PaletteStore::Pending& pending : file.pending)
            pending.edit(entries);
        const std::string text = WriteGimpPalette(
            file.paletteName, std::vector<Entry>(entries.cbegin(), entries.cend()));

        QString reason;
        if (!WriteAtomically(file, text, reason)) {
            Fail(file, QStringLiteral("write"), CannotWrite(file, reason));
            return;
        }
        file.known = IdentityOfPath(file.path);
        file.writtenThrough = file.pending.back().sequence;
        file.pending.clear();
        file.reported.clear();
        file.lastProblem.clear();
        if (watcher_ && !watcher_->files().contains(file.path))
            watcher_->addPath(file.path);
        Report(which, std::move(entries));
    }

    // Qt takes a second lock file beside a stale lock while it removes it,
    // so that two programs never remove it together.
    static QString GuardPath(const QString& lockPath)
    {
        return lockPath + QStringLiteral(".rmlock");
    }

    // Tries for the lock until `deadline`, a short try at a time. Qt keeps
    // the guard of a removal under its own stale time of 30 seconds: one a
    // program killed while it made it left empty names nobody, and would
    // keep the stale lock it guards as long. Before each try such a guard
    // is cleared under this store's rule.
    static bool TakeLock(QLockFile& lock, const QString& lockPath, QDeadlineTimer deadline)
    {
        for (;;) {
            if (QFileInfo::exists(GuardPath(lockPath))) {
                QLockFile guard(GuardPath(lockPath));
                guard.setStaleLockTime(kLockStaleMs);
                if (guard.tryLock(0))
                    guard.unlock();
            }
            if (lock.tryLock(int(std::clamp<qint64>(deadline.remainingTime(), 0, kLockTryMs))))
                return true;
            if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
                return false;
        }
    }

    // The one temporary file of a list: a hidden name of this program's own
    // that no user would choose, so that clearing one a killed writer left
    // behind can never take a file of the user's (palette.gpl.backup).
    static QString PartialPath(const FileState& file)
    {
        const QFileInfo target(file.path);
        return target.dir().filePath(QLatin1Char('.') + target.fileName() +
                                     QStringLiteral(".huevora-partial"));
    }

    // `text` into a new temporary file, made to disk, then renamed over the
    // list: the list is always whole, the old one or the new. Every step is
    // checked: a buffered write that failed on a full disk can otherwise
    // look like a success and leave an empty file in place of the palette.
    // Runs under the list's lock, so no other writer has the temporary file.
    static bool WriteAtomically(const FileState& file, const std::string& text, QString& reason)
    {
        const QString partial = PartialPath(file);
        // A writer killed before its rename left it: it holds nothing kept.
        QFile::remove(partial);
        QFile out(partial);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            reason = out.errorString();
            return false;
        }
        // The list keeps the permissions the user gave it.
        struct stat before {};
        if (::stat(QFile::encodeName(file.path).constData(), &before) == 0)
            ::fchmod(out.handle(), before.st_mode & 07777);
        const auto size = static_cast<qint64>(text.size());
        bool written = out.write(text.data(), size) == size && out.flush() &&
                       out.error() == QFileDevice::NoError;
        if (written && ::fsync(out.handle()) != 0) {
            reason = QString::fromLocal8Bit(std::strerror(errno));
            written = false;
        } else if (!written) {
            reason = out.errorString();
        }
        out.close();
        if (written && ::rename(QFile::encodeName(partial).constData(),
                                QFile::encodeName(file.path).constData()) != 0) {
            reason = QString::fromLocal8Bit(std::strerror(errno));
            written = false;
        }
        if (!written)
            QFile::remove(partial);
        return written;
    }

    void Report(List which, QList<Entry> entries)
    {
        const quint64 through = Of(which).writtenThrough;
        QMetaObject::invokeMethod(
            store_,
            [store = store_, which, entries = std::move(entries), through]() mutable {
                store->TakeDiskState(which, std::move(entries), through);
            },
            Qt::QueuedConnection);
    }

    void Fail(FileState& file, const QString& problem, const QString& message)
    {
        file.lastProblem = message;
        if (file.reported.contains(problem))
            return;
        file.reported.append(problem);
        QMetaObject::invokeMethod(
            store_, [store = store_, message] { store->TakeFailure(message); },
            Qt::QueuedConnection);
    }

    QString FolderReason() const
    {
        const QStorageInfo storage(folder_);
        if (storage.isValid() && !storage.isReadOnly() && storage.bytesAvailable() == 0)
            return QStringLiteral("the disk is full");
        return QStringLiteral("its folder %1 cannot be written").arg(Native(folder_));
    }

    static QString CannotWrite(const FileState& file, const QString& reason)
    {
        return QStringLiteral(
                   "Cannot write the palette file %1: %2. The changes stay only until Huevora ends")
            .arg(Native(file.path), reason);
    }

    static QString CannotRead(const FileState& file, const QString& reason)
    {
        return QStringLiteral(
                   "Cannot read the palette file %1: %2. It is kept as it is and not "
                   "overwritten, and the changes stay only until Huevora ends")
            .arg(Native(file.path), reason);
    }

    PaletteStore* store_;
    QString folder_;
    FileState saved_;
    FileState recent_;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* reloadTimer_ = nullptr;
};

PaletteStore::PaletteStore(QObject* parent) : PaletteStore(DefaultFolder(), parent) {}

PaletteStore::PaletteStore(const QString& folder, QObject* parent)
    : QObject(parent), folder_(folder)
{
}

PaletteStore::~PaletteStore()
{
    if (!worker_)
        return;
    Flush();
    QMetaObject::invokeMethod(
        worker_, [worker = worker_] { delete worker; }, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
    delete thread_;
}

QString PaletteStore::DefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/huevora");
}

QString PaletteStore::FilePath(List which) const
{
    return folder_ +
           (which == List::Saved ? QStringLiteral("/palette.gpl") : QStringLiteral("/recent.gpl"));
}

void PaletteStore::Open()
{
    if (worker_)
        return;
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("Huevora palette files"));
    worker_ = new PaletteWorker(this, folder_);
    worker_->moveToThread(thread_);
    thread_->start();
    QMetaObject::invokeMethod(
        worker_, [worker = worker_] { worker->Start(); }, Qt::QueuedConnection);
}

bool PaletteStore::IsLoaded(List which) const
{
    return StateOf(which).loaded;
}

const QList<PaletteStore::Entry>& PaletteStore::Entries(List which) const
{
    return StateOf(which).entries;
}

PaletteStore::State& PaletteStore::StateOf(List which)
{
    return which == List::Saved ? saved_ : recent_;
}

const PaletteStore::State& PaletteStore::StateOf(List which) const
{
    return which == List::Saved ? saved_ : recent_;
}

void PaletteStore::Apply(List which, Edit edit)
{
    Open();
    State& state = StateOf(which);
    edit(state.entries);
    const quint64 sequence = nextSequence_++;
    state.unwritten.append({sequence, edit});
    QMetaObject::invokeMethod(
        worker_,
        [worker = worker_, which, sequence, edit = std::move(edit)]() mutable {
            worker->Enqueue(which, sequence, std::move(edit));
        },
        Qt::QueuedConnection);
    emit changed(which);
}

void PaletteStore::AddSaved(const Entry& entry)
{
    Apply(List::Saved, AppendEntries({entry}));
}

void PaletteStore::AddRecent(const Entry& entry)
{
    Apply(List::Recent, [entry](QList<Entry>& list) {
        list.removeIf([&entry](const Entry& e) { return e.colour == entry.colour; });
        list.prepend(entry);
        if (list.size() > kRecentLimit)
            list.resize(kRecentLimit);
    });
}

void PaletteStore::RemoveRows(List which, const QList<int>& rows)
{
    const std::vector<Removal> gone = RemovalsAt(Entries(which), rows);
    if (!gone.empty())
        Apply(which, RemoveEntries(gone));
}

void PaletteStore::Rename(List which, int row, const std::string& name)
{
    const QList<Entry>& now = Entries(which);
    if (row < 0 || row >= now.size())
        return;
    Apply(which, ReplaceEntry(row, now[row], Entry{now[row].colour, name}));
}

void PaletteStore::Move(List which, int from, int to)
{
    const QList<Entry>& now = Entries(which);
    if (from < 0 || from >= now.size() || from == to)
        return;
    Apply(which, MoveEntry(from, now[from], to));
}

void PaletteStore::Clear(List which)
{
    Apply(which, [](QList<Entry>& list) { list.clear(); });
}

QStringList PaletteStore::Flush()
{
    QStringList unwritten;
    if (worker_)
        QMetaObject::invokeMethod(
            worker_, [worker = worker_, &unwritten] { unwritten = worker->WriteAll(); },
            Qt::BlockingQueuedConnection);
    return unwritten;
}

void PaletteStore::TakeDiskState(List which, QList<Entry> disk, quint64 writtenThrough)
{
    State& state = StateOf(which);
    state.unwritten.removeIf(
        [writtenThrough](const Pending& p) { return p.sequence <= writtenThrough; });
    for (const Pending& pending : state.unwritten)
        pending.edit(disk);
    state.entries = std::move(disk);
    state.loaded = true;
    emit changed(which);
}

void PaletteStore::TakeFailure(const QString& message)
{
    emit failed(message);
}

}  // namespace huevora
