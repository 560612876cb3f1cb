/*
 * Gives a fuzz target real files to work on: bytes go into a folder made once per process, are
 * read back whole for comparison, and any failure along the way aborts.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fuzz {

namespace {

std::string& scratchFolder()
{
    static std::string folder;
    if (folder.empty()) {
        const char* base = std::getenv("TAV_FUZZ_SCRATCH");
        std::string root = base && *base ? base : (std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp");
        std::string pattern = root + "/tav-fuzz-XXXXXX";
        // Replaces the X's in place, so the folder is remembered only once it exists.
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        folder = pattern;
        // Registered after the static string is constructed, so it runs before that string is
        // destroyed; the call inside finds the name set and creates nothing.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchFolder(), ignored);
        });
    }
    return folder;
}

} // namespace

std::string ScratchPath(const std::string& name)
{
    return scratchFolder() + "/" + name;
}

std::string WriteScratch(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = ScratchPath(name);
    // Truncating matters when a name is reused: a shorter input must not keep the tail of a longer
    // one.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
    return path;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Finding(const std::string& what)
{
    std::fprintf(stderr, "FINDING: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace fuzz
