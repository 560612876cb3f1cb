#pragma once

// The ID3v1 tag: the fixed 128-byte block at the end of an audio file, "TAG"
// followed by the 125 bytes of an ID3v1Record. Texts are Windows-1252, one byte
// a character.

#include "shared/TagRecords.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace modID3v1 {

// The record of the file's tag, when its last 128 bytes begin with "TAG".
// Nothing for no tag, a file shorter than 128 bytes or one that cannot be read;
// a caller that needs a record then takes the cleared one, ID3v1Record().
std::optional<ID3v1Record> ReadID3v1(const QString &path);

// Writes `record` over the body of the file's tag, or appends "TAG" and the
// record when the file has none. Never creates a file. False when the file
// cannot be opened or written; a failed append leaves the file as it was.
bool WriteID3v1(const QString &path, const ID3v1Record &record);

// Removes the tag: the bytes before it go to a new file that then takes the
// old name, so a failure leaves the file untouched. Nothing happens to a path
// that modMisc::FileExists does not find or to a file without a tag. False when
// reading, writing or renaming failed.
bool RemoveID3v1(const QString &path);

// True when the file has a tag. Any failure gives False.
bool HasID3v1(const QString &path);

} // namespace modID3v1
