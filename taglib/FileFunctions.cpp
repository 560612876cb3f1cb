/*
 * Answers questions about a file's existence and mode, and makes and recognises the names of its
 * temporary files. MakeTempFileName and IsTempFileName both build on TempNamePrefix, so a change
 * to the name pattern reaches the two together. Nothing here creates, changes or removes a file.
 */
#include "taglib/FileFunctions.h"

#include "taglib/ErrConsts.h"

#include <cstring>
#include <climits>
#include <cstdlib>
#include <random>
#include <sys/stat.h>

namespace FileFunctions {

bool FileExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

mode_t FileMode(const std::string& path)
{
    struct stat st;
    // A file that cannot be examined gives 0, the same as a file with no permission bits at all.
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

bool IsFileReadOnly(const std::string& path, std::u16string_view displayPath)
{
    // Must come before the mode test: FileMode gives 0 for a missing file, which would pass for
    // read-only.
    if (!FileExists(path))
        ErrConsts::RaiseError(ErrConsts::ErrFileNotFound, u"IsFileReadOnly", {u"%FILE%"},
                              {std::u16string(displayPath)});
    // One write bit for anyone is enough to be writable: 0444 is read-only, 0464 is not.
    return (FileMode(path) & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

std::string ResolvedPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

namespace {

constexpr char kTempMarker[] = ".tagloom-";
constexpr std::size_t kRandomLength = 6;
constexpr char kRandomChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string FolderOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    // The slash is kept so that a name can be appended directly; a bare file name gives an empty
    // folder.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The name part of the temporary names: a dot, the file's name cut so that the whole name fits
// in a folder entry, and the marker.
std::string TempNamePrefix(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // With a NAME_MAX of 255 this leaves 255 - 1 - 9 - 6 = 239 bytes for the file's name; sizeof
    // counts the closing NUL, hence its - 1.
    const std::size_t room = NAME_MAX - 1 - (sizeof kTempMarker - 1) - kRandomLength;
    if (name.size() > room)
        name.resize(room);
    return "." + name + kTempMarker;
}

} // namespace

std::string TempFilePrefix(const std::string& path) { return FolderOf(path) + TempNamePrefix(path); }

std::string MakeTempFileName(const std::string& path)
{
    static std::mt19937 random{std::random_device{}()};
    // The bounds are inclusive. The array holds 62 characters and a NUL, so sizeof - 2 = 61 is the
    // last usable index.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kRandomChars - 2);
    std::string candidate = TempFilePrefix(path);
    for (std::size_t i = 0; i < kRandomLength; ++i)
        candidate += kRandomChars[pick(random)];
    // The name is not tested for being free; an exclusive create such as FileOps::CreateExclusive
    // finds that out.
    return candidate;
}

bool IsTempFileName(const std::string& path, const std::string& entryName)
{
    const std::string prefix = TempNamePrefix(path);
    if (entryName.size() != prefix.size() + kRandomLength || entryName.compare(0, prefix.size(), prefix) != 0)
        return false;
    // strchr also finds the closing NUL of kRandomChars, so a zero character needs its own test.
    for (std::size_t i = prefix.size(); i < entryName.size(); ++i)
        if (entryName[i] == 0 || !std::strchr(kRandomChars, entryName[i]))
            return false;
    return true;
}

} // namespace FileFunctions
