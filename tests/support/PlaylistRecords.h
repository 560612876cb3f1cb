#pragma once
// Playlist records for the player's tests: one built from its fields, a list filled the way the
// adders fill it, and the rows marked bold.

#include "shared/PlaylistEntry.h"
#include "shared/RecordArray.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

class frmPlaylist;
namespace ui {
class ListView;
}

namespace testsupport {

// A record of the playlist model with the given fields; the rest as a new record has them.
inline PlaylistEntry Record(const QString& path, int32_t seconds, const QString& title = {},
                            const QString& artist = {}, const QString& album = {}, const QString& genre = {})
{
    PlaylistEntry r;
    r.Path = path;
    r.Seconds = seconds;
    r.Title = title;
    r.Artist = artist;
    r.Album = album;
    r.Genre = genre;
    return r;
}

// Appends records and their rows as an adder does: the running total, BasePath narrowed by each
// file's folder, one row each.
void AppendRecords(frmPlaylist& playlist, const RecordArray& records);

// The rows of the list marked bold, in order.
QList<int> BoldRows(const ui::ListView& list);

// Row `row` (1-based) shows, at least in part, in the list's visible area.
bool RowInView(const ui::ListView& list, int row);

} // namespace testsupport
