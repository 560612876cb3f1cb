#pragma once
// Existence and read-only tests and the name of the temporary file, on the local file system.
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
// The file a path names, symbolic links resolved (the path itself when it cannot be resolved):
// a replacement goes beside that file and takes its name, so that a link keeps pointing at it.
std::string ResolvedPath(const std::string& path);
// The temporary files that replace a file are ours by their names alone: beside the file, a
// dot, the file's name (cut to fit), ".tagloom-" and six random letters or digits.
std::string TempFilePrefix(const std::string& path); // the folder included
std::string MakeTempFileName(const std::string& path);
// Whether a name in the file's folder is one of the file's temporary names.
bool IsTempFileName(const std::string& path, const std::string& entryName);

} // namespace FileFunctions
