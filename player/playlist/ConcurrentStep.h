#pragma once
// A step that runs on a thread pool beside the caller's own work (making the storage of a long
// list while its file is read). It has ended by the time its object is gone.

#include <QFuture>

#include <functional>

class QThreadPool;

class ConcurrentStep {
public:
    ConcurrentStep(QThreadPool& pool, std::function<void()> step);
    ~ConcurrentStep(); // waits for the step
    ConcurrentStep(const ConcurrentStep&) = delete;
    ConcurrentStep& operator=(const ConcurrentStep&) = delete;

    // Waits for the step; false when it threw (what it threw is dropped).
    bool Join();

private:
    QFuture<bool> done_;
};
