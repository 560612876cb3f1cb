/*
 * Counts and runs batches with the same Size, so batch numbers agree.
 */
#include "playlist/RecordBatches.h"

#include "platform/ui/WorkBatches.h"

namespace RecordBatches {

int32_t Count(int32_t count)
{
    return int32_t(ui::BatchCount(count, Size));
}

void Run(QThreadPool& pool, int32_t count, const std::function<void(int32_t batch, int32_t first, int32_t last)>& work)
{
    // Batch numbers and bounds stay within count, so narrowing to int32_t loses nothing.
    ui::RunBatches(pool, count, Size, [&](int64_t batch, int64_t first, int64_t last) {
        work(int32_t(batch), int32_t(first), int32_t(last));
    });
}

} // namespace RecordBatches
