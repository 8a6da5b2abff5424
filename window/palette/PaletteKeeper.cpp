/*
 * Carries the window's palette commands to the saved and recent lists. Changes to the saved list
 * become undo steps pushed through the door, while the recent list is changed in the store
 * directly, with no step. The store is made on first use, and its signals release what waits for
 * the saved list to load: at most one export and one edit. An import is read on its own thread and
 * comes back as a single step; an export is turned into bytes here and handed to the writer.
 * Failures go to the door's error display, except that Import throws at once for a path that is no
 * regular file.
 */
#include "PaletteKeeper.h"

#include "FormDoor.h"

#include <QWidget>
#include "ExportWriter.h"
#include "PaletteSteps.h"

#include "huevora/names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <stdexcept>

namespace huevora {

namespace {

// A palette of a million colours is about 20 MB; anything far larger is no
// palette, and reading it would only take the memory.
constexpr qint64 kImportLimit = qint64(kMaxPaletteBytes);

std::runtime_error ImportError(const QString& path, const QString& reason)
{
    return std::runtime_error(QStringLiteral("Cannot import colors from %1: %2")
                                  .arg(QDir::toNativeSeparators(path), reason)
                                  .toStdString());
}

QString LongNamesNotice(std::size_t count, const QString& path)
{
    return QStringLiteral(
               "%1 of the names in %2 were longer than %3 characters and are cut to them")
        .arg(count)
        .arg(QDir::toNativeSeparators(path))
        .arg(kLongestName);
}

// What a read on the reading thread found.
struct ImportResult {
    QList<TPaletteEntry> entries;
    bool alphaDropped = false;
    QString problem;  // empty when the file was read well
    std::size_t cutNames = 0;
    QString skipped;  // the notice of a style sheet's properties of no colour
};

// Runs on the reading thread, where an exception leaving the thread's function would end the
// program, so failures come back as text in `problem`.
ImportResult ReadImport(const QString& path)
{
    ImportResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.problem = file.errorString();
        return result;
    }
    if (file.size() > kImportLimit) {
        result.problem = QStringLiteral("the file is larger than any palette");
        return result;
    }
    // The size was checked a moment ago and the file may have grown since; this bound keeps the
    // memory to one byte past the limit at most.
    const QByteArray bytes = file.read(kImportLimit + 1);
    if (file.error() != QFileDevice::NoError) {
        result.problem = file.errorString();
        return result;
    }
    try {
        ImportedPalette imported = ImportedEntries(bytes);
        result.entries = std::move(imported.entries);
        result.alphaDropped = imported.alphaDropped;
        result.cutNames = imported.cutNames;
        if (imported.skipped > 0)
            result.skipped = QString::fromStdString(
                SkippedPropertiesText(imported.skipped, imported.firstSkippedLine));
    } catch (const std::exception& error) {
        result.problem = QString::fromUtf8(error.what());
    }
    return result;
}

}  // namespace

// The name follows from the colour alone, so the image preview shows the same names that
// AddColours later gives the entries.
PaletteStore::Entry NamedEntry(TColor colour)
{
    return {colour, std::string(NearestColourName(colour))};
}

PaletteKeeper::PaletteKeeper(FormDoor& door)
    : QObject(&door.Window()), door_(door), writer_(new ExportWriter(this))
{
    // Each step that ends puts its colour at the door into the recent list, through Record.
    connect(&door, &FormDoor::stepEnded, this, &PaletteKeeper::Record);
}

PaletteKeeper::~PaletteKeeper() = default;

QStringList PaletteKeeper::FinishWrites()
{
    // Without a store nothing has been changed, so none is made just to be flushed.
    return store_ ? store_->Flush() : QStringList();
}

PaletteStore& PaletteKeeper::Store()
{
    if (!store_) {
        // Set before the signals are connected and Open is called, so a handler that calls Store()
        // while the list opens gets this store rather than making a second one.
        store_ = std::make_unique<PaletteStore>(nullptr);
        connect(store_.get(), &PaletteStore::failed, this, [this](const QString& message) {
            door_.ShowError(std::runtime_error(message.toStdString()));
            // An export waiting for a list that cannot be read writes what
            // the window holds; a sort sorts it.
            WritePendingExport();
            RunPendingEdit();
        });
        connect(store_.get(), &PaletteStore::changed, this, [this](List which) {
            // Later changes of the saved list come through here too; by then both slots are
            // usually empty and the two calls return at once.
            if (which == List::Saved && store_->IsLoaded(List::Saved)) {
                WritePendingExport();
                RunPendingEdit();
            }
        });
        store_->Open();
    }
    return *store_;
}

