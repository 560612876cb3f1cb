/*
 * Answers Windows-style file queries (wildcard searches, attribute bits, 1601-based times, volume
 * and drive data) from Linux system calls. A search runs from FindAll, which splits the pattern,
 * through ListFolder, which reads and sorts the folder, to a match on each name and a look-up of
 * each match. FileSearch keeps that result as a snapshot and hands it out entry by entry, so First
 * has to come before Next. Single-path queries share the same look-up, StatPath, and the same
 * translation into attribute bits, AttributesOf, so a path shows the same bits whether it is
 * searched for or asked about directly. ListFolder alone avoids a look-up per entry by relying on
 * the type the directory reports.
 */
#include "platform/fs/FileSearch.h"

#include "platform/fs/NativePath.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTimeZone>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace winfs {
namespace {

// 100-ns intervals between 1601-01-01 and 1970-01-01.
constexpr uint64_t kEpochDifference = 116444736000000000ull;

FileTime FromTimestamp(const struct statx_timestamp& t)
{
    // Seconds become 10,000,000 ticks each and nanoseconds are cut to whole ticks: 1 s and 250 ns
    // after 1970 adds 10000002 to the epoch difference. A time before 1601 would be negative and
    // wrap to a huge unsigned value, so it becomes 0.
    const int64_t ticks = int64_t(t.tv_sec) * 10000000 + t.tv_nsec / 100 + int64_t(kEpochDifference);
    return ticks < 0 ? 0 : FileTime(ticks);
}

QByteArray Native(const QString& path)
{
    return NativePath(path);
}

// What statx tells of a path.
struct PathStat {
    bool isLink = false;
    // True for anything that is not a link, and for a link whose target could be looked up. False
    // together with isLink marks a dangling link.
    bool targetExists = false;
    struct statx st {}; // of the target (of the link itself when dangling)
};

bool StatPath(const QByteArray& native, PathStat& out, bool followLinks = true)
{
    if (native.isEmpty())
        return false;
    const unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
    // The path itself is looked at first, without following, because a followed look-up could not
    // tell a link from its target, and a dangling link would seem not to exist.
    if (statx(AT_FDCWD, native.constData(), AT_SYMLINK_NOFOLLOW, mask, &out.st) != 0)
        return false;
    out.isLink = S_ISLNK(out.st.stx_mode);
    out.targetExists = !out.isLink;
    if (out.isLink && followLinks) {
        struct statx target {};
        // The second look-up goes into its own record, so that when it fails `st` still holds the
        // link's own times and mode.
        if (statx(AT_FDCWD, native.constData(), 0, mask, &target) == 0) {
            out.st = target;
            out.targetExists = true;
        }
    }
    return true;
}

FileTime CreationOf(const struct statx& st)
{
    // The mask bit tells whether the file system supplied a birth time at all. A supplied time of
    // exactly zero is also taken as absent, and the last-write time stands in.
    if ((st.stx_mask & STATX_BTIME) && (st.stx_btime.tv_sec != 0 || st.stx_btime.tv_nsec != 0))
        return FromTimestamp(st.stx_btime);
    return FromTimestamp(st.stx_mtime);
}

// Write permission as the mode bits give it to this user: the owner's, the group's or the others'
// bit, whichever class the user falls in (root included, so a file made read-only shows as such).
bool HasWritePermission(const struct statx& st)
{
    // The first class that fits decides alone, as in the kernel's own check: an owner of a file
    // with mode 0464 gets no write permission, even when the group bit would grant it.
    if (st.stx_uid == geteuid())
        return st.stx_mode & S_IWUSR;
    bool inGroup = st.stx_gid == getegid();
    if (!inGroup) {
        gid_t groups[256];
        const int n = getgroups(256, groups);
        for (int i = 0; i < n && !inGroup; ++i)
            inGroup = groups[i] == st.stx_gid;
    }
    return inGroup ? (st.stx_mode & S_IWGRP) : (st.stx_mode & S_IWOTH);
}

// Type bits come from the target, but the hidden bit comes from the name passed in, so a link ".a"
// to a plain file is hidden while a link "a" to ".b" is not. A dangling link gives
// AttrReparsePoint and AttrSystem, 0x404, and its permissions are not examined.
uint32_t AttributesOf(const QString& name, const PathStat& ps)
{
    uint32_t a = 0;
    if (ps.isLink)
        a |= AttrReparsePoint;
    if (!ps.targetExists)
        a |= AttrSystem;
    else if (S_ISDIR(ps.st.stx_mode))
        a |= AttrDirectory;
    else if (S_ISREG(ps.st.stx_mode))
        a |= AttrArchive;
    else
        a |= AttrSystem;
    if (name.startsWith(u'.') && name != u"." && name != u"..")
        a |= AttrHidden;
    if (ps.targetExists && !HasWritePermission(ps.st))
        a |= AttrReadOnly;
    if (a == 0)
        a = AttrNormal;
    return a;
}

void FillEntry(const QString& name, const PathStat& ps, FindEntry& e)
{
    e.Name = name;
    e.Attributes = AttributesOf(name, ps);
    e.CreationTime = CreationOf(ps.st);
    e.LastAccessTime = FromTimestamp(ps.st.stx_atime);
    e.LastWriteTime = FromTimestamp(ps.st.stx_mtime);
    // Depends on Attributes being set above: folders, devices and dangling links report 0, whereas
    // a link to a regular file reports the target's size.
    e.Size = (e.Attributes & (AttrDirectory | AttrSystem)) ? 0 : int64_t(ps.st.stx_size);
}

// Trailing slashes are dropped first, so "/music/a/" gives "a". The root keeps its single "/" in
// the loop and ends up with an empty name.
QString NameOf(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    const qsizetype slash = p.lastIndexOf(u'/');
    return slash < 0 ? p : p.mid(slash + 1);
}

// Glob match of case-folded texts.
bool Glob(const QString& name, const QString& pattern)
{
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            // The star starts out matching nothing; its place and the name position are remembered
            // for a retry.
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            // On a mismatch the last star takes one more character and matching resumes behind it.
            // For "abab" and "*ab" the first "ab" uses up the pattern too early, so the star grows
            // to "a", then "ab", and the second "ab" matches. Going back to the latest star is
            // enough, so no recursion is needed.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up; stars left in the pattern can match nothing, but any other character
    // left means no match.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

// The search order of one folder: "." and ".." first, then by name without regard to case, then
// exactly.
bool LessByName(const QString& a, const QString& b)
{
    const bool aDot = a == u"." || a == u"..";
    const bool bDot = b == u"." || b == u"..";
    if (aDot != bDot)
        return aDot;
    const int c = a.compare(b, Qt::CaseInsensitive);
    if (c != 0)
        return c < 0;
    // Names that differ only in case still get a fixed order ("A.mp3" before "a.mp3"), so the
    // result does not depend on the order in which the folder was read.
    return a < b;
}

// What a directory entry names, from the type the listing reports; a link, or a file system
// that reports no type, is looked up.
uint32_t KindOf(int dirFd, const char* name, unsigned char type)
{
    switch (type) {
    case DT_DIR: return AttrDirectory;
    case DT_REG: return AttrArchive;
    case DT_LNK:
    case DT_UNKNOWN: break;
    default: return AttrSystem;
    }
    struct stat st {};
    uint32_t link = 0;
    if (type == DT_UNKNOWN) {
        // Without a reported type the entry is examined unfollowed first. Anything but a link is
        // settled here, and a link falls through to the same path as DT_LNK.
        if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return AttrSystem;
        if (!S_ISLNK(st.st_mode))
            return S_ISDIR(st.st_mode) ? AttrDirectory : S_ISREG(st.st_mode) ? AttrArchive : AttrSystem;
    }
    link = AttrReparsePoint;
    if (fstatat(dirFd, name, &st, 0) != 0)
        return link | AttrSystem; // dangling
    return link | (S_ISDIR(st.st_mode) ? AttrDirectory : S_ISREG(st.st_mode) ? AttrArchive : AttrSystem);
}

} // namespace

FileTime FileTimeFromDateTime(const QDateTime& utc)
{
    if (!utc.isValid())
        return 0;
    const int64_t ticks = utc.toMSecsSinceEpoch() * 10000 + int64_t(kEpochDifference);
    return ticks < 0 ? 0 : FileTime(ticks);
}

QDateTime DateTimeFromFileTime(FileTime time)
{
    // Both terms are divided before the subtraction, so the values fit a signed 64-bit number.
    // Parts below a millisecond are dropped: 12345 ticks count as 1 ms.
    const int64_t msecs = int64_t(time / 10000) - int64_t(kEpochDifference / 10000);
    return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc());
}

