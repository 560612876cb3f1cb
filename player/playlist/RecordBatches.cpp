#include "playlist/RecordBatches.h"

#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <exception>
#include <numeric>
#include <vector>

namespace RecordBatches {

namespace {

// The batches' threads: with the calling thread, which takes batches too, one fewer than the
// machine has cores, so that the window's thread keeps one (start-up reads a long list while the
// windows are being built).
QThreadPool& Workers()
{
    static QThreadPool* const pool = [] {
        auto* workers = new QThreadPool;
        workers->setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 2));
        return workers;
    }();
    return *pool;
}

} // namespace

int32_t Count(int32_t count)
{
    return count <= 0 ? 0 : 1 + (count - 1) / Size;
}

void Run(int32_t count, const std::function<void(int32_t batch, int32_t first, int32_t last)>& work)
{
    RunSized(count, Size, [&](int64_t batch, int64_t first, int64_t last) { work(int32_t(batch), int32_t(first), int32_t(last)); });
}

void RunSized(int64_t count, int64_t size, const std::function<void(int64_t batch, int64_t first, int64_t last)>& work)
{
    const int64_t batches = count <= 0 || size <= 0 ? 0 : 1 + (count - 1) / size;
    const auto runBatch = [&](int64_t batch) {
        const int64_t first = 1 + batch * size;
        work(batch, first, std::min(count, first + size - 1));
    };
    if (batches <= 1) {
        if (batches == 1)
            runBatch(0);
        return;
    }
    // Each batch keeps what it threw, so that one failure neither stops the others half way nor
    // leaves the pool with an exception it does not know.
    std::vector<int64_t> numbers(static_cast<size_t>(batches));
    std::iota(numbers.begin(), numbers.end(), int64_t(0));
    std::vector<std::exception_ptr> failures(static_cast<size_t>(batches));
    QtConcurrent::blockingMap(&Workers(), numbers, [&](int64_t batch) {
        try {
            runBatch(batch);
        } catch (...) {
            failures[size_t(batch)] = std::current_exception();
        }
    });
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

} // namespace RecordBatches
