#pragma once
// The file operations a tag write or removal makes on the new file. The library uses the
// system's (Posix()); a test can derive and make one step fail to show that a failure leaves
// the old file as it was.

#include <cstddef>
#include <string>
#include <sys/types.h>

class FileOps {
public:
    virtual ~FileOps() = default;

    // Each returns 0 (or a descriptor / a count) on success and -errno on failure.
    virtual int CreateExclusive(const std::string& path, mode_t mode) const; // O_CREAT | O_EXCL
    virtual ssize_t Write(int fd, const void* data, std::size_t size) const;
    virtual int SetMode(int fd, mode_t mode) const;
    virtual int Sync(int fd) const;
    virtual int Close(int fd) const;
    virtual int Rename(const std::string& from, const std::string& to) const;
    virtual int Remove(const std::string& path) const;
    // An exclusive advisory lock (flock) that does not wait: -EWOULDBLOCK when another holds it.
    virtual int Lock(int fd) const;
    // Flushes the folder's entries, so that a rename in it survives a power cut.
    virtual int SyncFolder(const std::string& folder) const;

    static const FileOps& Posix();
};
