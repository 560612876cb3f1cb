#pragma once

// The player's road to the tag library: every operation creates a new clsID3v2
// of Tagloom by its class identifier, does one thing with it and turns every
// error (the library missing or unregistered included) into False.

#include "shared/TagRecords.h"

#include <QString>
#include <optional>

struct _clsID3v2;

namespace modID3v2 {

// The twelve texts of the file's ID3v2.3 tag. Nothing when it has none or on
// any error.
std::optional<ID3v2Record> ReadID3v2(const QString &path);

// Writes the twelve texts as the file's tag. The file's own tag is read first,
// so frames other than the twelve (pictures, lyrics, ...), and those given the
// value they hold, are written back unchanged; a file whose tag the library
// cannot read, or that starts with a tag of another version than ID3v2.3, is
// left untouched (False). False on any error.
bool WriteID3v2(const QString &path, const ID3v2Record &tag);

// Removes the file's ID3v2 tag. False on any error.
bool RemoveID3v2(const QString &path);

// True when the file has an ID3v2.3 tag. False on any error.
bool HasID3v2(const QString &path);

// The tag object of the latest operation whose creation succeeded (null before
// the first): each operation replaces, and so releases, the one before, and a
// failed creation leaves it. ReleaseTagObject lets it go (before the library
// is unloaded).
_clsID3v2 *TagObject();
void ReleaseTagObject();

} // namespace modID3v2
