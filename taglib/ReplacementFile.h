#pragma once
// The new file that replaces a file: created exclusively beside it with the old file's mode,
// filled, flushed and renamed over the old name. Until Commit succeeds the old file is never
// touched, and a new file that was not committed is removed when the object goes.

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

    void Create(const std::string& path, mode_t mode);
    void Append(std::span<const uint8_t> bytes);
    // Appends length bytes read from fd at offset.
    void CopyFrom(int fd, off_t offset, off_t length);
    // Flushes and closes the new file and renames it to target.
    void Commit(const std::string& target);

private:
    [[noreturn]] void Fail(int negativeErrno);

    const FileOps& m_ops;
    std::u16string m_source;
    std::string m_path;
    int m_fd = -1;
    bool m_committed = false;
};
