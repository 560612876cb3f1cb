#include "taglib/ReplacementFile.h"

#include "taglib/ErrConsts.h"
#include "taglib/FileFunctions.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string FolderOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

} // namespace

ReplacementFile::~ReplacementFile()
{
    CloseFile();
    if (!m_path.empty() && !m_committed)
        m_ops.Remove(m_path);
    if (m_lockFd >= 0)
        close(m_lockFd);
}

void ReplacementFile::Fail(int negativeErrno) { ErrConsts::RaiseFromErrno(-negativeErrno, m_source); }

int ReplacementFile::CloseFile()
{
    if (m_fd < 0)
        return 0;
    int fd = m_fd;
    m_fd = -1;
    return m_ops.Close(fd);
}

void ReplacementFile::RemoveStale(const std::string& target) const
{
    const std::string folder = FolderOf(target);
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir))
        if (FileFunctions::IsTempFileName(target, entry->d_name))
            names.emplace_back(entry->d_name);
    closedir(dir);

    for (const std::string& name : names) {
        // Ours: a regular file of our user, not a link, under our name; stale: no writer holds
        // its lock. It is removed while we hold the lock, so a writer that created it just now
        // and locks it after us finds it gone and takes another name.
        const std::string path = folder + name;
        struct stat named, opened;
        if (lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != geteuid())
            continue;
        int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (fstat(fd, &opened) == 0 && SameFile(named, opened) && m_ops.Lock(fd) == 0 &&
            lstat(path.c_str(), &named) == 0 && SameFile(named, opened))
            m_ops.Remove(path);
        close(fd);
    }
}

void ReplacementFile::Create(const std::string& target, mode_t mode)
{
    m_target = target;
    RemoveStale(target);
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string path = FileFunctions::MakeTempFileName(target);
        int fd = m_ops.CreateExclusive(path, 0600);
        if (fd == -EEXIST)
            continue;
        if (fd < 0)
            Fail(fd);
        m_fd = fd;
        m_path = path; // ours from here on: removed unless committed
        // Locked at once. A writer's cleanup that took the lock first removes the file (no links
        // are left then): it is not ours any more. Where the file system has no locks, the file
        // goes unlocked, and no cleanup takes it for stale.
        const int locked = m_ops.Lock(m_fd);
        struct stat st;
        if (locked == -EWOULDBLOCK || (fstat(m_fd, &st) == 0 && st.st_nlink == 0)) {
            CloseFile();
            m_path.clear();
            continue;
        }
        // Set after creation, so that the process's umask does not narrow the copied mode.
        if (int rc = m_ops.SetMode(m_fd, mode); rc < 0)
            Fail(rc);
        return;
    }
    Fail(-EEXIST);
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

void ReplacementFile::Commit()
{
    if (int rc = m_ops.Sync(m_fd); rc < 0)
        Fail(rc);
    // A second descriptor of the same open file keeps the lock once the first is closed.
    m_lockFd = fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (int rc = CloseFile(); rc < 0)
        Fail(rc);
    if (int rc = m_ops.Rename(m_path, m_target); rc < 0)
        Fail(rc);
    m_committed = true;
    // The rename is done; a folder that cannot be flushed does not undo it.
    m_ops.SyncFolder(FolderOf(m_target));
}
