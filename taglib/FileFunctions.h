#pragma once
// Existence and read-only tests on the local file system.
// "Read-only" is the Windows attribute's counterpart: a file whose mode grants nobody write
// permission; making it "normal" gives its owner write permission.

#include <string>
#include <string_view>
#include <sys/types.h>

namespace FileFunctions {

// A regular file (symbolic links followed); folders and devices are not files.
bool FileExists(const std::string& path);
// Error 109 from "IsFileReadOnly" when the file does not exist; displayPath names it there.
bool IsFileReadOnly(const std::string& path, std::u16string_view displayPath);
// The file's permission bits.
mode_t FileMode(const std::string& path);

} // namespace FileFunctions
