#pragma once
// A file opened for reading at given places: no position and no buffer, so that a few small
// reads at known offsets (a tag's header, a frame header, the last 128 bytes) cost one system
// call each and copy only what they ask for. Opening never blocks (a FIFO reads as empty) and
// a folder does not open.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace winfs {

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // The file's size when it was opened.
    int64_t Size() const { return size_; }
    // Up to `count` bytes from `offset`: fewer at the end of the file, none on a failure.
    QByteArray ReadAt(int64_t offset, int64_t count) const;

private:
    int fd_ = -1;
    int64_t size_ = 0;
};

} // namespace winfs
