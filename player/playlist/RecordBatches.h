#pragma once
// Work on the records 1..N of a long list in batches of consecutive records that run at the same
// time on the thread pool the caller hands in (ui::RunBatches, in batches of the size here).
// Work of one batch runs in one thread alone.
//
// The batches of a given N are always the same, so that work which reads what an earlier pass
// made batch by batch (the texts a batch of the file's records shares) stays within what one
// thread made.

#include <cstdint>
#include <functional>

class QThreadPool;

namespace RecordBatches {

// Records in a batch (the last one may hold fewer).
inline constexpr int32_t Size = 4096;

// How many batches records 1..count make.
int32_t Count(int32_t count);

// Calls work(batch, first, last) once for each batch of records 1..count (batches numbered from
// 0) and returns when every call has returned. When calls threw, the first batch's exception is
// thrown again here, after all of them ended.
void Run(QThreadPool& pool, int32_t count, const std::function<void(int32_t batch, int32_t first, int32_t last)>& work);

} // namespace RecordBatches
