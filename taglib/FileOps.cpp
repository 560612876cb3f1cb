/*
 * Wraps single POSIX calls so that an error comes back as a negative errno value instead of
 * through the global. The methods hold no state, which lets Posix share one const object among all
 * callers.
 */
#include "taglib/FileOps.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

int FileOps::CreateExclusive(const std::string& path, mode_t mode) const
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    return fd >= 0 ? fd : -errno;
}

ssize_t FileOps::Write(int fd, const void* data, std::size_t size) const
{
    ssize_t n;
    do {
        // Only an interrupted call is repeated. A short count is returned as it is, so the caller
        // has to write the rest.
        n = write(fd, data, size);
    } while (n < 0 && errno == EINTR);
    return n >= 0 ? n : -errno;
}

int FileOps::SetMode(int fd, mode_t mode) const { return fchmod(fd, mode) == 0 ? 0 : -errno; }

int FileOps::Sync(int fd) const { return fsync(fd) == 0 ? 0 : -errno; }

int FileOps::Close(int fd) const { return close(fd) == 0 ? 0 : -errno; }

int FileOps::Rename(const std::string& from, const std::string& to) const
{
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : -errno;
}

int FileOps::Remove(const std::string& path) const { return unlink(path.c_str()) == 0 ? 0 : -errno; }

int FileOps::Lock(int fd) const { return flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : -errno; }

int FileOps::SyncFolder(const std::string& folder) const
{
    // An empty folder means the current one, which matches a path without a slash.
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    // The result is taken before close, which could overwrite errno.
    int rc = fsync(fd) == 0 ? 0 : -errno;
    close(fd);
    return rc;
}

const FileOps& FileOps::Posix()
{
    static const FileOps ops;
    return ops;
}
