// Edits of the saved palette as steps on the window's undo stack, so that
// Ctrl+Z takes back the last add, removal, rename, import or reordering as
// it takes back a colour.
//
// Each step is two edits of PaletteStore (one to make the change, one to take
// it back), composed of those in PaletteEdits.h: they name entries by what
// they hold and where they were, so where another running Huevora has
// changed the file meanwhile the step changes the same entries where they
// now are, leaving the rest alone.
#pragma once

#include "PaletteEdits.h"
#include "PaletteStore.h"

#include <QList>
#include <QString>

class QUndoCommand;

namespace huevora {

// The step of appending `entries` (one for "Add primary color to palette",
// many for an import): its undo removes the last equal entry of each.
QUndoCommand* NewAddStep(PaletteStore& store, const QList<PaletteStore::Entry>& entries,
                         const QString& text);
// Removing the saved entries at `rows` (as the list shows them now); undo
// puts each back between the entries it was between. Null when no row is
// in the list.
// `text` names the step when given ("remove duplicates"), else "remove
// color" or "remove N colors".
QUndoCommand* NewRemoveStep(PaletteStore& store, const QList<int>& rows, const QString& text = {});
// Renaming the saved entry at `row`; null when nothing would change.
QUndoCommand* NewRenameStep(PaletteStore& store, int row, const std::string& name);
// The saved list from the order `before` to the order `after` (the same
// entries); null when the two are equal.
// `text` names the step ("move color" unless given).
QUndoCommand* NewReorderStep(PaletteStore& store, const QList<PaletteStore::Entry>& before,
                             const QList<PaletteStore::Entry>& after,
                             const QString& text = QStringLiteral("move color"));

}  // namespace huevora
