#pragma once
// Replacing a file's whole content without ever losing the old one. The new content goes to a new
// file beside the old one, under a unique name created exclusively and given the old file's mode;
// every write and the flush to disk (fsync) are checked, and only then is the new file renamed over
// the old name and the folder flushed, so that a power cut keeps either the old or the new file.
// On any failure before the rename the old file is byte-identical and the new file is removed.
//
// The new file of "name" is ".name.tav-XXXXXX.new" (six letters or digits), locked (flock) for as
// long as its writer has it. One that a killed writer left behind holds no lock: the next
// replacement of the same file removes it. A lock says truly whether a writer is at work, also for
// a writer in another pid namespace or one whose process id was reused.
//
// Every replacement the program makes goes through here: the player's (through QtFileReplacement),
// the tag library's ID3v2 writes and removals, and the COM registration store. Paths are the file
// system's bytes; no Qt.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace fsio {

// The system calls a replacement makes. Each returns 0 (or a descriptor, or a count) on success
// and -errno on failure. A test installs one that fails a chosen step (SetReplacementCalls).
class ReplacementCalls {
public:
    virtual ~ReplacementCalls() = default;
    virtual int CreateExclusive(const std::string& path, mode_t mode); // O_CREAT | O_EXCL
    // An exclusive advisory lock that does not wait: -EWOULDBLOCK when another holds it.
    virtual int Lock(int fd);
    virtual int SetMode(int fd, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, size_t size);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const std::string& from, const std::string& to);
    virtual int SyncFolder(const std::string& folder);
    virtual int Remove(const std::string& path);
    // For writes in place (WriteInPlace).
    virtual int OpenExisting(const std::string& path); // O_RDWR, never creates
    virtual ssize_t ReadAt(int fd, void* data, size_t size, off_t offset);
    virtual ssize_t WriteAt(int fd, const void* data, size_t size, off_t offset);
    virtual int Truncate(int fd, off_t size);
};

// The calls every replacement of this library or program makes from now on; nullptr goes back to
// the system's. For tests.
void SetReplacementCalls(ReplacementCalls* calls);

class FileReplacement {
public:
    // `target`: the file to replace (it need not exist yet). A symbolic link is followed: the file
    // it names is replaced and the link stays.
    explicit FileReplacement(std::string target);
    ~FileReplacement(); // a new file that was not committed is removed
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Creates the new file beside the target, first removing what killed writers left there: the
    // target's mode, or 0666 less the umask for a target that does not exist. False when it cannot
    // be created (a missing or read-only folder, a target that is no regular file).
    bool Open();
    // The same, with exactly this mode.
    bool Open(mode_t mode);
    // Appends the bytes to the new file; false (and the replacement failed) unless all were
    // written.
    bool Write(const void* data, size_t size);
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
    // Flushes the new file to disk, closes it, renames it over the target and flushes the folder.
    // False when any step failed; the target is untouched unless the rename was made (Committed:
    // then only the folder's flush failed, and the target holds the complete new content).
    bool Commit();
    bool Committed() const { return m_committed; }

    // The errno of the first failure; 0 while nothing failed.
    int Error() const { return m_error; }
    const std::string& Target() const { return m_target; }
    // The new file's path (empty before Open and after the rename).
    const std::string& NewFilePath() const { return m_newPath; }

private:
    bool open(bool exactMode, mode_t mode);
    bool fail(int negativeErrno);
    void discard();
    void releaseLock();

    std::string m_target;
    std::string m_resolved; // the file that is replaced: the target, or the file its link names
    std::string m_newPath;
    int m_fd = -1;
    int m_lockFd = -1; // keeps the new file's lock from its close to its rename
    int m_error = 0;
    bool m_committed = false;
};

// Writes `bytes` at `offset` of an existing file, in place (offset = the file's size appends), and
// flushes the file to disk. A failure puts back what the file held there and takes back an
// append, as far as the disk allows, so that the file keeps its old bytes; false then, with the
// errno in `error` when given. For small writes that must not copy the file (an ID3v1 tag).
bool WriteInPlace(const std::string& path, int64_t offset, std::string_view bytes, int* error = nullptr);

// The whole replacement in one call: the file's new content is `bytes`. False when it failed, with
// the errno in `error` when given.
bool ReplaceFileContents(const std::string& target, std::string_view bytes, int* error = nullptr);

} // namespace fsio