bool MatchesPattern(const QString& name, const QString& pattern)
{
    return NamePattern(pattern).Matches(name);
}

// Glob compares characters exactly, so the pattern is folded here and each name in Matches; both
// sides have to be folded the same way.
NamePattern::NamePattern(const QString& pattern) : folded_(pattern.toCaseFolded()) {}

bool NamePattern::Matches(const QString& name) const
{
    const QString n = name.toCaseFolded();
    const QString& p = folded_;
    if (Glob(n, p))
        return true;
    // For "a.*" this retries with "a", and for "*.*" with "*", which is how names without a dot
    // get matched.
    if (p.endsWith(u".*") && Glob(n, p.chopped(2)))
        return true;
    // For "*." this retries with "*". The check for a dot is essential, since "*" alone would also
    // accept "a.mp3".
    if (p.endsWith(u'.') && !n.contains(u'.') && Glob(n, p.chopped(1)))
        return true;
    return false;
}

void SplitPattern(const QString& pattern, QString& folder, QString& namePattern)
{
    const qsizetype slash = pattern.lastIndexOf(u'/');
    // Keeping the "/" lets FindAll join folder and name by plain concatenation, also when the
    // folder is empty.
    folder = slash < 0 ? QString() : pattern.left(slash + 1);
    namePattern = slash < 0 ? pattern : pattern.mid(slash + 1);
}

