#include "platform/fs/FileReplacement.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fsio {

namespace {

ReplacementCalls g_systemCalls;
ReplacementCalls* g_calls = &g_systemCalls;

// New files are named "." + the target's name (cut so that the whole name fits in a folder
// entry) + ".tav-" + six random letters or digits + ".new": hidden, and never matching a song or
// playlist pattern.
constexpr char Marker[] = ".tav-";
constexpr char Suffix[] = ".new";
constexpr size_t RandomLength = 6;
constexpr char RandomChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int CreateAttempts = 100;

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "." + the kept part of the target's name + ".tav-": how every new file for it begins.
std::string newNamePrefix(const std::string& target)
{
    std::string name = nameOf(target);
    const size_t room = NAME_MAX - 1 - (sizeof Marker - 1) - RandomLength - (sizeof Suffix - 1);
    if (name.size() > room)
        name.resize(room);
    return '.' + name + Marker;
}

std::string randomPart()
{
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof RandomChars - 2);
    std::string part;
    for (size_t i = 0; i < RandomLength; ++i)
        part += RandomChars[pick(random)];
    return part;
}

// Whether a name in the target's folder is one of the target's new files.
bool isNewFileName(const std::string& prefix, const std::string& name)
{
    const size_t suffix = sizeof Suffix - 1;
    if (name.size() != prefix.size() + RandomLength + suffix || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix, suffix, Suffix) != 0)
        return false;
    for (size_t i = prefix.size(); i < prefix.size() + RandomLength; ++i)
        if (name[i] == 0 || !std::strchr(RandomChars, name[i]))
            return false;
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes the new files of `target` that no writer holds (locked) any more.
void removeStaleNewFiles(const std::string& target)
{
    const std::string folder = folderOf(target);
    const std::string prefix = newNamePrefix(target);
    std::vector<std::string> names;
    {
        // Closed also when a name cannot be kept for want of memory.
        const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), &closedir);
        if (!dir)
            return;
        while (const dirent* entry = readdir(dir.get()))
            if (isNewFileName(prefix, entry->d_name))
                names.emplace_back(entry->d_name);
    }

    for (const std::string& name : names) {
        // Ours: a regular file of our user, not a link, under our name; stale: no writer holds
        // its lock. It is removed while we hold the lock, so a writer that created it just now
        // and locks it after us finds it gone and takes another name.
        const std::string path = folder + '/' + name;
        struct stat named {}, opened {};
        if (lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != geteuid())
            continue;
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (fstat(fd, &opened) == 0 && sameFile(named, opened) && g_calls->Lock(fd) == 0 &&
            lstat(path.c_str(), &named) == 0 && sameFile(named, opened))
            g_calls->Remove(path);
        close(fd);
    }
}

// The file that is replaced: a symbolic link is followed, so that the link stays a link.
std::string resolveTarget(const std::string& target)
{
    struct stat st {};
    if (target.empty() || lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return target;
    if (char* real = realpath(target.c_str(), nullptr)) {
        std::string resolved(real);
        std::free(real);
        return resolved;
    }
    // A link to nothing yet: the path it names, from the link's folder when it is relative.
    std::string named(PATH_MAX, '\0');
    const ssize_t n = readlink(target.c_str(), named.data(), named.size());
    if (n <= 0)
        return target;
    named.resize(size_t(n));
    return named[0] == '/' ? named : folderOf(target) + '/' + named;
}

} // namespace

// ---- The system's calls ------------------------------------------------------------------------

int ReplacementCalls::CreateExclusive(const std::string& path, mode_t mode)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    return fd >= 0 ? fd : -errno;
}

int ReplacementCalls::Lock(int fd)
{
    return flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : -errno;
}

int ReplacementCalls::SetMode(int fd, mode_t mode)
{
    return fchmod(fd, mode) == 0 ? 0 : -errno;
}

ssize_t ReplacementCalls::Write(int fd, const void* data, size_t size)
{
    ssize_t n;
    do {
        n = write(fd, data, size);
    } while (n < 0 && errno == EINTR);
    return n >= 0 ? n : -errno;
}

