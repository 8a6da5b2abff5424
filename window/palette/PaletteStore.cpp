#include "PaletteStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QThread>
#include <QTimer>

#include <sys/stat.h>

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
// Another Huevora holds the lock only while it reads and writes one file.
constexpr int kLockWaitMs = 5000;
constexpr int kLockRetryMs = 300;
// A lock file left by a program killed before it wrote its process id into
// it looks held until it is this old. Qt removes a stale lock only when no
// living process holds the system lock on it, so a slow writer keeps its
// lock however long it takes.
constexpr int kLockStaleMs = 3000;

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

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The entry at `row` when it still holds `entry`, else the first equal one.
qsizetype Locate(const QList<Entry>& list, const Entry& entry, qsizetype row)
{
    if (row >= 0 && row < list.size() && list[row] == entry)
        return row;
    return list.indexOf(entry);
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
        connect(watcher_, &QFileSystemWatcher::directoryChanged, reloadTimer_, qOverload<>(&QTimer::start));
        connect(watcher_, &QFileSystemWatcher::fileChanged, reloadTimer_, qOverload<>(&QTimer::start));
        ReloadAll();
    }

    void Enqueue(List which, quint64 sequence, PaletteStore::Edit edit)
    {
        FileState& file = Of(which);
        file.pending.push_back({sequence, std::move(edit)});
        if (!file.writeScheduled) {
            file.writeScheduled = true;
            QTimer::singleShot(kWriteDelayMs, this, [this, which] { Write(which); });
        }
    }

    void WriteAll()
    {
        for (const List which : kLists)
            Write(which);
    }

