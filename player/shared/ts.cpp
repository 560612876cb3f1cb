/*
 * Reads facts about files, paths and volumes through the winfs layer and returns them by value; a
 * failed read shows up as an empty text, a zero or a -1 in the result. SplitPath, GetPathRoot and
 * the PathIsUNC tests only examine text, so they also work on paths that do not exist. File times
 * run from GetFileInformation through FileTimeToDate, where 0 means that no time could be read.
 */
#include "shared/ts.h"

#include "platform/fs/NativePath.h"
#include "platform/fs/ReadOnlyFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ts {

OpenFileInfo GetOpenFileInfo(const QString& path)
{
    OpenFileInfo info;
    info.szPathName = QFileInfo(path).absoluteFilePath();
    const QByteArray native = winfs::NativePath(path);
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer, and O_CLOEXEC keeps the
    // descriptor out of programs started meanwhile. An empty native name skips the open, so errno
    // would be stale and ENOENT is reported instead.
    const int fd = native.isEmpty() ? -1 : open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        info.nErrCode = uint16_t(native.isEmpty() ? ENOENT : errno);
        return info;
    }
    struct stat st {};
    // Linux lets a folder be opened read-only, so a successful open does not yet prove that the
    // path is a file.
    const bool isDir = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    close(fd);
    if (isDir) { // the legacy open takes files only
        info.nErrCode = EISDIR;
        return info;
    }
    info.Opened = true;
    // Reached only after a successful open, so a file that cannot be opened reports 0 whatever
    // disk it lies on.
    info.fFixedDisk = winfs::GetDriveType(path) == winfs::DriveFixed ? 1 : 0;
    return info;
}

winfs::FileInformation GetFileInformation(const QString& path)
{
    winfs::FileInformation info;
    winfs::GetFileInformation(path, info); // leaves the record all zero on failure
    return info;
}

SystemTime FileTimeToSystemTime(winfs::FileTime time)
{
    const QDateTime utc = winfs::DateTimeFromFileTime(time);
    SystemTime st;
    st.wYear = uint16_t(utc.date().year());
    st.wMonth = uint16_t(utc.date().month());
    st.wDay = uint16_t(utc.date().day());
    st.wDayOfWeek = uint16_t(utc.date().dayOfWeek() % 7); // Sunday is 0
    st.wHour = uint16_t(utc.time().hour());
    st.wMinute = uint16_t(utc.time().minute());
    st.wSecond = uint16_t(utc.time().second());
    st.wMilliseconds = uint16_t(utc.time().msec());
    return st;
}

QDateTime FileTimeToDate(winfs::FileTime time)
{
    // Zero must not go through toLocalTime: in a zone behind UTC it would slip back into 1600. Its
    // UTC fields are relabelled as local time instead.
    if (time == 0)
        return SystemTimeToDate(FileTimeToSystemTime(0));
    const QDateTime local = winfs::DateTimeFromFileTime(time).toLocalTime();
    const QTime t = local.time();
    // Rebuilt from whole seconds, which drops the milliseconds just as SystemTimeToDate does.
    return QDateTime(local.date(), QTime(t.hour(), t.minute(), t.second()), Qt::LocalTime);
}

QDateTime SystemTimeToDate(const SystemTime& time)
{
    return QDateTime(QDate(time.wYear, time.wMonth, time.wDay), QTime(time.wHour, time.wMinute, time.wSecond),
                     Qt::LocalTime);
}

namespace {

bool Exists(const QString& path)
{
    return winfs::GetFileAttributes(path) != winfs::InvalidAttributes;
}

} // namespace

QString GetExpandedName(const QString& path)
{
    return Exists(path) ? StripNull(path) : QString();
}

