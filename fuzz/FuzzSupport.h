#pragma once
// What the fuzz targets share: a scratch folder of the process for the files an input becomes,
// and the report of a finding that is no crash (a round trip that changed a value), which ends
// the run so that libFuzzer keeps the input.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The path of `name` in the process's scratch folder (made on first use, in TAV_FUZZ_SCRATCH or
// /dev/shm, removed at exit).
std::string ScratchPath(const std::string& name);

// Writes the bytes to the scratch file `name` and returns its path.
std::string WriteScratch(const std::string& name, const uint8_t* data, size_t size);

std::string ReadFile(const std::string& path);

// Prints the finding and ends the run as a crash would.
[[noreturn]] void Finding(const std::string& what);

} // namespace fuzz
