/*
 * Answers existence, permission and read-only questions with a fresh stat on each call, so an
 * answer holds only for that moment.
 */
#include "taglib/FileFunctions.h"

#include "taglib/ErrConsts.h"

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
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

bool IsFileReadOnly(const std::string& path, std::u16string_view displayPath)
{
    // This test must come first: FileMode gives 0 for a missing file, which would otherwise pass
    // as read-only.
    if (!FileExists(path))
        ErrConsts::RaiseError(ErrConsts::ErrFileNotFound, u"IsFileReadOnly", {u"%FILE%"},
                              {std::u16string(displayPath)});
    return (FileMode(path) & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

} // namespace FileFunctions
