#pragma once
// The playlist file: a playlist's records and its base path in the program's own format, read and
// written by plain functions over the records. No window and no program state take part.
//
// Layout (offsets in bytes; no padding anywhere, no trailer):
//
//   offset  size   content
//   0       7      the magic "SAMPEXT", no length byte, no terminator
//   7       4      N, the number of entries, as a 7-bit-coded number
//   11      1 + L  the base path: its length byte L, then its L bytes
//   12 + L  ...    N entries in record order (not in the order of the list's rows), each:
//                    1 + n  the path without the base path (whole when it does not begin with it)
//                    4      Seconds, a 7-bit-coded number
//                    1 + n  Title, then Artist, Album and Genre, each a length byte and its bytes
//
// A 7-bit-coded number is four bytes of seven bits each, the highest first; texts are UTF-8 and a
// length byte counts their bytes (clsDatafile holds the byte-level rules). Deleted is not stored.

#include "shared/PlaylistEntry.h"
#include "shared/RecordArray.h"

#include <QString>

#include <cstdint>
#include <vector>

class QThreadPool;

namespace PlaylistFile {

// The seven letters every playlist file begins with.
inline constexpr char Magic[] = "SAMPEXT";

// Writes records 1..N of `entries` (element 0 is not stored) and `basePath` to the file `name`.
// The file is replaced only when the new one is complete. No text fails the save: a tag text over
// 255 bytes is cut, a record whose stored path does not fit is left out, a base path that does not
// fit gives way to its longest folder prefix that does, and lengths are stored as at most 2^28 - 1
// (PlaylistSaveRules). True when the file was written; false when it could not be, or when the
// memory ran out on the way, and then the earlier file is left as it was.
bool Save(const QString& name, const RecordArray& entries, const QString& basePath);

// Reads the file `name` into `entries` (element 0 empty, then records 1..N) and `basePath`. A file
// cut short still loads: what lies beyond its end reads as 0 and empty texts. On false (no such
// file, not a playlist file, a count the file cannot hold) both are left as they were. The file is
// opened read-only and never created. The file is read, and its records made, in batches on
// `pool`.
bool Load(const QString& name, RecordArray& entries, QString& basePath, QThreadPool& pool);

} // namespace PlaylistFile
