#include "playlist/PlaylistFile.h"

#include "playlist/clsDatafile.h"

#include <new>

namespace PlaylistFile {

bool Save(const QString& name, const std::vector<PlaylistEntry>& entries, const QString& basePath)
{
    try {
        clsDatafile file;
        file.setFilename(name);
        // The earlier file stays as it is until the new one is complete.
        file.CreateReplacement();
        file.WriteStrFixed(QString::fromLatin1(Magic));
        const int32_t count = entries.empty() ? 0 : int32_t(entries.size()) - 1;
        file.WriteLong(count);
        file.WriteStr(basePath);
        for (int32_t i = 1; i <= count; ++i) {
            const PlaylistEntry& record = entries[size_t(i)];
            const QString stored = record.Path.startsWith(basePath) ? record.Path.mid(basePath.size()) : record.Path;
            file.WriteStr(stored);
            file.WriteLong(record.Seconds);
            file.WriteStr(record.Title);
            file.WriteStr(record.Artist);
            file.WriteStr(record.Album);
            file.WriteStr(record.Genre);
        }
        file.CommitReplacement();
        return true;
    } catch (const DatafileError&) {
        return false; // the replacement is removed with the clsDatafile
    }
}

bool Load(const QString& name, std::vector<PlaylistEntry>& entries, QString& basePath)
{
    try {
        clsDatafile file;
        file.setFilename(name);
        file.OpenForReading();
        int32_t magicLength = int32_t(sizeof(Magic)) - 1;
        if (file.ReadStrFixed(magicLength) != QLatin1String(Magic))
            return false;
        const int32_t count = file.ReadLong();
        const QString storedBase = file.ReadStr();
        // A playlist cut short still holds at least one byte per entry it claims; a larger count
        // is a damaged file, refused rather than allocated for.
        if (count > file.BytesLeft())
            return false;
        // Read aside, so that a failure keeps the list as it was.
        std::vector<PlaylistEntry> records;
        records.reserve(size_t(count) + 1);
        records.emplace_back();
        // Songs of one artist or album repeat its texts: the records share one copy of each.
        clsDatafile::SharedTexts shared;
        for (int32_t i = 1; i <= count; ++i) {
            PlaylistEntry& record = records.emplace_back();
            record.Path = file.ReadStrAfter(storedBase);
            record.Seconds = file.ReadLong();
            record.Title = file.ReadStr();
            record.Artist = file.ReadSharedStr(shared);
            record.Album = file.ReadSharedStr(shared);
            record.Genre = file.ReadSharedStr(shared);
        }
        entries.swap(records);
        basePath = storedBase;
        return true;
    } catch (const DatafileError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace PlaylistFile
