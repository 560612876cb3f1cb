#pragma once
// The entry data of one file as every way of adding files reads it: the title, artist, album and
// genre from the file's ID3v2 tag, else from its ID3v1 tag, and the length from the stream
// analysis. Adding a folder, adding a file and both drop targets call this one function.

#include "shared/PlaylistEntry.h"

#include <cstdint>

class DMC;

namespace EntryReader {

// Reads the file named by record.Path into the record.
// With readTags: an ID3v2 tag gives its texts as they are (the genre without a leading number in
// parentheses); else an ID3v1 tag gives its texts without trailing NULs and surrounding spaces and
// the engine's name of its genre byte; else the four texts become "". Without readTags the texts
// are left alone.
// Always: Seconds becomes the length that a fresh analysis of this file gives (0 when it finds no
// frame), totalSeconds grows by it, and Deleted is false.
void ReadEntryData(PlaylistEntry& record, bool readTags, int32_t& totalSeconds, const DMC& engine);

// An ID3v1 text field as the playlist stores it: trailing NULs removed, then leading and trailing
// spaces.
QString CleanID3v1Text(const QString& field);

} // namespace EntryReader
