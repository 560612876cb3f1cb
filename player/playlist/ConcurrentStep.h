#pragma once
// A step that runs on a thread pool beside the caller's own work (making the storage of a long
// list while its file is read). It has ended by the time its object is gone.

#include <QFuture>

#include <exception>
#include <functional>

class QThreadPool;

class ConcurrentStep {
public:
    ConcurrentStep(QThreadPool& pool, std::function<void()> step);
    ~ConcurrentStep(); // waits for the step
    ConcurrentStep(const ConcurrentStep&) = delete;
    ConcurrentStep& operator=(const ConcurrentStep&) = delete;

    // Waits for the step; false when it ran out of memory. Any other failure of the step is
    // thrown again here, as it was thrown.
    bool Join();

private:
    struct Outcome {
        bool Done = false;
        std::exception_ptr Failure;
    };
    QFuture<Outcome> done_;
};
