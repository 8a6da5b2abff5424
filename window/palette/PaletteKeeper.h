// The window's palette: the saved colours and the recent ones, their
// commands ("Add primary color to palette", "Import colors...", "Export
// palette as...", a colour chosen from a list) and the recording of each
// step's colour in the recent list. It reaches the main window only through
// its door; the palette window shows what it keeps.
//
// Nothing is read, and no thread started, until the first step, the first
// add or import or export, or the first showing of the palette window.
#pragma once

#include "PaletteFiles.h"
#include "PaletteStore.h"

#include "huevora/palette_order.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace huevora {

class ExportWriter;
class FormDoor;

// A colour as the saved palette takes it from the window: named by its
// nearest CSS colour name, as "Add primary color to palette" names it.
PaletteStore::Entry NamedEntry(TColor colour);

class PaletteKeeper : public QObject {
    Q_OBJECT
public:
    using List = PaletteStore::List;
    using Entry = PaletteStore::Entry;

    explicit PaletteKeeper(FormDoor& door);
    // Writes what is still unwritten before it goes (PaletteStore).
    ~PaletteKeeper() override;

    // The lists, read on first use.
    PaletteStore& Store();
    // For the exit: writes what is still unwritten (PaletteStore::Flush)
    // and returns why, for each list whose changes could not all be written.
    QStringList FinishWrites();

    // "Add primary color to palette": the primary colour, named by its
    // nearest CSS colour name, appended to the saved list as one step.
    void AddPrimary();
    // Colours from another window (the harmonies, the contrast window's
    // fixes), each named by its
    // nearest CSS colour name, appended to the saved list as one step named
    // `step`.
    void AddColours(const std::vector<TColor>& colours, const QString& step);
    // Reads `path` off the window's thread, then appends its colours to the
    // saved list as one step; a file that cannot be read, or any bad line,
    // imports nothing and is reported.
    void Import(const QString& path);
    // Writes the saved colours to `path` through the one writer of exported
    // files, once the saved list has been read.
    // The write itself runs off the window's thread, one export after
    // another.
    void Export(const QString& path, PaletteFormat format);
    // For a window that closes: the exports still being written end within
    // `limit`, each told as ExportWriter::Finish tells it.
    void FinishExports(std::chrono::milliseconds limit);

    // An entry of a list becomes the primary colour, as one step.
    void Choose(List which, TColor colour);
    // Edits from the palette window. Those of the saved list are steps.
    void Remove(List which, const QList<int>& rows);
    void Rename(int row, const std::string& name);
    void Reorder(const QList<Entry>& before, const QList<Entry>& after);
    void ClearRecent();
    // "Sort palette" and "Remove duplicates": the saved list in a new order,
    // or without the later entries of a colour it already holds, as one
    // step (none when nothing would change), once the list has been read.
    void Sort(PaletteSortKey key);
    void RemoveDuplicates();

signals:
    // An import has been read and its colours added (for the status and for
    // tests); `count` may be 0 for a file that holds none.
    void imported(int count);
    // An export has been written (or has failed and been reported), on the
    // window's thread.
    void exportDone();

private:
    void Record(TColor colour);
    void WritePendingExport();
    void WhenSavedLoaded(std::function<void()> edit);
    void RunPendingEdit();

    FormDoor& door_;
    ExportWriter* writer_ = nullptr;
    std::unique_ptr<PaletteStore> store_;
    struct PendingExport {
        QString path;
        PaletteFormat format;
    };
    std::optional<PendingExport> export_;
    std::function<void()> pendingEdit_;  // a sort or removal waiting for the list
};

}  // namespace huevora
