#include "playlist/PlaylistPrefetch.h"

#include "playlist/ConcurrentStep.h"
#include "playlist/PlaylistFile.h"

#include <QtConcurrent/QtConcurrentRun>

#include <new>
#include <optional>
#include <utility>

void PlaylistPrefetch::Start(const QString& name)
{
    reading_ = QtConcurrent::run([name] {
        Result result;
        try {
            // The rows' storage is made beside the reading of the records, once their number
            // is known.
            std::vector<ui::ListRow> rows;
            std::optional<ConcurrentStep> rowsMade;
            result.Loaded = PlaylistFile::Load(name, result.Entries, result.BasePath, [&](int32_t count) {
                rowsMade.emplace([&rows, count] { rows.resize(size_t(count)); });
            });
            if (rowsMade && !rowsMade->Join())
                rows.clear(); // made anew below
            if (result.Loaded)
                result.List = PlaylistModel::RebuildFromRecords(result.Entries, std::move(rows));
        } catch (const std::bad_alloc&) {
            result = Result(); // as a file that could not be read
        }
        return result;
    });
}

PlaylistPrefetch::Result PlaylistPrefetch::Take(const QString& name)
{
    if (!reading_.isValid())
        Start(name);
    Result result = reading_.takeResult();
    reading_ = QFuture<Result>();
    return result;
}
