#include "playlist/PlaylistFile.h"

#include "playlist/DatafileBytes.h"
#include "playlist/FileRecords.h"
#include "playlist/PlaylistSaveRules.h"
#include "playlist/clsDatafile.h"

#include "platform/ui/WorkBatches.h"

#include <QThreadPool>

#include <memory>
#include <new>
#include <optional>
#include <utility>

namespace PlaylistFile {

namespace {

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

// Closes the file on `pool`: letting go of a long list's mapped file takes a few milliseconds that
// the caller need not wait for.
void CloseLater(std::unique_ptr<clsDatafile> file, QThreadPool& pool) noexcept
{
    try {
        pool.start([closing = std::shared_ptr<clsDatafile>(std::move(file))] {});
    } catch (const std::bad_alloc&) {
        // Closed here when the unique_ptr goes.
    }
}

} // namespace

bool Save(const QString& name, const RecordArray& entries, const QString& basePath)
{
    try {
        // A text the file cannot hold does not fail the save: see PlaylistSaveRules.
        const QString base = PlaylistSaveRules::StoredBasePath(basePath);
        entries.MakeAll(); // a loaded list's records not shown yet, at once rather than one by one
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

bool Load(const QString& name, RecordArray& entries, QString& basePath, QThreadPool& pool)
{
    try {
        auto opened = std::make_unique<clsDatafile>();
        clsDatafile& file = *opened;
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
        // Read aside, so that a failure keeps the list as it was. The records are made from the
        // file's bytes when they are first asked for.
        const FileBody body(file, pool);
        RecordArray records =
            RecordArray::FromSource(size_t(count), FileRecords::Read(body.Bytes(), count, storedBase, pool), pool);
        entries.swap(records);
        basePath = storedBase;
        CloseLater(std::move(opened), pool);
        return true;
    } catch (const DatafileError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace PlaylistFile