QString StripNull(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QString GetShortName(const QString& path)
{
    return Exists(path) ? StripNull(path) : QString();
}

int32_t GetAttributes(const QString& path)
{
    return int32_t(winfs::GetFileAttributes(path));
}

int64_t GetFileLength(const QString& path)
{
    // A regular file only: opening a FIFO or device could block or never end.
    const uint32_t attributes = winfs::GetFileAttributes(path);
    if (attributes == winfs::InvalidAttributes || (attributes & (winfs::AttrDirectory | winfs::AttrSystem)))
        return 0;
    const winfs::ReadOnlyFile file(path);
    // The attributes can be readable while the file itself is not, so the open may still fail and
    // give 0.
    return file.IsOpen() ? file.Size() : 0;
}

QString SplitPath(const QString& path, int flags)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    const QString folder = path.left(slash + 1);
    QString name, extension;
    // A dot counts only after the last "/": "/a.b/c" has the name "c" and no extension.
    // "/m/a.tar.gz" splits into "a.tar" and "gz", and ".bashrc" into an empty name and "bashrc".
    // Without a "/" slash is -1, so the folder is empty and the same sums still hold.
    if (dot > slash) {
        name = path.mid(slash + 1, dot - slash - 1);
        extension = path.mid(dot + 1);
    } else {
        name = path.mid(slash + 1);
    }
    QString result;
    if (flags & 4)
        result += folder;
    if (flags & 1)
        result += name;
    if (flags & 2) {
        if (!result.isEmpty())
            result += u'.';
        result += extension;
    }
    return result;
}

QString GetPathRoot(const QString& path)
{
    const QString p = StripNull(path);
    if (PathIsUNC(p)) {
        // "//server/share" and what follows: the root is server and share.
        const qsizetype serverEnd = p.indexOf(u'/', 2);
        // For "//srv/music/a.mp3" serverEnd is 5 and shareEnd is 11, which gives "//srv/music". A
        // path that stops at the server or the share is its own root.
        if (serverEnd < 0)
            return p;
        const qsizetype shareEnd = p.indexOf(u'/', serverEnd + 1);
        return shareEnd < 0 ? p : p.left(shareEnd);
    }
    // Tested after the network form, because "//server" begins with "/" too.
    if (p.startsWith(u'/'))
        return QStringLiteral("/");
    return QString();
}

VolumeInfo GetVolumeInfo(const QString& rootPath)
{
    VolumeInfo info;
    info.RootPath = rootPath;
    winfs::VolumeData data;
    // When the lookup fails, the numbers stay 0 and the names empty; RootPath is set either way.
    if (winfs::GetVolumeData(StripNull(rootPath), data)) {
        info.VolumeName = StripNull(data.VolumeName);
        info.SerialNumber = data.SerialNumber;
        info.MaxComponentLength = data.MaxComponentLength;
        info.FileSystemFlags = data.FileSystemFlags;
        info.FileSystemName = StripNull(data.FileSystemName);
    }
    return info;
}

int32_t CountFiles(const QString& pattern)
{
    return int32_t(winfs::FindAll(pattern).size());
}

QString EnsureSuffix(const QString& text, const QString& suffix)
{
    if (suffix.isEmpty() || text.endsWith(suffix, Qt::CaseSensitive))
        return text;
    return text + suffix;
}

bool PathIsUNC(const QString& path)
{
    return path.startsWith(QStringLiteral("//"));
}

bool PathIsUNCServer(const QString& path)
{
    // The size test rejects a bare "//", which names no server.
    return PathIsUNC(path) && path.size() > 2 && !path.mid(2).contains(u'/');
}

bool PathIsUNCServerShare(const QString& path)
{
    if (!PathIsUNC(path))
        return false;
    const QStringList parts = path.mid(2).split(u'/');
    // A closing "/" adds an empty third part, so "//srv/music" passes and "//srv/music/" does not.
    return parts.size() == 2 && !parts[0].isEmpty() && !parts[1].isEmpty();
}

bool PathIsNetworkPath(const QString& path)
{
    // The "//" form counts as a network path even when nothing exists there; other paths must
    // exist before their drive type is asked for.
    return PathIsUNC(path) || (Exists(path) && winfs::GetDriveType(path) == winfs::DriveRemote);
}

} // namespace ts