uint32_t GetFileAttributes(const QString& path)
{
    const QByteArray native = Native(path);
    PathStat ps;
    if (!StatPath(native, ps))
        return InvalidAttributes;
    return AttributesOf(NameOf(path), ps);
}

bool SetFileAttributes(const QString& path, uint32_t attributes)
{
    const QByteArray native = Native(path);
    PathStat ps;
    if (!StatPath(native, ps) || !ps.targetExists)
        return false;
    const mode_t old = ps.st.stx_mode & 07777;
    // Setting read-only clears all three write bits, but clearing it grants write to the owner
    // alone: 0666 becomes 0444 and then 0644, not 0666 again. For a link, both the mode read and
    // the chmod concern the target. An unchanged mode succeeds without a chmod, so it works on
    // files of other owners too.
    const mode_t mode = (attributes & AttrReadOnly) ? (old & ~mode_t(0222)) : (old | S_IWUSR);
    return mode == old || chmod(native.constData(), mode) == 0;
}

bool GetEntry(const QString& path, FindEntry& out)
{
    const QByteArray native = Native(path);
    PathStat ps;
    if (!StatPath(native, ps))
        return false;
    FillEntry(NameOf(path), ps, out);
    return true;
}

std::vector<FindEntry> FindAll(const QString& pattern)
{
    std::vector<FindEntry> found;
    QString folder, namePattern;
    SplitPattern(pattern, folder, namePattern);
    if (namePattern.isEmpty())
        return found; // no name to match, as FindFirstFile fails on "folder/"
    const NamePattern matcher(namePattern);
    // The listing comes in search order, "." and ".." included where they belong.
    for (const FolderEntry& listed : ListFolder(folder)) {
        if (!matcher.Matches(listed.Name))
            continue;
        const bool dots = listed.Name == u"." || listed.Name == u"..";
        const QString path = (dots && folder.isEmpty() ? QStringLiteral("./") : folder) + listed.Name;
        PathStat ps;
        if (!StatPath(Native(path), ps))
            continue; // vanished meanwhile
        FindEntry e;
        FillEntry(listed.Name, ps, e);
        found.push_back(std::move(e));
    }
    return found;
}

std::vector<FolderEntry> ListFolder(const QString& folder)
{
    std::vector<FolderEntry> entries;
    const QByteArray native = folder.isEmpty() ? QByteArray(".") : Native(folder);
    DIR* dir = opendir(native.constData());
    if (!dir)
        return entries;
    const int fd = dirfd(dir);
    // "." and ".." as every folder but the root lists them; the root is its own parent.
    struct stat self {}, parent {};
    // In the root ".." leads back to the same folder. Device and inode are compared together
    // because inode numbers repeat across file systems.
    const bool root = fstatat(fd, ".", &self, 0) == 0 && fstatat(fd, "..", &parent, 0) == 0 &&
                      self.st_dev == parent.st_dev && self.st_ino == parent.st_ino;
    while (const dirent* d = readdir(dir)) {
        const bool dots = std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0;
        if (dots && root)
            continue;
        FolderEntry e;
        // The name is copied out at once, since the next readdir may overwrite the record `d`
        // points to.
        e.Name = PathFromNative(QByteArrayView(d->d_name));
        e.Kind = dots ? AttrDirectory : KindOf(fd, d->d_name, d->d_type);
        entries.push_back(std::move(e));
    }
    // This also closes `fd`, which belongs to `dir`, so the look-ups by KindOf have to be finished
    // by now.
    closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return LessByName(a.Name, b.Name); });
    return entries;
}

bool FileSearch::First(const QString& pattern, FindEntry& out)
{
    // The whole result is gathered here, so later changes in the folder do not show up in Next. A
    // further First drops the old result and starts again.
    entries_ = FindAll(pattern);
    next_ = 0;
    return Next(out);
}

bool FileSearch::Next(FindEntry& out)
{
    // At the end `out` is left as it was. After Close the list is empty, so Next returns false
    // here as well.
    if (next_ >= entries_.size())
        return false;
    out = entries_[next_++];
    return true;
}

void FileSearch::Close()
{
    entries_.clear();
    next_ = 0;
}

