#pragma once
// A playlist file read, and its rows made, on a thread pool while the caller goes on with other
// work (the player's start-up reads the last run's list while it loads its settings and skin).
// Nothing of the program's state is touched on the way: Take hands over what was read.

#include "playlist/PlaylistModel.h"
#include "shared/PlaylistEntry.h"
#include "shared/RecordArray.h"

#include <QFuture>
#include <QString>

#include <exception>
#include <vector>

class QThreadPool;

class PlaylistPrefetch {
public:
    struct Result {
        bool Loaded = false; // false: the file was not read (see PlaylistFile::Load)
        RecordArray Entries;
        QString BasePath;
        PlaylistModel::Rebuild List; // the rows, totals and total of Entries
    };

    // The reading and the making of the rows run on `pool`.
    explicit PlaylistPrefetch(QThreadPool& pool) : pool_(pool) {}
    PlaylistPrefetch(const PlaylistPrefetch&) = delete;
    PlaylistPrefetch& operator=(const PlaylistPrefetch&) = delete;
    // A reading still under way ends on its own; what it read is dropped.
    ~PlaylistPrefetch() = default;

    // Begins to read the playlist file `name`.
    void Start(const QString& name);
    // Waits for the reading that Start began and hands it over; when none was begun (or it was
    // taken already), reads `name` first. A list too large for the memory reads as a file that
    // could not be read; any other failure of the reading is thrown again here, as it was thrown.
    Result Take(const QString& name);

private:
    struct Reading {
        Result Read;
        std::exception_ptr Failure;
    };

    QThreadPool& pool_;
    QFuture<Reading> reading_;
};
