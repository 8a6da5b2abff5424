#include "PaletteSteps.h"

#include <QUndoCommand>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace huevora {

namespace {

// An entry of a list that outlives the map, looked up by what it holds.
struct EntryKey {
    const PaletteStore::Entry* entry;
    friend bool operator==(const EntryKey& a, const EntryKey& b) { return *a.entry == *b.entry; }
};

struct EntryKeyHash {
    std::size_t operator()(const EntryKey& key) const noexcept
    {
        return std::hash<std::string>()(key.entry->name) * 31u + std::hash<TColor>()(key.entry->colour);
    }
};

}  // namespace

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
    PaletteStore& store_;
    Edit redo_;
    Edit undo_;
};

// The entry at `row` when it still holds `entry`, else the nearest equal one
// (-1 when there is none).
qsizetype Find(const QList<Entry>& list, const Entry& entry, qsizetype row)
{
    if (row >= 0 && row < list.size() && list[row] == entry)
        return row;
    qsizetype best = -1;
    for (qsizetype at = 0; at < list.size(); ++at)
        if (list[at] == entry && (best < 0 || std::abs(at - row) < std::abs(best - row)))
            best = at;
    return best;
}

}  // namespace

QUndoCommand* NewAddStep(PaletteStore& store, const QList<Entry>& entries, const QString& text)
{
    return new PaletteStep(
        store, text, [entries](QList<Entry>& list) { list.append(entries); },
        [entries](QList<Entry>& list) {
            // The last equal entry each: those the step appended, when no
            // other program has appended the same colours since.
            for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
                const qsizetype at = list.lastIndexOf(*it);
                if (at >= 0)
                    list.removeAt(at);
            }
        });
}

QUndoCommand* NewRemoveStep(PaletteStore& store, const QList<int>& rows, const QString& named)
{
    const QList<Entry>& now = store.Entries(PaletteStore::List::Saved);
    std::vector<std::pair<qsizetype, Entry>> gone;
    for (const int row : rows)
        if (row >= 0 && row < now.size())
            gone.emplace_back(row, now[row]);
    std::sort(gone.begin(), gone.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    gone.erase(std::unique(gone.begin(), gone.end(),
                           [](const auto& a, const auto& b) { return a.first == b.first; }),
               gone.end());
    if (gone.empty())
        return nullptr;
    const QString text = !named.isEmpty()   ? named
                         : gone.size() == 1 ? QStringLiteral("remove color")
                                            : QStringLiteral("remove %1 colors").arg(gone.size());
    return new PaletteStep(
        store, text,
        [gone](QList<Entry>& list) {
            // From the last row up, so each row still means what it did.
            for (auto it = gone.crbegin(); it != gone.crend(); ++it) {
                const qsizetype at = Find(list, it->second, it->first);
                if (at >= 0)
                    list.removeAt(at);
            }
        },
        [gone](QList<Entry>& list) {
            // From the first row down, so each lands where it was.
            for (const auto& [row, entry] : gone)
                list.insert(std::clamp<qsizetype>(row, 0, list.size()), entry);
        });
}

QUndoCommand* NewRenameStep(PaletteStore& store, int row, const std::string& name)
{
    const QList<Entry>& now = store.Entries(PaletteStore::List::Saved);
    if (row < 0 || row >= now.size() || now[row].name == name)
        return nullptr;
    const Entry before = now[row];
    const Entry after{before.colour, name};
    const auto rename = [row](const Entry& from, const Entry& to) {
        return [row, from, to](QList<Entry>& list) {
            const qsizetype at = Find(list, from, row);
            if (at >= 0)
                list[at] = to;
        };
    };
    return new PaletteStep(store, QStringLiteral("rename color"), rename(before, after),
                           rename(after, before));
}

QUndoCommand* NewReorderStep(PaletteStore& store, const QList<Entry>& before,
                             const QList<Entry>& after, const QString& text)
{
    if (before == after)
        return nullptr;
    return new PaletteStep(
        store, text, [before, after](QList<Entry>& list) { Reorder(list, before, after); },
        [before, after](QList<Entry>& list) { Reorder(list, after, before); });
}

void Reorder(QList<Entry>& list, const QList<Entry>& from, const QList<Entry>& to)
{
    // Linear in the lists (a sort of the rows apart): a palette of a
    // hundred thousand colours is reordered within a frame. Each entry of
    // `from` takes the first row of the list holding an equal entry that no
    // earlier one took.
    std::unordered_map<EntryKey, std::deque<qsizetype>, EntryKeyHash> rowsOf;
    rowsOf.reserve(std::size_t(list.size()));
    for (qsizetype at = 0; at < list.size(); ++at)
        rowsOf[EntryKey{&list.at(at)}].push_back(at);
    std::vector<qsizetype> places;
    std::unordered_map<EntryKey, qsizetype, EntryKeyHash> found;  // how often each was matched
    for (const Entry& entry : from) {
        const auto rows = rowsOf.find(EntryKey{&entry});
        if (rows == rowsOf.end() || rows->second.empty())
            continue;
        places.push_back(rows->second.front());
        rows->second.pop_front();
        ++found[EntryKey{&list.at(places.back())}];
    }
    // The matched entries in the order of `to` (a multiset: each as often
    // as it was found).
    QList<Entry> matched;
    for (const Entry& entry : to) {
        const auto count = found.find(EntryKey{&entry});
        if (count != found.end() && count->second > 0) {
            --count->second;
            matched.append(entry);
        }
    }
    std::sort(places.begin(), places.end());
    for (std::size_t k = 0; k < places.size() && k < std::size_t(matched.size()); ++k)
        list[places[k]] = matched[qsizetype(k)];
}

}  // namespace huevora