bool GetVolumeSerial(const QString& path, uint32_t& out)
{
    PathStat ps;
    if (!StatPath(Native(path), ps))
        return false;
    // Major 8, minor 1 gives 0x800001. A major number of 4096 or more reaches past 32 bits, and
    // the XOR folds that upper part back in. GetFileInformation computes its serial the same way;
    // the two have to stay alike for their serials to be comparable.
    const uint64_t dev = (uint64_t(ps.st.stx_dev_major) << 20) | ps.st.stx_dev_minor;
    out = uint32_t(dev ^ (dev >> 32));
    return true;
}

bool GetVolumeData(const QString& path, VolumeData& out)
{
    out = VolumeData();
    const QByteArray native = Native(path);
    struct statvfs vfs {};
    if (native.isEmpty() || statvfs(native.constData(), &vfs) != 0)
        return false;
    // The result is not checked: if this look-up fails, the serial stays 0 and the rest is still
    // filled in.
    GetVolumeSerial(path, out.SerialNumber);
    out.MaxComponentLength = uint32_t(vfs.f_namemax);
    out.FileSystemFlags = 0x1 | 0x2 | 0x4; // case-sensitive search, case-preserved names, Unicode
    if (vfs.f_flag & ST_RDONLY)
        out.FileSystemFlags |= 0x80000;
    out.FileSystemName = QString::fromLatin1(QStorageInfo(path).fileSystemType());
    return true;
}

uint32_t GetDriveType(const QString& path)
{
    PathStat ps;
    if (!StatPath(Native(path), ps) || !ps.targetExists)
        return DriveNoRootDir;
    const QStorageInfo storage(path);
    if (!storage.isValid())
        return DriveUnknown;
    const QByteArray type = storage.fileSystemType().toLower();
    static const char* const remote[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "afs", "ncpfs",
                                         "ceph", "glusterfs", "fuse.sshfs", "davfs", "fuse.davfs2"};
    // Types are compared whole, not by prefix, so each variant such as "nfs4" or "fuse.sshfs"
    // needs its own entry.
    for (const char* r : remote)
        if (type == r)
            return DriveRemote;
    if (type == "tmpfs" || type == "ramfs")
        return DriveRamDisk;
    if (type == "iso9660" || type == "udf")
        return DriveCdRom;
    // A block device whose disk the kernel marks removable (USB sticks, card readers).
    const QByteArray device = storage.device();
    if (device.startsWith("/dev/")) {
        const QString sys = QFileInfo(QStringLiteral("/sys/class/block/") + QString::fromLatin1(device.mid(5)))
                                .canonicalFilePath();
        // For a partition such as /dev/sdb1 the resolved sysfs folder lies inside that of its
        // disk, and the flag is kept with the disk, hence the look in the parent. A whole disk has
        // it in its own folder. An empty `sys` means no such sysfs entry, and the drive counts as
        // fixed.
        for (const QString& dir : {sys, QFileInfo(sys).path()}) {
            QFile flag(dir + QStringLiteral("/removable"));
            if (!sys.isEmpty() && flag.open(QIODevice::ReadOnly) && flag.read(1) == "1")
                return DriveRemovable;
        }
    }
    return DriveFixed;
}

bool GetFileInformation(const QString& path, FileInformation& out)
{
    out = FileInformation();
    const QByteArray native = Native(path);
    if (native.isEmpty())
        return false;
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer.
    const int fd = open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct statx st {};
    // Asking by descriptor describes the very file that was opened, even if the path is renamed or
    // replaced meanwhile. Folders can be opened read-only too, so they are turned away here.
    const bool ok = statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &st) == 0 &&
                    !S_ISDIR(st.stx_mode);
    close(fd);
    if (!ok)
        return false;
    PathStat ps;
    ps.targetExists = true;
    ps.st = st;
    ps.isLink = false;
    struct statx self {};
    // The open followed any link, so the descriptor cannot tell whether the path is one; the path
    // is looked at once more, unfollowed. If that fails, the file is reported as no link.
    if (statx(AT_FDCWD, native.constData(), AT_SYMLINK_NOFOLLOW, STATX_TYPE, &self) == 0)
        ps.isLink = S_ISLNK(self.stx_mode);
    out.Attributes = AttributesOf(NameOf(path), ps);
    out.CreationTime = CreationOf(st);
    out.LastAccessTime = FromTimestamp(st.stx_atime);
    out.LastWriteTime = FromTimestamp(st.stx_mtime);
    const uint64_t dev = (uint64_t(st.stx_dev_major) << 20) | st.stx_dev_minor;
    out.VolumeSerialNumber = uint32_t(dev ^ (dev >> 32));
    out.Size = int64_t(st.stx_size);
    out.NumberOfLinks = st.stx_nlink;
    out.FileIndex = st.stx_ino;
    return true;
}

} // namespace winfs
