// The edits of a palette list that both the store's own changes and the
// undo steps are made of. Each is a PaletteStore::Edit: it runs on the list
// in memory at once and later on the list as it then is on disk, where
// another running Huevora (or another program) may have added, removed,
// moved or renamed entries meanwhile. So an edit names each entry by what it
// holds and the row it was seen at, never by its row alone, and changes that
// entry where it now is, leaving the rest alone; an entry that has gone
// meanwhile is left out.
//
// Which of several equal entries is meant, everywhere: the one nearest the
// row it was seen at (that row itself while it still holds it), the earlier
// of two as near. Equal entries hold the same colour and name, so the choice
// only decides where the change shows; the earlier is taken because the
// commonest change from elsewhere, a removal, moves the entries below it up.
#pragma once

#include "PaletteStore.h"

#include <QList>

#include <optional>
#include <string>
#include <vector>

namespace huevora {

// The row of the entry equal to `entry` nearest `row`, the earlier of two as
// near; -1 when the list holds none. `row` may lie outside the list:
// list.size() asks for the last equal entry.
qsizetype Find(const QList<PaletteStore::Entry>& list, const PaletteStore::Entry& entry,
               qsizetype row);

// An entry to remove, as the window saw it: its row, the entry just above
// it then (none in the first row), which its undo puts it back after, and
// the first entry below it that stays (none at the end).
struct Removal {
    qsizetype row = 0;
    PaletteStore::Entry entry;
    std::optional<PaletteStore::Entry> above;
    std::optional<PaletteStore::Entry> below;
};

// The entries at `rows` of `list`, once each, in the order of their rows;
// rows outside the list are left out.
std::vector<Removal> RemovalsAt(const QList<PaletteStore::Entry>& list, const QList<int>& rows);

// `entries` appended, in their order.
PaletteStore::Edit AppendEntries(const QList<PaletteStore::Entry>& entries);
// What AppendEntries(entries) added taken off again: for each, from the
// last, the last equal entry (where an append puts it).
PaletteStore::Edit RemoveAppended(const QList<PaletteStore::Entry>& entries);
// Each removal's entry removed, found from its row.
PaletteStore::Edit RemoveEntries(const std::vector<Removal>& removals);
// The removed entries back, from the first row down, each beside the
// entries it was seen between: at the top when it was first; right after
// the one put back before it when that was the entry above; else after the
// entry above, or where that has gone meanwhile, before the entry below
// (each found as Find finds it); at its old row when both have gone.
PaletteStore::Edit PutBackEntries(const std::vector<Removal>& removals);
// The entry seen at `row` holding `from` comes to hold `to`.
PaletteStore::Edit ReplaceEntry(qsizetype row, const PaletteStore::Entry& from,
                                const PaletteStore::Entry& to);
// The entry seen at `row` holding `entry` moved to row `to` (the row it ends
// up in, kept within the list).
PaletteStore::Edit MoveEntry(qsizetype row, const PaletteStore::Entry& entry, qsizetype to);
// Reorder(list, from, to) as an edit.
PaletteStore::Edit ReorderEntries(const QList<PaletteStore::Entry>& from,
                                  const QList<PaletteStore::Entry>& to);

// The entries of `list` that `from` holds take the order they have in `to`,
// in the rows they hold now; other entries stay where they are. `from` is
// the list as the window saw it: each of its entries is matched, one to
// one, to the equal entry of `list` nearest its own row (the earlier of two
// as near), as Find matches one. With list == from, list becomes to.
// Near linear in the lists (a hash of the entries, a sort of the matched
// rows): a palette of a million colours is reordered in a moment.
void Reorder(QList<PaletteStore::Entry>& list, const QList<PaletteStore::Entry>& from,
             const QList<PaletteStore::Entry>& to);

}  // namespace huevora
