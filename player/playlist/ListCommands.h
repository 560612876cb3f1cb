#pragma once
// The list commands of the row menu as operations on the playlist model: delete, crop and delete
// all, the selection, the five column sorts and reverse, and the row that "Play Item" plays. They
// work on the records, the list's rows, TotalSeconds and BasePath, and hand back what the playlist
// window shows afterwards (the totals and the scroll bar beside the list); they know no window.
// None of them changes CurrentIndex, playback or the bold mark.

#include "playlist/PlaylistModel.h"
#include "shared/PlaylistEntry.h"
#include "shared/RecordArray.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace ui {
class ListView;
}

namespace ListCommands {

// The playlist model a command works on.
struct Playlist {
    RecordArray& Entries; // element 0 unused, records 1..N
    ui::ListView& Rows;                  // one row per record, in play order; a row's tag names its record
    PlaylistModel::RowTags* RowTags;     // the rows' tags as the record compaction rewrites them
    int32_t& TotalSeconds;
    QString& BasePath;
};

// What the playlist window shows after a command that removed rows: the totals, and the scroll
// bar's value, then its maximum, then (delete all only) its minimum.
struct Shown {
    PlaylistModel::TotalsDisplay Totals;
    int32_t ScrollValue = 1;
    int32_t ScrollMax = 2;
    std::optional<int32_t> ScrollMin;
};

// Removes the selected rows with their records. The scroll value is then the list's current item
// (the first row when it reports none) while two rows or more remain.
Shown DeleteSelected(const Playlist& list);
// Removes the rows that are not selected, with their records.
Shown Crop(const Playlist& list);
// Empties the playlist: no records, no rows, TotalSeconds 0 and BasePath "".
Shown DeleteAll(const Playlist& list);

// Selects every row, none, or the rows that were not selected.
void SelectAll(ui::ListView& rows);
void SelectNone(ui::ListView& rows);
void SelectInvert(ui::ListView& rows);

// Sort columns of the list: 0 the row text, 1 to 4 the sub-items.
enum SortColumn { ColumnArtistTitle = 0, ColumnAlbum = 1, ColumnGenre = 2, ColumnTime = 3, ColumnFilename = 4 };
// Reorders the rows once by the texts of the column, ascending; rows added later are appended
// unsorted. The records are not touched.
void SortBy(ui::ListView& rows, SortColumn column);
// Sorts again by the last sort column in the other order; the present row order is not inverted.
void Reverse(ui::ListView& rows);

// The first selected row from the top, 0 when no row is selected.
int32_t FirstSelectedRow(const ui::ListView& rows);

} // namespace ListCommands
