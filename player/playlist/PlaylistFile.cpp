#include "playlist/PlaylistFile.h"

#include "playlist/PlaylistSaveRules.h"
#include "playlist/clsDatafile.h"

#include <new>
#include <optional>
#include <utility>

namespace PlaylistFile {

bool Save(const QString& name, const std::vector<PlaylistEntry>& entries, const QString& basePath)
{
    try {
        // A text the file cannot hold does not fail the save: see PlaylistSaveRules.
        const QString base = PlaylistSaveRules::StoredBasePath(basePath);
        std::vector<std::pair<const PlaylistEntry*, QString>> saved;
        saved.reserve(entries.size());
        for (size_t i = 1; i < entries.size(); ++i) {
            const PlaylistEntry& record = entries[i];
            if (std::optional<QString> stored = PlaylistSaveRules::StoredPath(record.Path, base))
                saved.emplace_back(&record, std::move(*stored));
        }

        clsDatafile file;
        file.setFilename(name);
        // The earlier file stays as it is until the new one is complete.
        file.CreateReplacement();
        file.WriteStrFixed(QString::fromLatin1(Magic));
        file.WriteLong(int32_t(saved.size()));
        file.WritePathStr(base);
        for (const auto& [record, stored] : saved) {
            file.WritePathStr(stored);
            file.WriteLong(PlaylistSaveRules::StoredSeconds(record->Seconds));
            file.WriteStrCut(record->Title);
            file.WriteStrCut(record->Artist);
            file.WriteStrCut(record->Album);
            file.WriteStrCut(record->Genre);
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
        const QString storedBase = file.ReadPathStr();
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
            record.Path = file.ReadPathStrAfter(storedBase);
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
