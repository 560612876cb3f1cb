#pragma once
// A file mapped into memory is backed by the file as it is now: when another program shortens it,
// or its medium fails, a read of the pages that went ends the program with SIGBUS (a read() would
// merely come short). While a MappingGuard of a mapping lives, such a read finds zeros instead, as
// bytes past the end of a file read for our formats, and Faulted() says that it happened. A SIGBUS
// anywhere else goes to the handler that was there before.

#include <cstddef>

namespace winfs {

class MappingGuard {
public:
    // Guards the `length` mapped bytes from `begin`. Valid() is false when no more mappings can be
    // guarded at once (then the mapping is not to be used).
    MappingGuard(const void* begin, std::size_t length);
    ~MappingGuard();
    MappingGuard(const MappingGuard&) = delete;
    MappingGuard& operator=(const MappingGuard&) = delete;

    bool Valid() const { return slot_ >= 0; }
    // Whether a read of the mapping found pages the file no longer had.
    bool Faulted() const;

private:
    int slot_ = -1;
};

} // namespace winfs
