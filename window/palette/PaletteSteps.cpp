/*
 * Each function here builds an undo command from the saved list as it stands at the call, and
 * changes nothing yet. Pushing the command runs its forward edit through PaletteStore::Apply,
 * which alters the list in memory and queues the file write; undo sends the inverse edit the same
 * way.
 */
#include "PaletteSteps.h"

#include "PaletteEdits.h"

#include <QUndoCommand>

#include <utility>

namespace huevora {

namespace {

using Entry = PaletteStore::Entry;
using Edit = PaletteStore::Edit;

class PaletteStep : public QUndoCommand {
public:
    PaletteStep(PaletteStore& store, const QString& text, Edit redo, Edit undo)
        : QUndoCommand(text), store_(store), redo_(std::move(redo)), undo_(std::move(undo))
    {
    }

    // QUndoStack runs the first redo as the step is pushed: that is the edit
    // itself.
    void redo() override { store_.Apply(PaletteStore::List::Saved, redo_); }
    void undo() override { store_.Apply(PaletteStore::List::Saved, undo_); }

private:
    // A reference, so the store must outlive every step still on the undo stack.
    PaletteStore& store_;
    // Apply takes its edit by value, so each redo passes a copy and this one stays for the next.
    Edit redo_;
    Edit undo_;
};

}  // namespace

QUndoCommand* NewAddStep(PaletteStore& store, const QList<Entry>& entries, const QString& text)
{
    return new PaletteStep(store, text, AppendEntries(entries), RemoveAppended(entries));
}

QUndoCommand* NewRemoveStep(PaletteStore& store, const QList<int>& rows, const QString& named)
{
    const std::vector<Removal> gone = RemovalsAt(store.Entries(PaletteStore::List::Saved), rows);
    if (gone.empty())
        return nullptr;
    // Counts the removals found, not `rows`: three give "remove 3 colors".
    const QString text = !named.isEmpty()   ? named
                         : gone.size() == 1 ? QStringLiteral("remove color")
                                            : QStringLiteral("remove %1 colors").arg(gone.size());
    return new PaletteStep(store, text, RemoveEntries(gone), PutBackEntries(gone));
}

QUndoCommand* NewRenameStep(PaletteStore& store, int row, const std::string& name)
{
    const QList<Entry>& now = store.Entries(PaletteStore::List::Saved);
    // The range tests come first, so now[row] is never read outside the list.
    if (row < 0 || row >= now.size() || now[row].name == name)
        return nullptr;
    const Entry before = now[row];
    const Entry after{before.colour, name};
    return new PaletteStep(store, QStringLiteral("rename color"), ReplaceEntry(row, before, after),
                           ReplaceEntry(row, after, before));
}

QUndoCommand* NewReorderStep(PaletteStore& store, const QList<Entry>& before,
                             const QList<Entry>& after, const QString& text)
{
    // An equal order would otherwise cost an undo step and a file write.
    if (before == after)
        return nullptr;
    return new PaletteStep(store, text, ReorderEntries(before, after),
                           ReorderEntries(after, before));
}

}  // namespace huevora
