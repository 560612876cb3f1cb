/*
 * Opens a path once and serves reads at explicit offsets from the descriptor, which the object
 * owns until destruction. A failed constructor leaves fd_ at -1, and ReadAt then returns nothing.
 */
#include "platform/fs/ReadOnlyFile.h"

#include "platform/fs/NativePath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace winfs {

ReadOnlyFile::ReadOnlyFile(const QString& path)
{
    const QByteArray native = NativePath(path);
    if (native.isEmpty())
        return;
    fd_ = open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0)
        return;
    struct stat st {};
    if (fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd_);
        fd_ = -1;
        return;
    }
    // Only a regular file reports its length; a FIFO or device counts as 0.
    size_ = S_ISREG(st.st_mode) ? int64_t(st.st_size) : 0;
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (fd_ >= 0)
        close(fd_);
}

QByteArray ReadOnlyFile::ReadAt(int64_t offset, int64_t count) const
{
    if (fd_ < 0 || offset < 0 || count <= 0)
        return QByteArray();
    QByteArray bytes(qsizetype(count), Qt::Uninitialized);
    int64_t done = 0;
    while (done < count) {
        // pread may deliver less than asked, so each round continues at offset + done.
        const ssize_t n = pread(fd_, bytes.data() + done, size_t(count - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    // Drops the uninitialized tail after a short read.
    bytes.truncate(qsizetype(done));
    return bytes;
}

} // namespace winfs
