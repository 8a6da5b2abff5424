#include "PaletteEdits.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>

namespace huevora {

using Entry = PaletteStore::Entry;
using Edit = PaletteStore::Edit;

qsizetype Find(const QList<Entry>& list, const Entry& entry, qsizetype row)
{
    const qsizetype size = list.size();
    if (row >= 0 && row < size && list[row] == entry)
        return row;
    // Outwards from the row, the row above first at each distance.
    const qsizetype reach = std::max(row + 1, size - row);
    for (qsizetype distance = 1; distance <= reach; ++distance) {
        const qsizetype above = row - distance;
        const qsizetype below = row + distance;
        if (above >= 0 && above < size && list[above] == entry)
            return above;
        if (below >= 0 && below < size && list[below] == entry)
            return below;
    }
    return -1;
}

std::vector<Removal> RemovalsAt(const QList<Entry>& list, const QList<int>& rows)
{
    std::vector<qsizetype> kept;
    for (const int row : rows)
        if (row >= 0 && row < list.size())
            kept.push_back(row);
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    std::vector<Removal> removals(kept.size());
    std::optional<Entry> below;  // the first entry that stays below the one at hand
    for (std::size_t k = kept.size(); k-- > 0;) {
        const qsizetype row = kept[k];
        if (k + 1 == kept.size() || kept[k + 1] != row + 1)
            below = row + 1 < list.size() ? std::optional<Entry>(list[row + 1]) : std::nullopt;
        removals[k] = {row, list[row], row > 0 ? std::optional<Entry>(list[row - 1]) : std::nullopt,
                       below};
    }
    return removals;
}

Edit AppendEntries(const QList<Entry>& entries)
{
    return [entries](QList<Entry>& list) { list.append(entries); };
}

Edit RemoveAppended(const QList<Entry>& entries)
{
    return [entries](QList<Entry>& list) {
        for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
            const qsizetype at = Find(list, *it, list.size());
            if (at >= 0)
                list.removeAt(at);
        }
    };
}

Edit RemoveEntries(const std::vector<Removal>& removals)
{
    return [removals](QList<Entry>& list) {
        // From the last row up, so each row still means what it did.
        for (auto it = removals.crbegin(); it != removals.crend(); ++it) {
            const qsizetype at = Find(list, it->entry, it->row);
            if (at >= 0)
                list.removeAt(at);
        }
    };
}

Edit PutBackEntries(const std::vector<Removal>& removals)
{
    return [removals](QList<Entry>& list) {
        qsizetype previousRow = -2;  // the row the last one put back was seen at
        qsizetype previousAt = -1;   // and where it went
        for (const Removal& removal : removals) {
            qsizetype at = std::clamp<qsizetype>(removal.row, 0, list.size());
            if (!removal.above) {
                at = 0;
            } else if (removal.row - 1 == previousRow) {
                at = previousAt + 1;
            } else if (const qsizetype above = Find(list, *removal.above, removal.row - 1);
                       above >= 0) {
                at = above + 1;
            } else if (const qsizetype below =
                           removal.below ? Find(list, *removal.below, removal.row) : -1;
                       below >= 0) {
                at = below;
            }
            list.insert(at, removal.entry);
            previousRow = removal.row;
            previousAt = at;
        }
    };
}

Edit ReplaceEntry(qsizetype row, const Entry& from, const Entry& to)
{
    return [row, from, to](QList<Entry>& list) {
        const qsizetype at = Find(list, from, row);
        if (at >= 0)
            list[at] = to;
    };
}

Edit MoveEntry(qsizetype row, const Entry& entry, qsizetype to)
{
    return [row, entry, to](QList<Entry>& list) {
        const qsizetype at = Find(list, entry, row);
        if (at >= 0)
            list.move(at, std::clamp<qsizetype>(to, 0, list.size() - 1));
    };
}

Edit ReorderEntries(const QList<Entry>& from, const QList<Entry>& to)
{
    return [from, to](QList<Entry>& list) { Reorder(list, from, to); };
}

