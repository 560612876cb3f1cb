#include "playlist/FileRecords.h"

#include "playlist/DatafileBytes.h"

#include "platform/ui/WorkBatches.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <new>

namespace {

// The bytes from `begin` to `end` of `bytes`, as far as they hold them.
QByteArrayView Slice(QByteArrayView bytes, int64_t begin, int64_t end)
{
    const int64_t from = std::min<int64_t>(begin, bytes.size());
    return bytes.sliced(qsizetype(from), qsizetype(std::min<int64_t>(end, bytes.size()) - from));
}

// Where the record that begins at `at` in `bytes` ends; its length goes to `seconds` when given.
// Bytes past the end read as 0, as when the records are made.
inline int64_t RecordEnd(QByteArrayView bytes, int64_t at, int32_t* seconds)
{
    // A record takes at most five texts of 255 bytes with their length bytes, and its length.
    constexpr int64_t longest = 5 * 256 + 4;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    uint8_t length[4] = {0, 0, 0, 0};
    if (at + longest <= bytes.size()) {
        // Wholly inside the bytes: read without looking for their end.
        at += 1 + data[at];
        if (seconds)
            *seconds = DatafileBytes::Long(data + at);
        at += 4;
        for (int text = 0; text < 4; ++text)
            at += 1 + data[at];
        return at;
    }
    const auto byteAt = [&](int64_t offset) { return offset < bytes.size() ? data[offset] : uint8_t(0); };
    at += 1 + byteAt(at); // the path
    for (int k = 0; k < 4; ++k)
        length[k] = byteAt(at + k);
    if (seconds)
        *seconds = DatafileBytes::Long(length);
    at += 4;
    for (int text = 0; text < 4; ++text)
        at += 1 + byteAt(at);
    return at;
}

// Where the bytes read to bring in pages go, so that the reads are made.
std::atomic<uint8_t> PagesSeen{0};

} // namespace

FileRecords::FileRecords(const QString& basePath, int32_t count)
    : basePath_(basePath), seconds_(size_t(count) + 1, 0),
      ranges_((size_t(count) + RecordArray::Range - 1) / RecordArray::Range)
{
}

std::shared_ptr<const FileRecords> FileRecords::Read(QByteArrayView bytes, int32_t count, const QString& basePath,
                                                     QThreadPool& pool)
{
    std::shared_ptr<FileRecords> records(new FileRecords(basePath, count));
    constexpr int64_t part = int64_t(4) << 20;
    std::vector<QFuture<void>> pagesIn;
    pagesIn.reserve(size_t(bytes.size() / part + 1));
    std::vector<QFuture<bool>> copies;
    copies.reserve(records->ranges_.size());
    const auto copy = [&](size_t range, int64_t begin, int64_t end) {
        copies.push_back(QtConcurrent::run(&pool, [&records = *records, bytes, range, begin, end] {
            try {
                const QByteArray& copied = records.ranges_[range] = Slice(bytes, begin, end).toByteArray();
                const size_t first = 1 + range * RecordArray::Range;
                const size_t last = std::min(records.seconds_.size() - 1, first + RecordArray::Range - 1);
                int64_t at = 0;
                for (size_t i = first; i <= last; ++i)
                    at = RecordEnd(copied, at, &records.seconds_[i]);
                return true;
            } catch (const std::bad_alloc&) {
                return false;
            }
        }));
    };
    const auto waitForCopies = [&] {
        for (QFuture<void>& done : pagesIn)
            done.waitForFinished();
        // A copy that has not begun yet is made here.
        bool copied = true;
        for (QFuture<bool>& done : copies)
            copied = done.result() && copied;
        return copied;
    };
    // The tasks read `bytes` and write into `records`: they have ended before either goes.
    try {
        // The pages of a mapped file are brought in on other threads at once, ahead of the walk
        // below, which would otherwise wait for them one after another.
        for (int64_t begin = part; begin < bytes.size(); begin += part) {
            pagesIn.push_back(QtConcurrent::run(&pool, [bytes, begin, end = std::min<int64_t>(begin + part, bytes.size())] {
                constexpr int64_t page = 4096;
                uint8_t seen = 0;
                for (int64_t at = begin; at < end; at += page)
                    seen |= uint8_t(bytes[qsizetype(at)]);
                PagesSeen.fetch_or(seen, std::memory_order_relaxed);
            }));
        }
        // Where each range begins, from the length bytes alone; each range is copied on the pool
        // as soon as its end is known, and its records' lengths are taken from the copy there.
        int64_t at = 0;
        int64_t rangeBegin = 0;
        for (int32_t i = 1; i <= count; ++i) {
            at = RecordEnd(bytes, at, nullptr);
            if (size_t(i) % RecordArray::Range == 0 || i == count) {
                copy((size_t(i) - 1) / RecordArray::Range, rangeBegin, at);
                rangeBegin = at;
            }
        }
    } catch (...) {
        waitForCopies();
        throw;
    }
    if (!waitForCopies())
        throw std::bad_alloc();
    return records;
}

void FileRecords::Fill(size_t first, size_t last, PlaylistEntry* records) const
{
    QByteArray& bytes = ranges_[(first - 1) / RecordArray::Range];
    DatafileBytes in(bytes);
    // Songs of one artist or album repeat its texts: the records share one copy of each.
    DatafileBytes::SharedTexts shared;
    for (size_t i = first; i <= last; ++i, ++records) {
        records->Path = in.ReadPathStrAfter(basePath_);
        records->Seconds = in.ReadLong();
        records->Title = in.ReadStr();
        records->Artist = in.ReadSharedStr(shared);
        records->Album = in.ReadSharedStr(shared);
        records->Genre = in.ReadSharedStr(shared);
    }
    bytes = QByteArray();
}