int ReplacementCalls::Sync(int fd)
{
    return fsync(fd) == 0 ? 0 : -errno;
}

int ReplacementCalls::Close(int fd)
{
    return close(fd) == 0 || errno == EINTR ? 0 : -errno;
}

int ReplacementCalls::Rename(const std::string& from, const std::string& to)
{
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : -errno;
}

int ReplacementCalls::SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    int result = fsync(fd) == 0 ? 0 : -errno;
    // A file system that cannot flush a folder has nothing more to flush.
    if (result == -EINVAL || result == -ENOTSUP)
        result = 0;
    close(fd);
    return result;
}

int ReplacementCalls::Remove(const std::string& path)
{
    return unlink(path.c_str()) == 0 ? 0 : -errno;
}

int ReplacementCalls::OpenExisting(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    return fd >= 0 ? fd : -errno;
}

ssize_t ReplacementCalls::ReadAt(int fd, void* data, size_t size, off_t offset)
{
    ssize_t n;
    do {
        n = pread(fd, data, size, offset);
    } while (n < 0 && errno == EINTR);
    return n >= 0 ? n : -errno;
}

ssize_t ReplacementCalls::WriteAt(int fd, const void* data, size_t size, off_t offset)
{
    ssize_t n;
    do {
        n = pwrite(fd, data, size, offset);
    } while (n < 0 && errno == EINTR);
    return n >= 0 ? n : -errno;
}

int ReplacementCalls::Truncate(int fd, off_t size)
{
    return ftruncate(fd, size) == 0 ? 0 : -errno;
}

void SetReplacementCalls(ReplacementCalls* calls)
{
    g_calls = calls ? calls : &g_systemCalls;
}

// ---- FileReplacement -----------------------------------------------------------------------------

FileReplacement::FileReplacement(std::string target)
    : m_target(std::move(target))
{
}

FileReplacement::~FileReplacement()
{
    if (!m_committed)
        discard();
    releaseLock();
}

bool FileReplacement::fail(int negativeErrno)
{
    if (m_error == 0)
        m_error = negativeErrno < 0 ? -negativeErrno : EIO;
    discard();
    return false;
}

void FileReplacement::releaseLock()
{
    if (m_lockFd >= 0) {
        close(m_lockFd);
        m_lockFd = -1;
    }
}

void FileReplacement::discard()
{
    if (m_fd >= 0) {
        g_calls->Close(m_fd);
        m_fd = -1;
    }
    if (!m_newPath.empty()) {
        g_calls->Remove(m_newPath);
        m_newPath.clear();
    }
    releaseLock();
}

bool FileReplacement::Open()
{
    return open(false, 0);
}

bool FileReplacement::Open(mode_t mode)
{
    return open(true, mode & 07777);
}

bool FileReplacement::open(bool exactMode, mode_t mode)
{
    if (m_fd >= 0 || m_committed || m_error != 0)
        return fail(-EINVAL);
    if (m_target.empty())
        return fail(-ENOENT);
    m_resolved = resolveTarget(m_target);

    struct stat old {};
    const bool exists = stat(m_resolved.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return fail(S_ISDIR(old.st_mode) ? -EISDIR : -EINVAL);
    if (!exactMode && exists) {
        exactMode = true;
        mode = old.st_mode & 07777;
    }

    removeStaleNewFiles(m_resolved);

    const std::string start = folderOf(m_resolved) + '/' + newNamePrefix(m_resolved);
    for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
        std::string path = start + randomPart() + Suffix;
        const int fd = g_calls->CreateExclusive(path, exactMode ? mode : 0666);
        if (fd == -EEXIST)
            continue;
        if (fd < 0)
            return fail(fd);
        m_fd = fd;
        m_newPath = std::move(path); // ours from here on: removed unless committed (a move cannot fail)
        // Locked at once. Another writer's clean-up that took the lock first removes the file (no
        // links are left then): it is not ours any more. Where the file system has no locks, the
        // file goes unlocked, and no clean-up takes it for stale.
        const int locked = g_calls->Lock(m_fd);
        struct stat st {};
        if (locked == -EWOULDBLOCK || (fstat(m_fd, &st) == 0 && st.st_nlink == 0)) {
            g_calls->Close(m_fd);
            m_fd = -1;
            m_newPath.clear();
            continue;
        }
        // The umask may have taken bits away: the new file gets exactly the mode asked for.
        if (exactMode) {
            const int rc = g_calls->SetMode(m_fd, mode);
            if (rc < 0)
                return fail(rc);
        }
        return true;
    }
    return fail(-EEXIST);
}

