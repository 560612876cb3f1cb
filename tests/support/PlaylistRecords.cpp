/*
 * Fills the playlist window and the program-wide playlist state in step, and reads back from the
 * list view which rows are bold or on screen.
 */
#include "PlaylistRecords.h"

#include "shared/AppState.h"
#include "playlist/PlaylistModel.h"
#include "playlist/frmPlaylist.h"

#include "platform/ui/ListView.h"

namespace testsupport {

void AppendRecords(frmPlaylist& playlist, const RecordArray& records)
{
    std::vector<PlaylistModel::PlaylistRow> rows;
    for (const PlaylistEntry& record : records) {
        // Rows reach the list only after the loop, so those still waiting in `rows` are counted
        // too: the last argument is false just for the first record added to an empty list.
        state.BasePath = PlaylistModel::NarrowBasePath(state.BasePath, PlaylistModel::FolderOf(record.Path),
                                                 playlist.lvwList->Count() + int(rows.size()) > 0);
        state.PlaylistEntries.push_back(record);
        state.TotalSeconds += record.Seconds;
        rows.push_back(PlaylistModel::RowOf(record, PlaylistUpperBound(), false));
    }
    playlist.AppendRows(rows);
}

QList<int> BoldRows(const ui::ListView& list)
{
    QList<int> bold;
    for (int row = 1; row <= list.Count(); ++row)
        if (list.Row(row).Bold)
            bold << row;
    return bold;
}

bool RowInView(const ui::ListView& list, int row)
{
    // The model counts rows from 0, so row 1 is index 0.
    const QRect rect = list.visualRect(list.model()->index(row - 1, 0));
    return rect.isValid() && list.viewport()->rect().intersects(rect);
}

} // namespace testsupport
