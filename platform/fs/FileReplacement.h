#pragma once
// Replacing a file's whole content without ever losing the old one. The new content goes to a new
// file beside the old one, under a unique name created exclusively and given the old file's mode;
// every write and the flush to disk (fsync) are checked, and only then is the new file renamed over
// the old name and the folder flushed, so that a power cut keeps either the old or the new file.
// On any failure before the rename the old file is byte-identical and the new file is removed.
//
// A new file that a killed process left behind carries that process's id in its name; the next
// replacement of the same file removes it once that process is gone.
//
// Every replacement the player makes goes through here: the playlist files, settings.ini (the INI
// writes), the ID3v1 removal and the device report.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <sys/types.h>

namespace fsio {

// The system calls a replacement makes. Each returns 0 (or a descriptor, or a count) on success
// and -errno on failure. A test installs one that fails a chosen step (SetReplacementCalls).
class ReplacementCalls {
public:
    virtual ~ReplacementCalls() = default;
    virtual int CreateExclusive(const QByteArray& path, mode_t mode); // O_CREAT | O_EXCL
    virtual int SetMode(int fd, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, size_t size);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const QByteArray& from, const QByteArray& to);
    virtual int SyncFolder(const QByteArray& folder);
    virtual int Remove(const QByteArray& path);
    // For writes in place (WriteInPlace).
    virtual int OpenExisting(const QByteArray& path); // O_RDWR, never creates
    virtual ssize_t ReadAt(int fd, void* data, size_t size, off_t offset);
    virtual ssize_t WriteAt(int fd, const void* data, size_t size, off_t offset);
    virtual int Truncate(int fd, off_t size);
};

// The calls every replacement makes from now on; nullptr goes back to the system's. For tests.
void SetReplacementCalls(ReplacementCalls* calls);

class FileReplacement {
public:
    // `target`: the file to replace (it need not exist yet). A symbolic link is followed: the file
    // it names is replaced and the link stays.
    explicit FileReplacement(const QString& target);
    ~FileReplacement(); // a new file that was not committed is removed
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Creates the new file beside the target: the target's mode, or 0666 less the umask for a
    // target that does not exist. False when it cannot be created (a missing or read-only folder).
    bool Open();
    // Appends the bytes to the new file; false (and the replacement failed) unless all were
    // written.
    bool Write(const char* data, size_t size);
    bool Write(QByteArrayView bytes) { return Write(bytes.data(), size_t(bytes.size())); }
    // Flushes the new file to disk, closes it, renames it over the target and flushes the folder.
    // False when any step failed; the target is untouched unless the rename was made (only the
    // folder's flush can fail after it: the target then holds the complete new content).
    bool Commit();

    // The errno of the first failure; 0 while nothing failed.
    int Error() const { return m_error; }
    // The target as given, and the new file's path (empty before Open).
    QString Target() const { return m_target; }
    QString NewFilePath() const;

private:
    bool fail(int negativeErrno);
    void discard();

    QString m_target;
    QByteArray m_resolved; // the file that is replaced: the target, or the file its link names
    QByteArray m_newPath;
    int m_fd = -1;
    int m_error = 0;
    bool m_committed = false;
};

// Writes `bytes` at `offset` of an existing file, in place (offset = the file's size appends), and
// flushes the file to disk. A failure puts back what the file held there and takes back an
// append, as far as the disk allows, so that the file keeps its old bytes; false then, with the
// errno in `error` when given. For small writes that must not copy the file (an ID3v1 tag).
bool WriteInPlace(const QString& path, int64_t offset, QByteArrayView bytes, int* error = nullptr);

// The whole replacement in one call: the file's new content is `bytes`. False when it failed, with
// the errno in `error` when given.
bool ReplaceFileContents(const QString& target, QByteArrayView bytes, int* error = nullptr);

} // namespace fsio
