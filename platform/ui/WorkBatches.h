#pragma once
// Work on numbered items 1..N in batches of consecutive items that run at the same time on a
// thread pool the caller hands in; the calling thread takes batches too, so a pool whose threads
// are all busy (or a pool of one thread that the caller itself runs on) still gets the work done.
// With the caller, at most one thread fewer than the machine has cores work on the batches. Work
// of one batch runs in one thread alone.

#include <cstdint>
#include <functional>

class QThreadPool;

namespace ui {

// How many batches of `size` items the items 1..count make.
int64_t BatchCount(int64_t count, int64_t size);

// Calls work(batch, first, last) once for each batch of `size` items of 1..count (batches
// numbered from 0) and returns when every call has returned. When calls threw, the exception of
// the lowest-numbered batch that threw is thrown again here, after all of them ended.
void RunBatches(QThreadPool& pool, int64_t count, int64_t size,
                const std::function<void(int64_t batch, int64_t first, int64_t last)>& work);

} // namespace ui
