#include "platform/fs/MappingGuard.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

namespace winfs {

namespace {

// The guarded mappings, read by the signal handler: plain atomics, no locks.
constexpr int Slots = 16;
struct Guarded {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> faulted{false};
};
Guarded g_guarded[Slots];
struct sigaction g_previous {};

void OnBusError(int signal, siginfo_t* info, void* context)
{
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Guarded& guarded : g_guarded) {
        const std::uintptr_t begin = guarded.begin.load(std::memory_order_acquire);
        if (begin == 0 || address < begin || address >= guarded.end.load(std::memory_order_acquire))
            continue;
        // The page the file no longer backs becomes a page of zeros, and the read is retried.
        const std::uintptr_t page = address & ~(std::uintptr_t(sysconf(_SC_PAGESIZE)) - 1);
        if (mmap(reinterpret_cast<void*>(page), std::size_t(sysconf(_SC_PAGESIZE)), PROT_READ,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
            guarded.faulted.store(true, std::memory_order_release);
            return;
        }
        break;
    }
    if ((g_previous.sa_flags & SA_SIGINFO) && g_previous.sa_sigaction) {
        g_previous.sa_sigaction(signal, info, context);
    } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(signal);
    } else {
        // The default action: the read is retried and now ends the program as it would have.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(SIGBUS, &fallback, nullptr);
    }
}

void InstallHandler()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &g_previous);
    });
}

} // namespace

MappingGuard::MappingGuard(const void* begin, std::size_t length)
{
    if (!begin || length == 0)
        return;
    InstallHandler();
    const auto from = reinterpret_cast<std::uintptr_t>(begin);
    for (int slot = 0; slot < Slots; ++slot) {
        std::uintptr_t free = 0;
        // The end is set before the begin makes the slot count for the handler.
        if (g_guarded[slot].begin.compare_exchange_strong(free, 1, std::memory_order_acq_rel)) {
            g_guarded[slot].faulted.store(false, std::memory_order_relaxed);
            g_guarded[slot].end.store(from + length, std::memory_order_release);
            g_guarded[slot].begin.store(from, std::memory_order_release);
            slot_ = slot;
            return;
        }
    }
}

MappingGuard::~MappingGuard()
{
    if (slot_ < 0)
        return;
    g_guarded[slot_].end.store(0, std::memory_order_release);
    g_guarded[slot_].begin.store(0, std::memory_order_release);
}

bool MappingGuard::Faulted() const
{
    return slot_ >= 0 && g_guarded[slot_].faulted.load(std::memory_order_acquire);
}

} // namespace winfs
