#include "taglib/FileFunctions.h"

#include "taglib/ErrConsts.h"

#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>
#include <thread>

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
    if (!FileExists(path))
        ErrConsts::RaiseError(ErrConsts::ErrFileNotFound, u"IsFileReadOnly", {u"%FILE%"},
                              {std::u16string(displayPath)});
    return (FileMode(path) & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

std::string ResolvedPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

std::string MakeTempFileName(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string candidate = path + ".new";
    struct stat st;
    // lstat: any entry of that name, a dangling link included, makes the name taken.
    while (lstat(candidate.c_str(), &st) == 0) {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[16];
        std::strftime(stamp, sizeof stamp, "%H%M%S-", &local);
        std::string next = folder + stamp + name;
        if (next == candidate) // the clock has not moved on yet
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        candidate = next;
    }
    return candidate;
}

} // namespace FileFunctions
