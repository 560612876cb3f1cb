/*
 * Runs the load and the row building as one pool task; its outcome, data or exception, travels
 * through a single future from Start to Take.
 */
#include "playlist/PlaylistPrefetch.h"

#include "playlist/PlaylistFile.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <new>
#include <utility>

void PlaylistPrefetch::Start(const QString& name)
{
    // The task holds a copy of the name and a reference to the pool itself, not to this object, so
    // it may outlive the object but not the pool.
    reading_ = QtConcurrent::run(&pool_, [name, &pool = pool_] {
        Reading reading;
        Result& result = reading.Read;
        try {
            result.Loaded = PlaylistFile::Load(name, result.Entries, result.BasePath, pool);
            if (result.Loaded)
                result.List = PlaylistModel::RebuildFromRecords(result.Entries);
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
    // An invalid future makes the next Take start a new reading.
    reading_ = QFuture<Reading>();
    if (reading.Failure)
        std::rethrow_exception(reading.Failure);
    return std::move(reading.Read);
}
