#pragma once

// The player's road to the tag library: every operation creates a new clsID3v2
// of Tagloom by its class identifier, does one thing with it and turns every
// error (the library missing or unregistered included) into False.

#include "shared/TagRecords.h"

#include <QString>


// The program's one ID3v2 buffer is state.TagV2 (shared/AppState.h): filled by
// modID3v2::ReadID3v2, and by the tag editor before modID3v2::WriteID3v2.
// state.TagV2Object is the tag object of the latest operation whose creation
// succeeded; each operation replaces (and so releases) the one before.

namespace modID3v2 {

// True when the file has an ID3v2.3 tag; TagV2 then holds its twelve texts. False
// when it has none (TagV2 emptied) or on any error (TagV2 unchanged).
bool ReadID3v2(const QString &path);

// Writes TagV2 as the file's tag. The file's own tag is read first, so frames
// other than the twelve (pictures, lyrics, ...) are written back unchanged; a
// file whose tag the library cannot read, or that starts with a tag of another
// version than ID3v2.3, is left untouched (False). False on any error.
bool WriteID3v2(const QString &path);

// Removes the file's ID3v2 tag. False on any error.
bool RemoveID3v2(const QString &path);

// True when the file has an ID3v2.3 tag; TagV2 is not touched. False on any error.
bool HasID3v2(const QString &path);

} // namespace modID3v2
