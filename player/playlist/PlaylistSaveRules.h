#pragma once
// What a save puts into the playlist file for texts and numbers the file cannot hold: a save
// never fails for one long text. A tag text over 255 UTF-8 bytes is cut (clsDatafile::WriteStrCut);
// a record whose stored path does not fit is left out and every other record is saved; a length
// of 2^28 seconds or more (damaged input only) is stored as the largest the file holds.

#include <QString>

#include <cstdint>
#include <optional>

namespace PlaylistSaveRules {

// The largest number of seconds the file's 7-bit coding holds (2^28 - 1).
constexpr int32_t MaxSeconds = 268435455;

// Paths are measured in the bytes the file holds for them (clsDatafile::WritePathStr).
// The base path the file holds: `basePath`, or when its bytes are more than 255, its
// longest part that ends in "/" and fits (every path that begins with the one begins with the
// other).
QString StoredBasePath(const QString& basePath);

// The path stored for a record: `path` without a leading `storedBase`, or whole when it does not
// begin with it; nothing when that does not fit in 255 bytes (the record is left out).
std::optional<QString> StoredPath(const QString& path, const QString& storedBase);

// Seconds as stored: 0 to MaxSeconds.
int32_t StoredSeconds(int32_t seconds);

} // namespace PlaylistSaveRules