private:
    struct FileState {
        QString path;
        std::string paletteName;
        std::vector<PaletteStore::Pending> pending;
        quint64 writtenThrough = 0;
        std::optional<FileIdentity> known;
        bool writeScheduled = false;
        QStringList reported;  // the problems told about since the last success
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
        QFile in(file.path);
        if (!in.exists()) {
            file.known = FileIdentity{};
            return true;
        }
        if (!in.open(QIODevice::ReadOnly)) {
            Fail(file, QStringLiteral("read"), CannotRead(file, in.errorString()));
            return false;
        }
        struct stat info {};
        const bool identified = ::fstat(in.handle(), &info) == 0;
        const QByteArray bytes = in.readAll();
        if (in.error() != QFileDevice::NoError) {
            Fail(file, QStringLiteral("read"), CannotRead(file, in.errorString()));
            return false;
        }
        try {
            TPalette palette = ReadGimpPalette(std::string_view(bytes.constData(), std::size_t(bytes.size())));
            entries = QList<Entry>(std::make_move_iterator(palette.entries.begin()),
                                   std::make_move_iterator(palette.entries.end()));
        } catch (const EPaletteLineError& error) {
            Fail(file, QStringLiteral("palette"),
                 QStringLiteral("The palette file %1 is not a GIMP palette (%2); it is kept as it is "
                                "and not overwritten, and the changes stay only until Huevora ends")
                     .arg(Native(file.path), QString::fromStdString(error.what())));
            return false;
        }
        file.known = identified ? IdentityOf(info) : std::optional<FileIdentity>();
        return true;
    }

    // Read, apply every pending edit, write, all under the file's lock, so
    // two programs each apply their edits to what the other wrote.
    void Write(List which)
    {
        FileState& file = Of(which);
        file.writeScheduled = false;
        if (file.pending.empty())
            return;
        QDir().mkpath(folder_);
        QLockFile lock(file.path + QStringLiteral(".lock"));
        lock.setStaleLockTime(kLockStaleMs);
        if (!lock.tryLock(kLockWaitMs)) {
            if (lock.error() == QLockFile::LockFailedError) {
                file.writeScheduled = true;
                QTimer::singleShot(kLockRetryMs, this, [this, which] { Write(which); });
            } else {
                Fail(file, QStringLiteral("folder"), CannotWrite(file, FolderReason()));
            }
            return;
        }
        RemoveLeftovers(file);
        QList<Entry> entries;
        if (!ReadDisk(file, entries))
            return;
        for (const PaletteStore::Pending& pending : file.pending)
            pending.edit(entries);
        const std::string text =
            WriteGimpPalette(file.paletteName, std::vector<Entry>(entries.cbegin(), entries.cend()));

        // Every step checked before commit(): a buffered write that failed on
        // a full disk has been seen to leave commit() returning true and an
        // empty file in place of the palette.
        QSaveFile out(file.path);
        const auto size = static_cast<qint64>(text.size());
        if (!out.open(QIODevice::WriteOnly) || out.write(text.data(), size) != size || !out.flush() ||
            out.error() != QFileDevice::NoError || !out.commit()) {
            const QString reason = out.errorString();
            out.cancelWriting();
            Fail(file, QStringLiteral("write"), CannotWrite(file, reason));
            return;
        }
        file.known = IdentityOfPath(file.path);
        file.writtenThrough = file.pending.back().sequence;
        file.pending.clear();
        file.reported.clear();
        if (watcher_ && !watcher_->files().contains(file.path))
            watcher_->addPath(file.path);
        Report(which, std::move(entries));
    }

    // The temporary files of writers killed before their commit: while the
    // lock is held nobody else is writing one.
    static void RemoveLeftovers(const FileState& file)
    {
        const QFileInfo target(file.path);
        QDir folder = target.dir();
        for (const QString& name : folder.entryList({target.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden))
            folder.remove(name);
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
        if (file.reported.contains(problem))
            return;
        file.reported.append(problem);
        QMetaObject::invokeMethod(
            store_, [store = store_, message] { store->TakeFailure(message); }, Qt::QueuedConnection);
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
        return QStringLiteral("Cannot write the palette file %1: %2. The changes stay only until Huevora ends")
            .arg(Native(file.path), reason);
    }

    static QString CannotRead(const FileState& file, const QString& reason)
    {
        return QStringLiteral("Cannot read the palette file %1: %2. It is kept as it is and not "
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

PaletteStore::PaletteStore(const QString& folder, QObject* parent) : QObject(parent), folder_(folder) {}

PaletteStore::~PaletteStore()
{
    if (!worker_)
        return;
    Flush();
    QMetaObject::invokeMethod(worker_, [worker = worker_] { delete worker; }, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
    delete thread_;
}

QString PaletteStore::DefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/huevora");
}

QString PaletteStore::FilePath(List which) const
{
    return folder_ + (which == List::Saved ? QStringLiteral("/palette.gpl") : QStringLiteral("/recent.gpl"));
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
    QMetaObject::invokeMethod(worker_, [worker = worker_] { worker->Start(); }, Qt::QueuedConnection);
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
    Apply(List::Saved, [entry](QList<Entry>& list) { list.append(entry); });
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
    const QList<Entry>& now = Entries(which);
    std::vector<std::pair<int, Entry>> gone;
    for (const int row : rows)
        if (row >= 0 && row < now.size())
            gone.emplace_back(row, now[row]);
    // From the last row up, so each preferred row still means what it did.
    std::sort(gone.begin(), gone.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    gone.erase(std::unique(gone.begin(), gone.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
               gone.end());
    if (gone.empty())
        return;
    Apply(which, [gone](QList<Entry>& list) {
        for (const auto& [row, entry] : gone) {
            const qsizetype at = Locate(list, entry, row);
            if (at >= 0)
                list.removeAt(at);
        }
    });
}

void PaletteStore::Rename(List which, int row, const std::string& name)
{
    const QList<Entry>& now = Entries(which);
    if (row < 0 || row >= now.size())
        return;
    Apply(which, [row, old = now[row], name](QList<Entry>& list) {
        const qsizetype at = Locate(list, old, row);
        if (at >= 0)
            list[at].name = name;
    });
}

void PaletteStore::Move(List which, int from, int to)
{
    const QList<Entry>& now = Entries(which);
    if (from < 0 || from >= now.size() || from == to)
        return;
    Apply(which, [from, to, moved = now[from]](QList<Entry>& list) {
        const qsizetype at = Locate(list, moved, from);
        if (at >= 0)
            list.move(at, std::clamp<qsizetype>(to, 0, list.size() - 1));
    });
}

void PaletteStore::AppendMany(List which, const QList<Entry>& entries)
{
    Apply(which, [entries](QList<Entry>& list) { list.append(entries); });
}

void PaletteStore::Clear(List which)
{
    Apply(which, [](QList<Entry>& list) { list.clear(); });
}

void PaletteStore::Flush()
{
    if (worker_)
        QMetaObject::invokeMethod(worker_, [worker = worker_] { worker->WriteAll(); }, Qt::BlockingQueuedConnection);
}

void PaletteStore::TakeDiskState(List which, QList<Entry> disk, quint64 writtenThrough)
{
    State& state = StateOf(which);
    state.unwritten.removeIf([writtenThrough](const Pending& p) { return p.sequence <= writtenThrough; });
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
