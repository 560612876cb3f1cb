#include "platform/fs/FileReplacement.h"

#include "platform/fs/NativePath.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fsio {

namespace {

ReplacementCalls g_systemCalls;
ReplacementCalls* g_calls = &g_systemCalls;

// New files are named "." + the target's name (at most this many bytes of it) + ".tav-" + the
// writer's process id + "-" + a random number + ".new": hidden, never matching a song or playlist
// pattern, and within the 255 bytes a name may have.
constexpr qsizetype NameBytesKept = 200;
const QByteArray Marker = ".tav-";
const QByteArray Suffix = ".new";

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// "." + the kept part of the target's name + ".tav-": how every new file for it begins.
QByteArray newFilePrefix(const QByteArray& target)
{
    return '.' + nameOf(target).left(NameBytesKept) + Marker;
}

// Removes new files for `target` that a process no longer running left behind.
void removeStaleNewFiles(const QByteArray& target)
{
    const QByteArray folder = folderOf(target);
    const QByteArray prefix = newFilePrefix(target);
    DIR* dir = opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(prefix) || !name.endsWith(Suffix))
            continue;
        // The process id runs up to the next "-".
        const QByteArray rest = name.mid(prefix.size());
        const qsizetype dash = rest.indexOf('-');
        bool ok = false;
        const long pid = dash > 0 ? rest.left(dash).toLong(&ok) : 0;
        if (!ok || pid <= 0 || pid == long(getpid()))
            continue;
        if (kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue; // still running (or not ours to ask): its file may be in use
        g_calls->Remove(folder + '/' + name);
    }
    closedir(dir);
}

// The file that is replaced: a symbolic link is followed, so that the link stays a link. Taken
// from the path's own bytes (winfs::NativePath), so that a name that is no UTF-8 works.
QByteArray resolveTarget(const QString& target)
{
    const QByteArray native = winfs::NativePath(target);
    struct stat st {};
    if (native.isEmpty() || lstat(native.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return native;
    if (char* real = realpath(native.constData(), nullptr)) {
        const QByteArray resolved(real);
        std::free(real);
        return resolved;
    }
    // A link to nothing yet: the path it names, from the link's folder when it is relative.
    QByteArray named(4096, Qt::Uninitialized);
    const ssize_t n = readlink(native.constData(), named.data(), size_t(named.size()));
    if (n <= 0)
        return native;
    named.truncate(qsizetype(n));
    return named.startsWith('/') ? named : folderOf(native) + '/' + named;
}

} // namespace

// ---- The system's calls ------------------------------------------------------------------------

int ReplacementCalls::CreateExclusive(const QByteArray& path, mode_t mode)
{
    const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    return fd >= 0 ? fd : -errno;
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

int ReplacementCalls::Rename(const QByteArray& from, const QByteArray& to)
{
    return rename(from.constData(), to.constData()) == 0 ? 0 : -errno;
}

int ReplacementCalls::SyncFolder(const QByteArray& folder)
{
    const int fd = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    int result = fsync(fd) == 0 ? 0 : -errno;
    // A file system that cannot flush a folder has nothing more to flush.
    if (result == -EINVAL || result == -ENOTSUP)
        result = 0;
    close(fd);
    return result;
}

int ReplacementCalls::Remove(const QByteArray& path)
{
    return unlink(path.constData()) == 0 ? 0 : -errno;
}

int ReplacementCalls::OpenExisting(const QByteArray& path)
{
    const int fd = open(path.constData(), O_RDWR | O_CLOEXEC);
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

FileReplacement::FileReplacement(const QString& target)
    : m_target(target)
{
}

FileReplacement::~FileReplacement()
{
    if (!m_committed)
        discard();
}

QString FileReplacement::NewFilePath() const
{
    return winfs::PathFromNative(m_newPath);
}

bool FileReplacement::fail(int negativeErrno)
{
    if (m_error == 0)
        m_error = negativeErrno < 0 ? -negativeErrno : EIO;
    discard();
    return false;
}

void FileReplacement::discard()
{
    if (m_fd >= 0) {
        g_calls->Close(m_fd);
        m_fd = -1;
    }
    if (!m_newPath.isEmpty()) {
        g_calls->Remove(m_newPath);
        m_newPath.clear();
    }
}

bool FileReplacement::Open()
{
    if (m_fd >= 0 || m_committed || m_error != 0)
        return fail(-EINVAL);
    if (m_target.isEmpty())
        return fail(-ENOENT);
    m_resolved = resolveTarget(m_target);

    struct stat old {};
    const bool exists = stat(m_resolved.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return fail(S_ISDIR(old.st_mode) ? -EISDIR : -EINVAL);

    removeStaleNewFiles(m_resolved);

    const QByteArray start = folderOf(m_resolved) + '/' + newFilePrefix(m_resolved) + QByteArray::number(getpid()) + '-';
    int fd = -EEXIST;
    QByteArray path;
    for (int attempt = 0; attempt < 100 && fd == -EEXIST; ++attempt) {
        path = start + QByteArray::number(QRandomGenerator::system()->generate(), 16) + Suffix;
        fd = g_calls->CreateExclusive(path, exists ? (old.st_mode & 07777) : 0666);
    }
    if (fd < 0)
        return fail(fd);
    m_fd = fd;
    m_newPath = path;
    // The umask may have taken bits away: the new file gets exactly the old one's mode.
    if (exists) {
        const int rc = g_calls->SetMode(m_fd, old.st_mode & 07777);
        if (rc < 0)
            return fail(rc);
    }
    return true;
}

bool FileReplacement::Write(const char* data, size_t size)
{
    if (m_fd < 0)
        return fail(m_error ? -m_error : -EBADF);
    while (size > 0) {
        const ssize_t n = g_calls->Write(m_fd, data, size);
        if (n < 0)
            return fail(int(n));
        if (n == 0)
            return fail(-ENOSPC); // a write that takes nothing would never end
        data += n;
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
    rc = g_calls->Close(m_fd);
    m_fd = -1;
    if (rc < 0)
        return fail(rc);
    rc = g_calls->Rename(m_newPath, m_resolved);
    if (rc < 0)
        return fail(rc);
    m_newPath.clear();
    m_committed = true;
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

int writeInPlace(const QByteArray& path, int64_t offset, QByteArrayView bytes)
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
    const int64_t covered = std::min<int64_t>(bytes.size(), st.st_size - offset);
    QByteArray old(qsizetype(covered), '\0');
    if (covered > 0 && g_calls->ReadAt(fd, old.data(), size_t(covered), off_t(offset)) != covered) {
        g_calls->Close(fd);
        return -EIO;
    }
    int rc = writeAllAt(fd, bytes.data(), size_t(bytes.size()), off_t(offset));
    if (rc == 0)
        rc = g_calls->Sync(fd);
    if (rc < 0) {
        writeAllAt(fd, old.constData(), size_t(old.size()), off_t(offset));
        if (offset + bytes.size() > st.st_size)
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

bool WriteInPlace(const QString& path, int64_t offset, QByteArrayView bytes, int* error)
{
    const int rc = writeInPlace(winfs::NativePath(path), offset, bytes);
    if (error)
        *error = rc < 0 ? -rc : 0;
    return rc == 0;
}

bool ReplaceFileContents(const QString& target, QByteArrayView bytes, int* error)
{
    FileReplacement file(target);
    const bool ok = file.Open() && file.Write(bytes) && file.Commit();
    if (error)
        *error = file.Error();
    return ok;
}

} // namespace fsio
