#include "playlist/PlaylistPrefetch.h"

#include "playlist/ConcurrentStep.h"
#include "playlist/PlaylistFile.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <new>
#include <optional>
#include <utility>

void PlaylistPrefetch::Start(const QString& name)
{
    reading_ = QtConcurrent::run(&pool_, [name, &pool = pool_] {
        Reading reading;
        Result& result = reading.Read;
        try {
            // The rows' storage is made beside the reading of the records, once their number
            // is known.
            std::vector<ui::ListRow> rows;
            std::optional<ConcurrentStep> rowsMade;
            result.Loaded = PlaylistFile::Load(name, result.Entries, result.BasePath, pool, [&](int32_t count) {
                rowsMade.emplace(pool, [&rows, count] { rows.resize(size_t(count)); });
            });
            if (rowsMade && !rowsMade->Join())
                rows.clear(); // made anew below
            if (result.Loaded)
                result.List = PlaylistModel::RebuildFromRecords(result.Entries, pool, std::move(rows));
        } catch (const std::bad_alloc&) {
            result = Result(); // as a file that could not be read
        } catch (...) {
            // Handed to the caller's thread, which knows whom to tell.
            result = Result();
            reading.Failure = std::current_exception();
        }
        return reading;
    });
}

PlaylistPrefetch::Result PlaylistPrefetch::Take(const QString& name)
{
    if (!reading_.isValid())
        Start(name);
    Reading reading = reading_.takeResult();
    reading_ = QFuture<Reading>();
    if (reading.Failure)
        std::rethrow_exception(reading.Failure);
    return std::move(reading.Read);
}