namespace {

// An entry of a list that outlives the map, looked up by what it holds.
struct EntryKey {
    const Entry* entry;
    friend bool operator==(const EntryKey& a, const EntryKey& b) { return *a.entry == *b.entry; }
};

struct EntryKeyHash {
    std::size_t operator()(const EntryKey& key) const noexcept
    {
        return std::hash<std::string>()(key.entry->name) * 31u +
               std::hash<TColor>()(key.entry->colour);
    }
};

// The positions of one run of equal entries' rows still free to match:
// each taken position points past itself (`up` towards the run's end,
// `down` towards its start), so the nearest free one either way is found
// in near constant time however many were taken, as in a union-find.
class FreePositions {
public:
    explicit FreePositions(qsizetype count) : up_(std::size_t(count)), down_(std::size_t(count))
    {
        for (qsizetype k = 0; k < count; ++k)
            up_[std::size_t(k)] = down_[std::size_t(k)] = k;
    }

    // The first free position from `k` on, or `end` when none is.
    qsizetype UpFrom(qsizetype k, qsizetype end) { return Walk(up_, k, end); }
    // The last free position up to `k`, or -1.
    qsizetype DownFrom(qsizetype k) { return Walk(down_, k, -1); }

    void Take(qsizetype k)
    {
        up_[std::size_t(k)] = k + 1;
        down_[std::size_t(k)] = k - 1;
    }

private:
    static qsizetype Walk(std::vector<qsizetype>& next, qsizetype k, qsizetype stop)
    {
        qsizetype free = k;
        while (free != stop && next[std::size_t(free)] != free)
            free = next[std::size_t(free)];
        while (k != stop && next[std::size_t(k)] != k)
            k = std::exchange(next[std::size_t(k)], free);
        return free;
    }

    std::vector<qsizetype> up_;
    std::vector<qsizetype> down_;
};

}  // namespace

void Reorder(QList<Entry>& list, const QList<Entry>& from, const QList<Entry>& to)
{
    // Each distinct entry of the list, a run of the rows holding it (the
    // runs one after another in `rows`, each in ascending order).
    std::unordered_map<EntryKey, std::size_t, EntryKeyHash> runOf;
    runOf.reserve(std::size_t(list.size()));
    std::vector<qsizetype> runSize;
    std::vector<std::size_t> runOfRow(std::size_t(list.size()));
    for (qsizetype at = 0; at < list.size(); ++at) {
        const auto [it, added] = runOf.try_emplace(EntryKey{&list.at(at)}, runSize.size());
        if (added)
            runSize.push_back(0);
        ++runSize[it->second];
        runOfRow[std::size_t(at)] = it->second;
    }
    std::vector<qsizetype> runStart(runSize.size() + 1, 0);
    for (std::size_t run = 0; run < runSize.size(); ++run)
        runStart[run + 1] = runStart[run] + runSize[run];
    std::vector<qsizetype> rows(std::size_t(list.size()));
    {
        std::vector<qsizetype> filled(runStart.begin(), runStart.end() - 1);
        for (qsizetype at = 0; at < list.size(); ++at)
            rows[std::size_t(filled[runOfRow[std::size_t(at)]]++)] = at;
    }

    FreePositions free(list.size());
    std::vector<qsizetype> places;
    std::vector<qsizetype> found(runSize.size(), 0);  // how often each run was matched
    for (qsizetype seen = 0; seen < from.size(); ++seen) {
        const auto run = runOf.find(EntryKey{&from.at(seen)});
        if (run == runOf.end())
            continue;
        const qsizetype start = runStart[run->second];
        const qsizetype end = runStart[run->second + 1];
        const qsizetype split =
            std::lower_bound(rows.begin() + start, rows.begin() + end, seen) - rows.begin();
        const qsizetype below = free.UpFrom(split, end);
        const qsizetype aboveFree = split > start ? free.DownFrom(split - 1) : -1;
        const qsizetype above = aboveFree >= start ? aboveFree : -1;
        qsizetype taken = -1;
        if (above >= 0 &&
            (below == end || seen - rows[std::size_t(above)] <= rows[std::size_t(below)] - seen))
            taken = above;
        else if (below != end)
            taken = below;
        if (taken < 0)
            continue;
        free.Take(taken);
        places.push_back(rows[std::size_t(taken)]);
        ++found[run->second];
    }
    // The matched entries in the order of `to` (a multiset: each as often
    // as it was found).
    QList<Entry> matched;
    matched.reserve(qsizetype(places.size()));
    for (const Entry& entry : to) {
        const auto run = runOf.find(EntryKey{&entry});
        if (run != runOf.end() && found[run->second] > 0) {
            --found[run->second];
            matched.append(entry);
        }
    }
    std::sort(places.begin(), places.end());
    for (std::size_t k = 0; k < places.size() && k < std::size_t(matched.size()); ++k)
        list[places[k]] = matched[qsizetype(k)];
}

}  // namespace huevora
