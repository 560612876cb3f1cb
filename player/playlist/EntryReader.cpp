#include "playlist/EntryReader.h"

#include "media/Mp3Info.h"
#include "media/modID3v1.h"
#include "media/modID3v2.h"
#include "shared/AppState.h"
#include "shared/modMisc.h"

#include "platform/audio/DMC.h"

#include <algorithm>
#include <limits>

namespace EntryReader {

QString CleanID3v1Text(const QString& field)
{
    QString text = field;
    modMisc::StripTrailingNulls(text);
    // Spaces only: other white space is part of the text.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

void ReadEntryData(PlaylistEntry& record, bool readTags, int32_t& totalSeconds, const DMC& engine)
{
    if (readTags) {
        // A failing ID3v2 read counts as no ID3v2 tag; the ID3v1 tag is tried then.
        if (const std::optional<ID3v2Record> v2 = modID3v2::ReadID3v2(record.Path)) {
            record.Title = v2->Title;
            record.Artist = v2->Artist;
            record.Album = v2->Album;
            record.Genre = modMisc::StripGenreNumber(v2->Genre);
        } else if (const std::optional<ID3v1Record> v1 = modID3v1::ReadID3v1(record.Path)) {
            record.Title = CleanID3v1Text(v1->Title);
            record.Artist = CleanID3v1Text(v1->Artist);
            record.Album = CleanID3v1Text(v1->Album);
            record.Genre = engine.GenreName(v1->Genre);
        } else {
            record.Title.clear();
            record.Artist.clear();
            record.Album.clear();
            record.Genre.clear();
        }
    }

    // A new analysis for every file, so that nothing of the file before carries over.
    Mp3Info info;
    info.setFilename(record.Path);
    record.Seconds = info.Seconds();
    const int64_t total = int64_t(totalSeconds) + record.Seconds;
    totalSeconds = int32_t(std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max()));
    record.Deleted = 0;
}

} // namespace EntryReader
