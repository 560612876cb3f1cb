#include "taglib/ReplacementFile.h"

#include "taglib/ErrConsts.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>
#include <vector>

ReplacementFile::~ReplacementFile()
{
    if (m_fd >= 0)
        m_ops.Close(m_fd);
    if (!m_path.empty() && !m_committed)
        m_ops.Remove(m_path);
}

void ReplacementFile::Fail(int negativeErrno) { ErrConsts::RaiseFromErrno(-negativeErrno, m_source); }

void ReplacementFile::Create(const std::string& path, mode_t mode)
{
    int fd = m_ops.CreateExclusive(path, 0600);
    if (fd < 0)
        Fail(fd);
    m_fd = fd;
    m_path = path; // ours from here on: removed unless committed
    // Set after creation, so that the process's umask does not narrow the copied mode.
    if (int rc = m_ops.SetMode(m_fd, mode); rc < 0)
        Fail(rc);
}

void ReplacementFile::Append(std::span<const uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = m_ops.Write(m_fd, bytes.data() + done, bytes.size() - done);
        if (n < 0)
            Fail(static_cast<int>(n));
        if (n == 0)
            Fail(-ENOSPC);
        done += static_cast<std::size_t>(n);
    }
}

void ReplacementFile::CopyFrom(int fd, off_t offset, off_t length)
{
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    std::vector<uint8_t> buffer(static_cast<std::size_t>(std::min<off_t>(length, kChunk)));
    while (length > 0) {
        std::size_t want = static_cast<std::size_t>(std::min<off_t>(length, kChunk));
        ssize_t n = pread(fd, buffer.data(), want, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fail(-errno);
        if (n == 0)
            Fail(-EIO); // the file shrank while being copied
        Append(std::span<const uint8_t>(buffer.data(), static_cast<std::size_t>(n)));
        offset += n;
        length -= n;
    }
}

void ReplacementFile::Commit(const std::string& target)
{
    if (int rc = m_ops.Sync(m_fd); rc < 0)
        Fail(rc);
    int fd = m_fd;
    m_fd = -1;
    if (int rc = m_ops.Close(fd); rc < 0)
        Fail(rc);
    if (int rc = m_ops.Rename(m_path, target); rc < 0)
        Fail(rc);
    m_committed = true;
}
