#include "platform/ui/WorkBatches.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <vector>

namespace ui {

int64_t BatchCount(int64_t count, int64_t size)
{
    return count <= 0 || size <= 0 ? 0 : 1 + (count - 1) / size;
}

void RunBatches(QThreadPool& pool, int64_t count, int64_t size,
                const std::function<void(int64_t batch, int64_t first, int64_t last)>& work)
{
    const int64_t batches = BatchCount(count, size);
    // Each batch keeps what it threw, so that one failure neither stops the others half way nor
    // leaves the pool with an exception it does not know.
    std::vector<std::exception_ptr> failures(static_cast<size_t>(batches));
    std::atomic<int64_t> next{0};
    const auto takeBatches = [&] {
        for (int64_t batch = next++; batch < batches; batch = next++) {
            const int64_t first = 1 + batch * size;
            try {
                work(batch, first, std::min(count, first + size - 1));
            } catch (...) {
                failures[size_t(batch)] = std::current_exception();
            }
        }
    };

    // Helpers only on threads that are free now: the caller takes every batch that no helper
    // took, so nothing waits for a thread the pool may never give. With the caller they leave
    // one core of the machine to the rest of the program (the window's thread, while start-up
    // reads a long list beside it).
    const int64_t helpers = std::min<int64_t>(batches - 1, std::max(1, QThread::idealThreadCount() - 2));
    std::mutex lock;
    std::condition_variable ended;
    int64_t helping = 0;
    for (int64_t helper = 1; helper <= helpers; ++helper) {
        {
            const std::lock_guard<std::mutex> guard(lock);
            ++helping;
        }
        const bool started = pool.tryStart([&] {
            takeBatches();
            const std::lock_guard<std::mutex> guard(lock);
            if (--helping == 0)
                ended.notify_all();
        });
        if (!started) {
            const std::lock_guard<std::mutex> guard(lock);
            --helping;
            break;
        }
    }
    takeBatches();
    {
        std::unique_lock<std::mutex> guard(lock);
        ended.wait(guard, [&] { return helping == 0; });
    }
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

} // namespace ui
