#pragma once
// Free procedures over the file, path and volume functions that clsFile and colFiles are built
// from, and two text procedures. Paths use "/" as the folder separator.

#include "platform/fs/FileSearch.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace ts {

// What a legacy open of a file for reading reports (OFSTRUCT).
struct OpenFileInfo {
    bool Opened = false;     // the file could be opened for reading
    uint8_t fFixedDisk = 0;  // not 0 when the file lies on a fixed (local, non-removable) disk
    uint16_t nErrCode = 0;   // errno of a failed open, else 0
    QString szPathName;      // the absolute path of the file
};

// A calendar date and time, fields as the platform's SYSTEMTIME.
struct SystemTime {
    uint16_t wYear = 1601, wMonth = 1, wDayOfWeek = 1, wDay = 1;
    uint16_t wHour = 0, wMinute = 0, wSecond = 0, wMilliseconds = 0;
};

// The volume data of a root path.
struct VolumeInfo {
    QString RootPath;            // the root path asked about, unchanged
    QString VolumeName;          // up to the first NUL
    uint32_t SerialNumber = 0;
    uint32_t MaxComponentLength = 0;
    uint32_t FileSystemFlags = 0;
    QString FileSystemName;      // up to the first NUL
};

// Opens the path for reading, closes it at once, and returns what the open reported.
OpenFileInfo GetOpenFileInfo(const QString& path);

// Attributes, times, volume serial, size, link count and file index of a file that can be opened
// for reading; an all-zero record otherwise.
winfs::FileInformation GetFileInformation(const QString& path);

// The UTC calendar fields of a file time (milliseconds kept).
SystemTime FileTimeToSystemTime(winfs::FileTime time);

// The file time as a date and time, shown in local time. The zero file time (a failed read)
// gives 1601-01-01 00:00:00 unchanged.
QDateTime FileTimeToDate(winfs::FileTime time);

// The date and time with the record's fields, milliseconds dropped (as local time).
QDateTime SystemTimeToDate(const SystemTime& time);

// The expanded name of a file stored in compressed form; Linux has none, so the name itself for a
// file that exists, "" otherwise.
QString GetExpandedName(const QString& path);

// The text up to its first NUL character; the whole text when it holds none.
QString StripNull(const QString& text);

// The short form of the path; Linux keeps no 8.3 names, so the path itself when it exists, ""
// otherwise.
QString GetShortName(const QString& path);

// The attribute bits of the path; -1 when it names nothing.
int32_t GetAttributes(const QString& path);

// The length of the file opened for reading; 0 when any step fails.
int64_t GetFileLength(const QString& path);

// Parts of a path by flags: 4 the folder (ending in "/"), 1 the name without extension, 2 the
// extension (a "." put before it when anything precedes it). Flags 3 give name and extension.
QString SplitPath(const QString& path, int flags);

// The root of the path: "/" for an absolute path, "//server/share" for a network path written
// that way, "" for a path without a root.
QString GetPathRoot(const QString& path);

// Volume data of the file system holding the root path.
VolumeInfo GetVolumeInfo(const QString& rootPath);

// The number of directory entries (files and folders) matching the pattern; 0 when none does.
int32_t CountFiles(const QString& pattern);

// The text with the suffix appended, unless it already ends with exactly that suffix; an empty
// suffix leaves the text unchanged.
QString EnsureSuffix(const QString& text, const QString& suffix);

// Path tests of the shell's path functions, for paths written with "/": "//server/share/..."
// is the network form.
bool PathIsUNC(const QString& path);
bool PathIsUNCServer(const QString& path);       // "//server" only
bool PathIsUNCServerShare(const QString& path);  // "//server/share" only
bool PathIsNetworkPath(const QString& path);     // network form, or on a network file system

} // namespace ts