bool FileReplacement::Write(const void* data, size_t size)
{
    if (m_fd < 0)
        return fail(m_error ? -m_error : -EBADF);
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = g_calls->Write(m_fd, bytes, size);
        if (n < 0)
            return fail(int(n));
        if (n == 0)
            return fail(-ENOSPC); // a write that takes nothing would never end
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

bool FileReplacement::Commit()
{
    if (m_fd < 0)
        return fail(m_error ? -m_error : -EBADF);
    int rc = g_calls->Sync(m_fd);
    if (rc < 0)
        return fail(rc);
    // A second descriptor of the same open file keeps the lock once the first is closed, so that
    // no clean-up takes the new file for stale before its rename.
    m_lockFd = fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    rc = g_calls->Close(m_fd);
    m_fd = -1;
    if (rc < 0)
        return fail(rc);
    rc = g_calls->Rename(m_newPath, m_resolved);
    if (rc < 0)
        return fail(rc);
    m_newPath.clear();
    m_committed = true;
    releaseLock();
    // The rename is made; the folder's flush makes it survive a power cut.
    rc = g_calls->SyncFolder(folderOf(m_resolved));
    if (rc < 0) {
        m_error = -rc;
        return false;
    }
    return true;
}

namespace {

// All of `size` bytes at `offset`; a negative errno when they could not all be written.
int writeAllAt(int fd, const char* data, size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t n = g_calls->WriteAt(fd, data, size, offset);
        if (n < 0)
            return int(n);
        if (n == 0)
            return -ENOSPC;
        data += n;
        size -= size_t(n);
        offset += n;
    }
    return 0;
}

int writeInPlace(const std::string& path, int64_t offset, std::string_view bytes)
{
    const int fd = g_calls->OpenExisting(path);
    if (fd < 0)
        return fd;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || offset < 0 || offset > st.st_size) {
        const int rc = fstat(fd, &st) != 0 ? -errno : -EINVAL;
        g_calls->Close(fd);
        return rc;
    }
    // What the write covers, to put back if it fails half-way.
    const int64_t covered = std::min<int64_t>(int64_t(bytes.size()), st.st_size - offset);
    std::string old(size_t(covered), '\0');
    if (covered > 0 && g_calls->ReadAt(fd, old.data(), size_t(covered), off_t(offset)) != covered) {
        g_calls->Close(fd);
        return -EIO;
    }
    int rc = writeAllAt(fd, bytes.data(), size_t(bytes.size()), off_t(offset));
    if (rc == 0)
        rc = g_calls->Sync(fd);
    if (rc < 0) {
        writeAllAt(fd, old.data(), size_t(old.size()), off_t(offset));
        if (offset + int64_t(bytes.size()) > st.st_size)
            g_calls->Truncate(fd, st.st_size);
        g_calls->Sync(fd);
        g_calls->Close(fd);
        return rc;
    }
    // Flushed to disk: the write is done, whatever closing the descriptor says.
    g_calls->Close(fd);
    return 0;
}

} // namespace

bool WriteInPlace(const std::string& path, int64_t offset, std::string_view bytes, int* error)
{
    const int rc = writeInPlace(path, offset, bytes);
    if (error)
        *error = rc < 0 ? -rc : 0;
    return rc == 0;
}

bool ReplaceFileContents(const std::string& target, std::string_view bytes, int* error)
{
    FileReplacement file(target);
    const bool ok = file.Open() && file.Write(bytes) && file.Commit();
    if (error)
        *error = file.Error();
    return ok;
}

} // namespace fsio
