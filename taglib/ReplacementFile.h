#pragma once
// The new file that replaces a file: created exclusively beside it under a temporary name of
// ours (FileFunctions::MakeTempFileName) with the old file's mode, filled, flushed and renamed
// over the old name. Until Commit succeeds the old file is never touched, and a new file that
// was not committed is removed when the object goes. The new file is locked while it is ours:
// one that a killed writer left behind carries no lock, and the next replacement of the same
// file removes it.

#include "taglib/FileOps.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

class ReplacementFile {
public:
    // source names the raiser of file errors (run-time errors from errno).
    ReplacementFile(const FileOps& ops, std::u16string_view source) : m_ops(ops), m_source(source) {}
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile();

    // Removes what earlier replacements of target left behind, then creates the new file.
    void Create(const std::string& target, mode_t mode);
    void Append(std::span<const uint8_t> bytes);
    // Appends length bytes read from fd at offset.
    void CopyFrom(int fd, off_t offset, off_t length);
    // Flushes and closes the new file and renames it to the target.
    void Commit();

private:
    [[noreturn]] void Fail(int negativeErrno);
    // Temporary files of target that no writer holds (locked) any more.
    void RemoveStale(const std::string& target) const;
    // Closes the new file; what closing reports, as 0 or -errno.
    int CloseFile();

    const FileOps& m_ops;
    std::u16string m_source;
    std::string m_target;
    std::string m_path;
    int m_fd = -1;
    int m_lockFd = -1; // keeps the lock from the close to the rename
    bool m_committed = false;
};
