#pragma once
// Files dropped on the two windows. On the main window they replace the playlist and playback
// moves on; on the playlist window they are appended, and playback starts when the list had no
// rows. Only dropped paths that end in ".mp3" (any letter case) and name an existing regular file
// are taken; folders are not searched. The drop handlers of the two windows call these (those of
// frmPlaylist are defined in Drops.cpp, those of frmMain in core/frmMain_Drops.cpp).

#include <QString>
#include <QStringList>

#include <optional>

class QMimeData;
class frmPlaylist;

namespace Drops {

// The dropped paths in the order the source gives them; nothing when the data carries no list of
// local files.
std::optional<QStringList> FileList(const QMimeData* data);

// Whether a dropped path is taken: its last four characters, lower-cased, are ".mp3", and it names
// an existing regular file (through symbolic links).
bool IsTaken(const QString& path);

// The playlist of the window becomes the taken files of the drop (emptied first, even when none is
// taken), and playback moves on from the unchanged CurrentIndex. A drop without a file list, or
// one while the tag editor holds the playlist window disabled, changes nothing.
void ReplacePlaylist(frmPlaylist& pl, const QMimeData* data);

// The taken files of the drop are appended; playback moves on from the unchanged CurrentIndex
// when the list had no rows. A drop without a file list changes nothing.
void AppendToPlaylist(frmPlaylist& pl, const QMimeData* data);

} // namespace Drops
