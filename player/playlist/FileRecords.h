#pragma once
// The records of a playlist file as a RecordArray makes them when they are first asked for: the
// bytes of each range of records, copied out of the file when it is loaded (so that the records are
// those the file held then, whatever happens to it later), and every record's length, which the
// totals need at once. A range's bytes are let go once its records are made.

#include "shared/RecordArray.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QThreadPool;

class FileRecords : public RecordArray::Source {
public:
    // The `count` records that `bytes` (the file after its base path) hold, with `basePath` before
    // each stored path. The bytes are copied on `pool`. Past the end of `bytes` every field reads
    // as 0 or empty, as the file's reader has it.
    static std::shared_ptr<const FileRecords> Read(QByteArrayView bytes, int32_t count, const QString& basePath,
                                                   QThreadPool& pool);

    void Fill(size_t first, size_t last, PlaylistEntry* records) const override;
    int32_t Seconds(size_t i) const override { return seconds_[i]; }

private:
    FileRecords(const QString& basePath, int32_t count);

    QString basePath_;
    std::vector<int32_t> seconds_;        // by record (element 0 unused)
    mutable std::vector<QByteArray> ranges_; // the bytes of each RecordArray range; a range's own thread fills it
};
