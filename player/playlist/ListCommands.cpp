#include "playlist/ListCommands.h"

#include "platform/ui/ListView.h"

#include <limits>

namespace {

int32_t SubtractClamped(int32_t total, int32_t seconds)
{
    const int64_t rest = int64_t(total) - seconds;
    if (rest < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    if (rest > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return int32_t(rest);
}

// Removes every row whose selected flag equals `removeSelected`, with its record: each record is
// marked Deleted and its length taken off TotalSeconds, the rows go in one step, and the records
// are compacted. The totals to show follow; an empty list also clears BasePath. `remaining` is
// the number of rows that remain.
PlaylistModel::TotalsDisplay RemoveRows(const ListCommands::Playlist& pl, bool removeSelected, int32_t& remaining)
{
    ui::ListView& list = pl.Rows;
    const int32_t upperBound = int32_t(pl.Entries.size()) - 1;
    // The compaction moves every record after the first one removed.
    pl.Entries.MakeAll();
    int32_t k = 0;
    for (int32_t row = list.Count(); row >= 1; --row) {
        if (list.RowSelected(row) != removeSelected)
            continue;
        const int32_t index = list.RowTag(row).toInt();
        if (index >= 1 && index <= upperBound) {
            PlaylistEntry& record = pl.Entries[size_t(index)];
            record.Deleted = -1;
            pl.TotalSeconds = SubtractClamped(pl.TotalSeconds, record.Seconds);
            ++k;
        }
    }
    list.RemoveMarked(removeSelected);
    PlaylistModel::CompactRecords(pl.Entries, k, pl.RowTags);

    remaining = list.Count();
    if (remaining == 0) {
        pl.BasePath.clear();
        return PlaylistModel::EmptyTotals();
    }
    return PlaylistModel::FilledTotals(PlaylistModel::RunningTotalTimeText(pl.TotalSeconds), remaining);
}

// Sorting is switched on and at once off again: the rows are reordered once, and rows added later
// are appended unsorted.
void SortOnce(ui::ListView& list)
{
    list.SetSorted(true);
    list.SetSorted(false);
}

} // namespace

namespace ListCommands {

// ---- Delete, crop, delete all ---------------------------------------------------------------

Shown DeleteSelected(const Playlist& list)
{
    Shown shown;
    int32_t remaining = 0;
    shown.Totals = RemoveRows(list, true, remaining);
    if (remaining >= 2) {
        // The list's current item after the removal; the first row when it reports none.
        const int32_t current = list.Rows.SelectedItem();
        shown.ScrollValue = current > 0 ? current : 1;
        shown.ScrollMax = remaining;
    }
    return shown;
}

Shown Crop(const Playlist& list)
{
    Shown shown;
    int32_t remaining = 0;
    shown.Totals = RemoveRows(list, false, remaining);
    shown.ScrollMax = remaining < 2 ? 2 : remaining;
    return shown;
}

Shown DeleteAll(const Playlist& list)
{
    list.Entries.resize(1);
    list.Entries[0] = PlaylistEntry();
    list.TotalSeconds = 0;
    list.Rows.Clear();
    list.BasePath.clear();
    Shown shown;
    shown.Totals = PlaylistModel::EmptyTotals();
    shown.ScrollMin = 1;
    return shown;
}

// ---- Selection ------------------------------------------------------------------------------

void SelectAll(ui::ListView& rows)
{
    for (int32_t row = 1; row <= rows.Count(); ++row)
        rows.SetRowSelected(row, true);
}

void SelectNone(ui::ListView& rows)
{
    for (int32_t row = 1; row <= rows.Count(); ++row)
        rows.SetRowSelected(row, false);
}

void SelectInvert(ui::ListView& rows)
{
    for (int32_t row = 1; row <= rows.Count(); ++row)
        rows.SetRowSelected(row, !rows.RowSelected(row));
}

// ---- Sorting --------------------------------------------------------------------------------

void SortBy(ui::ListView& rows, SortColumn column)
{
    rows.SetSortKey(column);
    rows.SetSortOrder(ui::ListView::lvwAscending);
    SortOnce(rows);
}

void Reverse(ui::ListView& rows)
{
    rows.SetSortOrder(rows.SortOrder() == ui::ListView::lvwAscending ? ui::ListView::lvwDescending
                                                                     : ui::ListView::lvwAscending);
    SortOnce(rows);
}

// ---- Play item ------------------------------------------------------------------------------

int32_t FirstSelectedRow(const ui::ListView& rows)
{
    for (int32_t row = 1; row <= rows.Count(); ++row)
        if (rows.RowSelected(row))
            return row;
    return 0;
}

} // namespace ListCommands
