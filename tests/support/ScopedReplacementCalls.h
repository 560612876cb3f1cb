#pragma once
// Installs the system calls of every file replacement for the life of the object. Qt-free, for
// the tag library's tests too.

#include "platform/fs/FileReplacement.h"

namespace testsupport {

class ScopedReplacementCalls {
public:
    explicit ScopedReplacementCalls(fsio::ReplacementCalls& calls) { fsio::SetReplacementCalls(&calls); }
    ~ScopedReplacementCalls() { fsio::SetReplacementCalls(nullptr); }
    ScopedReplacementCalls(const ScopedReplacementCalls&) = delete;
    ScopedReplacementCalls& operator=(const ScopedReplacementCalls&) = delete;
};

} // namespace testsupport
