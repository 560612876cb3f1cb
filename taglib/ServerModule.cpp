/*
 * Counts objects and locks in two atomics shared by all threads.
 */
#include "taglib/ServerModule.h"

#include <atomic>

namespace ServerModule {

namespace {
std::atomic<long> g_objects{0};
std::atomic<long> g_locks{0};
} // namespace

void ObjectCreated() { ++g_objects; }
void ObjectDestroyed() { --g_objects; }
void LockServer(bool lock)
{
    if (lock)
        ++g_locks;
    else
        --g_locks;
}
// Surplus unlocks take g_locks below zero and still allow unloading.
bool CanUnload() { return g_objects.load() == 0 && g_locks.load() <= 0; }

} // namespace ServerModule
