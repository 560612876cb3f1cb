#pragma once
// Directory search with the rules of the Windows FindFirstFile family, over the Linux file system:
// the pattern is a folder followed by a name pattern; "*" and "?" match without regard to case;
// the entries of one folder come sorted by name (case-insensitively, then exactly), "." and ".."
// first, as NTFS lists them. Attributes are given as Windows attribute bits.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

namespace winfs {

// Windows attribute bits.
enum Attribute : uint32_t {
    AttrReadOnly = 0x1,      // no write permission for this user
    AttrHidden = 0x2,        // the name begins with "."
    AttrSystem = 0x4,        // devices, FIFOs, sockets and dangling symbolic links
    AttrDirectory = 0x10,
    AttrArchive = 0x20,      // every regular file
    AttrNormal = 0x80,       // only when no other bit is set
    AttrReparsePoint = 0x400 // a symbolic link (the other bits describe its target)
};
constexpr uint32_t InvalidAttributes = 0xFFFFFFFFu; // the path names nothing

// File times as Windows keeps them: 100-nanosecond intervals since 1601-01-01 00:00:00 UTC.
using FileTime = uint64_t;
FileTime FileTimeFromDateTime(const QDateTime& utc);
// 0 gives 1601-01-01 00:00:00 UTC.
QDateTime DateTimeFromFileTime(FileTime time);

struct FindEntry {
    QString Name;            // the entry's name, without folder
    uint32_t Attributes = 0;
    FileTime CreationTime = 0;   // birth time where the file system keeps one, else last-write time
    FileTime LastAccessTime = 0;
    FileTime LastWriteTime = 0;
    int64_t Size = 0;        // 0 for folders
};

// True when the name matches the pattern: "*" any run of characters, "?" one character, other
// characters compared without regard to case. As on Windows, a pattern ending in ".*" also matches
// a name without a dot before it ("*.*" matches every name, "a.*" matches "a"), and a pattern
// ending in "." matches a name without any dot ("*." matches "README").
bool MatchesPattern(const QString& name, const QString& pattern);

// A name pattern prepared once for many names (MatchesPattern folds the pattern at every call).
class NamePattern {
public:
    explicit NamePattern(const QString& pattern);
    bool Matches(const QString& name) const;

private:
    QString folded_;
};

// Splits "folder/namepattern" at the last "/" (folder keeps its "/"; "" when there is none, meaning
// the current folder).
void SplitPattern(const QString& pattern, QString& folder, QString& namePattern);

// The attribute bits of one path (the entry itself for a symbolic link, with AttrReparsePoint, and
// its target's bits), or InvalidAttributes when the path names nothing.
uint32_t GetFileAttributes(const QString& path);

// Sets the attributes that Linux can hold: the read-only bit removes or grants write permission.
// Other bits are ignored. False when the path names nothing or the mode cannot be changed.
bool SetFileAttributes(const QString& path, uint32_t attributes);

// Full data of one path, as FindEntry; false when it names nothing.
bool GetEntry(const QString& path, FindEntry& out);

// A search in progress: FindFirstFile, FindNextFile, FindClose.
class FileSearch {
public:
    FileSearch() = default;
    // Starts the search; false (and no entry) when nothing matches or the folder cannot be read.
    bool First(const QString& pattern, FindEntry& out);
    // The next entry; false when there are no more.
    bool Next(FindEntry& out);
    void Close();

private:
    std::vector<FindEntry> entries_;
    size_t next_ = 0;
};

// Every entry that matches the pattern, in search order; nothing for an empty name pattern (a path
// ending in "/").
std::vector<FindEntry> FindAll(const QString& pattern);

// One entry of a folder as a listing gives it: the name, and what the entry names, without the
// times, sizes and permissions that FindEntry carries (so that plain files and folders need no
// look-up of their own).
struct FolderEntry {
    QString Name;
    // AttrDirectory, AttrArchive (a regular file) or AttrSystem (anything else, a dangling link
    // included) for what the entry names, a symbolic link's target for a link, which also has
    // AttrReparsePoint. No other bits.
    uint32_t Kind = 0;
};

// Every entry of a folder (a path ending in "/", or "" for the current folder) in search order,
// "." and ".." included where FindAll lists them; nothing when it is no folder or cannot be read.
// One pass over the folder: it serves a search of its subfolders and of a pattern at once.
std::vector<FolderEntry> ListFolder(const QString& folder);

// Data of the file system that holds the path.
struct VolumeData {
    QString VolumeName;          // Linux keeps no label for a mount point here: always ""
    uint32_t SerialNumber = 0;   // from the device number
    uint32_t MaxComponentLength = 0;
    uint32_t FileSystemFlags = 0; // Windows flag bits: case-sensitive 0x1, case-preserved 0x2,
                                  // Unicode 0x4, read-only volume 0x80000
    QString FileSystemName;      // as the mount table names it ("ext4", "tmpfs")
};
bool GetVolumeData(const QString& path, VolumeData& out);

// Windows drive-type codes.
enum DriveType : uint32_t {
    DriveUnknown = 0, DriveNoRootDir = 1, DriveRemovable = 2, DriveFixed = 3, DriveRemote = 4,
    DriveCdRom = 5, DriveRamDisk = 6
};
// The drive type of the file system that holds the path: remote for network file systems, RAM
// disk for tmpfs/ramfs, CD-ROM for iso9660/udf, fixed otherwise; no root dir when the path names
// nothing.
uint32_t GetDriveType(const QString& path);

// The serial number of the volume holding the path (from its device number); false when the path
// names nothing.
bool GetVolumeSerial(const QString& path, uint32_t& out);

// Identity and link data of an open-able file (BY_HANDLE_FILE_INFORMATION).
struct FileInformation {
    uint32_t Attributes = 0;
    FileTime CreationTime = 0;
    FileTime LastAccessTime = 0;
    FileTime LastWriteTime = 0;
    uint32_t VolumeSerialNumber = 0;
    int64_t Size = 0;
    uint32_t NumberOfLinks = 0;
    uint64_t FileIndex = 0;      // the inode number
};
// False, and an all-zero record, when the path cannot be opened for reading.
bool GetFileInformation(const QString& path, FileInformation& out);

} // namespace winfs
