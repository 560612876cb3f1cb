#include "playlist/PlaylistFile.h"

#include "playlist/ConcurrentStep.h"
#include "playlist/DatafileBytes.h"
#include "playlist/PlaylistSaveRules.h"
#include "playlist/RecordBatches.h"
#include "playlist/clsDatafile.h"

#include "platform/ui/WorkBatches.h"

#include <new>
#include <optional>
#include <utility>

namespace PlaylistFile {

namespace {

// Where each batch of `count` entries in `bytes` begins, and where the last one ends, found from
// the length bytes alone. Past the end every length reads as 0, as when the entries are read.
std::vector<int64_t> BatchBounds(QByteArrayView bytes, int32_t count)
{
    const auto byteAt = [&](int64_t at) { return at < bytes.size() ? uint8_t(bytes[qsizetype(at)]) : 0; };
    std::vector<int64_t> bounds;
    bounds.reserve(size_t(RecordBatches::Count(count)) + 1);
    int64_t at = 0;
    for (int32_t i = 1; i <= count; ++i) {
        if ((i - 1) % RecordBatches::Size == 0)
            bounds.push_back(at);
        at += 1 + byteAt(at) + 4; // the path, then Seconds
        for (int text = 0; text < 4; ++text)
            at += 1 + byteAt(at);
    }
    bounds.push_back(at);
    return bounds;
}

// The rest of the file from Position on, read in parts at once (a long list's file is many
// megabytes, and the memory they fill is made ready faster by several threads).
QByteArray RestOf(const clsDatafile& file, QThreadPool& pool)
{
    constexpr int64_t part = int64_t(1) << 20;
    const int64_t begin = int64_t(file.Position()) - 1;
    const int64_t wanted = file.BytesLeft();
    QByteArray bytes(qsizetype(wanted), Qt::Uninitialized);
    std::vector<int64_t> got(size_t(wanted / part + 1), 0);
    ui::RunBatches(pool, wanted, part, [&](int64_t batch, int64_t first, int64_t last) {
        got[size_t(batch)] = file.ReadAt(begin + first - 1, bytes.data() + first - 1, last - first + 1);
    });
    // A file shortened meanwhile ends where the first part came short.
    int64_t have = 0;
    for (size_t k = 0; k < got.size() && have == int64_t(k) * part; ++k)
        have += got[k];
    bytes.truncate(qsizetype(std::min(have, wanted)));
    return bytes;
}

// The rest of the file from Position on: mapped into memory rather than copied (a long list's
// file is many megabytes), or read into memory where the file cannot be mapped.
class FileBody {
public:
    FileBody(clsDatafile& file, QThreadPool& pool)
    {
        if (const std::optional<QByteArrayView> mapped = file.MapRest()) {
            bytes_ = *mapped;
            return;
        }
        read_ = RestOf(file, pool);
        bytes_ = read_;
    }

    // Valid while the file is open.
    QByteArrayView Bytes() const { return bytes_; }

private:
    QByteArray read_;
    QByteArrayView bytes_;
};

// The bytes from `begin` to `end` of `bytes`, as far as they hold them.
QByteArrayView Slice(QByteArrayView bytes, int64_t begin, int64_t end)
{
    const int64_t from = std::min<int64_t>(begin, bytes.size());
    return bytes.sliced(qsizetype(from), qsizetype(std::min<int64_t>(end, bytes.size()) - from));
}

} // namespace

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
    } catch (const std::bad_alloc&) {
        return false; // as a save that could not be written: the earlier file stays
    }
}

bool Load(const QString& name, std::vector<PlaylistEntry>& entries, QString& basePath, QThreadPool& pool,
          const std::function<void(int32_t count)>& counted)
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
        // Read aside, so that a failure keeps the list as it was. The records are made on
        // another thread while this one reads the file and finds where each batch of them lies.
        std::vector<PlaylistEntry> records;
        ConcurrentStep made(pool, [&records, count] { records.resize(size_t(count) + 1); });
        if (counted)
            counted(count);
        const FileBody body(file, pool);
        const std::vector<int64_t> bounds = BatchBounds(body.Bytes(), count);
        if (!made.Join())
            return false;
        RecordBatches::Run(pool, count, [&](int32_t batch, int32_t first, int32_t last) {
            DatafileBytes in(Slice(body.Bytes(), bounds[size_t(batch)], bounds[size_t(batch) + 1]));
            // Songs of one artist or album repeat its texts: the records share one copy of each.
            DatafileBytes::SharedTexts shared;
            for (int32_t i = first; i <= last; ++i) {
                PlaylistEntry& record = records[size_t(i)];
                record.Path = in.ReadPathStrAfter(storedBase);
                record.Seconds = in.ReadLong();
                record.Title = in.ReadStr();
                record.Artist = in.ReadSharedStr(shared);
                record.Album = in.ReadSharedStr(shared);
                record.Genre = in.ReadSharedStr(shared);
            }
        });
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