void PaletteKeeper::Record(TColor colour)
{
    Store().AddRecent(NamedEntry(colour));
}

void PaletteKeeper::AddPrimary()
{
    AddColours({door_.RowColors()[0]}, QStringLiteral("add to palette"));
}

void PaletteKeeper::AddColours(const std::vector<TColor>& colours, const QString& step)
{
    if (colours.empty())
        return;
    QList<Entry> entries;
    for (const TColor colour : colours)
        entries.append(NamedEntry(colour));
    // All the colours go into one step, so a single undo takes back a whole batch: 12 colours from
    // an image are one step, not 12.
    door_.PushStep(NewAddStep(Store(), entries, step));
}

// Returns once the reader has started. The outcome comes later through `imported`, with the number
// of colours read, or 0 after a failure; a path refused here throws instead and emits nothing.
void PaletteKeeper::Import(const QString& path)
{
    // Only a file of its own: a pipe or a device would hold the reader, and
    // with it the import, as long as it pleased.
    const QFileInfo info(path);
    if (!info.isFile())
        throw ImportError(path, info.exists() ? QStringLiteral("it is not a regular file")
                                              : QStringLiteral("no such file"));
    PaletteStore& store = Store();
    // Shared by the thread and the handler below. The thread has finished writing it before
    // `finished` is emitted, so it needs no lock.
    auto result = std::make_shared<ImportResult>();
    QThread* reader = QThread::create([result, path] { *result = ReadImport(path); });
    reader->setObjectName(QStringLiteral("Huevora import"));
    connect(reader, &QThread::finished, reader, &QObject::deleteLater);
    // With `this` as context the handler runs on the keeper's thread, where steps may be pushed,
    // and is dropped if the keeper goes first, so the captured `store` is not used after it.
    connect(reader, &QThread::finished, this, [this, &store, result, path] {
        try {
            // Thrown to join the one failure path below, which shows the error and reports 0
            // colours.
            if (!result->problem.isEmpty())
                throw ImportError(path, result->problem);
            // A file with no colours leaves no empty step in the undo history, yet `imported` is
            // still emitted.
            if (!result->entries.isEmpty()) {
                door_.PushStep(NewAddStep(store, result->entries, QStringLiteral("import colors")));
            }
            // Once for the whole file, however many colours lost it.
            if (result->alphaDropped)
                door_.ShowError(std::runtime_error(
                    QStringLiteral("Imported the colors of %1 without their transparency: "
                                   "palette colors are opaque")
                        .arg(QDir::toNativeSeparators(path))
                        .toStdString()));
            if (!result->skipped.isEmpty())
                door_.ShowError(std::runtime_error(
                    (QDir::toNativeSeparators(path) + QStringLiteral(": ") + result->skipped)
                        .toStdString()));
            emit imported(int(result->entries.size()));
            if (result->cutNames > 0)
                door_.ShowError(
                    std::runtime_error(LongNamesNotice(result->cutNames, path).toStdString()));
        } catch (const std::exception& error) {
            door_.ShowError(error);
            emit imported(0);
        }
    });
    reader->start();
}

void PaletteKeeper::Export(const QString& path, PaletteFormat format)
{
    // Stored before Store() is called, since opening the list may already signal and write it; the
    // call below then finds nothing left. A newer export takes the place of one still waiting.
    export_ = PendingExport{path, format};
    if (Store().IsLoaded(List::Saved))
        WritePendingExport();
}

void PaletteKeeper::WritePendingExport()
{
    if (!export_)
        return;
    const PendingExport pending = *export_;
    // Emptied before the work, so a store signal arriving meanwhile cannot write the same export
    // twice.
    export_.reset();
    QByteArray bytes;
    try {
        // The list as it is now; only the write waits for the disk.
        bytes = PaletteBytes(pending.format, Store().Entries(List::Saved));
    } catch (const std::exception& error) {
        door_.ShowError(error);
        // Emitted on failure as well, so whoever waits for the export hears of its end either way.
        emit exportDone();
        return;
    }
    writer_->Write(pending.path, bytes, [this](const QString& error) {
        if (!error.isEmpty())
            door_.ShowError(std::runtime_error(error.toStdString()));
        emit exportDone();
    });
}

