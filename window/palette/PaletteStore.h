// The saved palette and the recent colours, each a GIMP palette file in
// $XDG_DATA_HOME/huevora, kept in memory for the window and written behind
// its back: a change shows at once, reaches the disk within a second, off
// the window's thread, and never costs another running Huevora its changes.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

#include <huevora/palette.h>

class QThread;

namespace huevora {

class PaletteWorker;

class PaletteStore : public QObject {
    Q_OBJECT

public:
    enum class List { Saved, Recent };
    Q_ENUM(List)

    using Entry = TPaletteEntry;
    // A change to one list. It runs twice: at once on the list in memory, and
    // later, on another thread, on the list as it then is on disk (which
    // another program may have changed), so it must depend on nothing but
    // the list it is given and the values it holds.
    using Edit = std::function<void(QList<Entry>&)>;

    static constexpr int kRecentLimit = 100;

    // The lists in DefaultFolder().
    explicit PaletteStore(QObject* parent = nullptr);
    // The lists in `folder` (palette.gpl and recent.gpl), created when missing.
    PaletteStore(const QString& folder, QObject* parent);
    // Waits for the writes still pending (Flush) before it goes.
    ~PaletteStore() override;

    // $XDG_DATA_HOME/huevora, through QStandardPaths::GenericDataLocation.
    static QString DefaultFolder();
    QString FilePath(List which) const;

    // Starts reading both files on the store's own thread and watching them;
    // changed() tells when each has arrived. Nothing is read, and no thread
    // started, before the first Open() or the first edit. Later calls do
    // nothing.
    void Open();
    // Whether the file's colours have arrived (a file that could not be read
    // never arrives: the list holds what the edits made of it in memory).
    bool IsLoaded(List which) const;
    const QList<Entry>& Entries(List which) const;

    // Applies `edit` to the list in memory at once (changed() follows before
    // Apply returns), then, within a second and off this thread, under the
    // file's lock, to the list read afresh from the file, and writes that
    // atomically. Opens the store when it is not yet open.
    void Apply(List which, Edit edit);

    // Edits that are no undo step, built on Apply from the edits of
    // PaletteEdits.h: rows identify entries by what they hold, so the same
    // entries are changed on disk even where another program has added or
    // moved some meanwhile.
    void AddSaved(const Entry& entry);   // appended
    void AddRecent(const Entry& entry);  // in front, once, 100 kept
    void RemoveRows(List which, const QList<int>& rows);
    void Rename(List which, int row, const std::string& name);
    void Move(List which, int from, int to);  // to: the row it ends up in
    void Clear(List which);

    // Blocks until every edit made so far has been written or has failed;
    // for the window's exit. A lock another program holds is waited for
    // two seconds at most, both lists together, and then reported. Nothing
    // else here ever waits on a file. Returns, for each list whose edits are
    // not all on disk, the message that says why: empty when all is written.
    QStringList Flush();

signals:
    void changed(huevora::PaletteStore::List which);
    // One clear message naming the file, once per file and problem (it
    // comes again only after that file has been written or read well since).
    // UTF-8-safe text without the closing full stop, for the error display.
    void failed(const QString& message);

private:
    struct Pending {
        quint64 sequence;
        Edit edit;
    };
    struct State {
        QList<Entry> entries;
        QList<Pending> unwritten;  // applied in memory, not yet seen on disk
        bool loaded = false;
    };

    State& StateOf(List which);
    const State& StateOf(List which) const;
    // What the worker found on disk: the file after every edit up to
    // `writtenThrough`; the edits after it are applied again on top.
    void TakeDiskState(List which, QList<Entry> disk, quint64 writtenThrough);
    void TakeFailure(const QString& message);

    QString folder_;
    State saved_;
    State recent_;
    quint64 nextSequence_ = 1;
    QThread* thread_ = nullptr;
    PaletteWorker* worker_ = nullptr;

    friend class PaletteWorker;
};

}  // namespace huevora