void PaletteKeeper::FinishExports(std::chrono::milliseconds limit)
{
    writer_->Finish(limit);
}

void PaletteKeeper::Choose(List which, TColor colour)
{
    if (!door_.TakesCommands())
        return;
    door_.SetPrimary(ColorToRgb(colour), which == List::Saved ? QStringLiteral("palette color")
                                                              : QStringLiteral("recent color"));
}

void PaletteKeeper::Remove(List which, const QList<int>& rows)
{
    if (!door_.TakesCommands())
        return;
    if (which == List::Recent) {
        Store().RemoveRows(List::Recent, rows);
        return;
    }
    // A null step means there is nothing to remove, and the undo history stays as it is.
    if (QUndoCommand* step = NewRemoveStep(Store(), rows))
        door_.PushStep(step);
}

void PaletteKeeper::Rename(int row, const std::string& name)
{
    if (!door_.TakesCommands())
        return;
    std::string kept = name;
    // Cut before the step is made, so that undo and redo work with the name actually kept. The
    // notice further down depends on the cut alone, and appears even when no step was needed.
    const bool cut = CutToLongestName(kept);
    if (QUndoCommand* step = NewRenameStep(Store(), row, kept))
        door_.PushStep(step);
    if (cut) {
        door_.ShowError(
            std::runtime_error(QStringLiteral("A name is kept to its first %1 characters")
                                   .arg(kLongestName)
                                   .toStdString()));
    }
}

void PaletteKeeper::Reorder(const QList<Entry>& before, const QList<Entry>& after)
{
    if (QUndoCommand* step = NewReorderStep(Store(), before, after))
        door_.PushStep(step);
}

void PaletteKeeper::ClearRecent()
{
    if (!door_.TakesCommands())
        return;
    Store().Clear(List::Recent);
}

void PaletteKeeper::Sort(PaletteSortKey key)
{
    // The order is worked out inside the edit, from the list as it is when the edit runs, not as
    // it was when the command was given.
    WhenSavedLoaded([this, key] {
        const QList<Entry>& before = Store().Entries(List::Saved);
        const std::vector<Entry> entries(before.begin(), before.end());
        QList<Entry> after;
        after.reserve(before.size());
        // SortedOrder gives positions in the old list: for red, green, blue and the order 2, 0, 1,
        // `after` becomes blue, red, green.
        for (const std::size_t k : SortedOrder(entries, key))
            after.append(before[qsizetype(k)]);
        if (QUndoCommand* step =
                NewReorderStep(Store(), before, after, QStringLiteral("sort palette")))
            door_.PushStep(step);
    });
}

void PaletteKeeper::RemoveDuplicates()
{
    WhenSavedLoaded([this] {
        const QList<Entry>& now = Store().Entries(List::Saved);
        QList<int> rows;
        // The positions are rows of `now`, and the step is built from them before anything else
        // can change the list.
        for (const std::size_t k : DuplicatePositions(std::vector<Entry>(now.begin(), now.end())))
            rows.append(int(k));
        if (QUndoCommand* step = NewRemoveStep(Store(), rows, QStringLiteral("remove duplicates")))
            door_.PushStep(step);
    });
}

void PaletteKeeper::WhenSavedLoaded(std::function<void()> edit)
{
    // One slot, filled before Store() for the same reason as an export's: a sort asked for while
    // another edit waits replaces it.
    pendingEdit_ = std::move(edit);
    if (Store().IsLoaded(List::Saved))
        RunPendingEdit();
}

void PaletteKeeper::RunPendingEdit()
{
    if (!pendingEdit_)
        return;
    const std::function<void()> edit = std::move(pendingEdit_);
    // A moved-from std::function may still hold something, so it is cleared by hand. The slot must
    // be empty before the edit runs, because its step can change the list and bring the store's
    // signal back here.
    pendingEdit_ = nullptr;
    try {
        edit();
    } catch (const std::exception& error) {
        // The edit may have been started by a store signal, with no caller to catch what it
        // throws, so the error is shown here.
        door_.ShowError(error);
    }
}

}  // namespace huevora
