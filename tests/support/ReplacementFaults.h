#pragma once
// Faults injected into file replacements: a stand-in for the system calls that fails one chosen
// call (the n-th write, the flush, the rename, ...) with a chosen errno, or kills the process
// there, and the list of every such fault an operation can meet. Header-only, on Qt Core and the
// replacement layer.

#include "ScopedReplacementCalls.h"
#include "platform/fs/FileReplacement.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

// The calls of a replacement, in the order a replacement makes them; a write in place opens the
// file, writes, flushes and closes it, and takes back an append by truncating.
enum class ReplacementStep { Create, Open, SetMode, Write, Sync, Close, Rename, SyncFolder, Truncate };

inline const char* StepName(ReplacementStep step)
{
    switch (step) {
    case ReplacementStep::Create: return "create";
    case ReplacementStep::Open: return "open";
    case ReplacementStep::SetMode: return "mode";
    case ReplacementStep::Write: return "write";
    case ReplacementStep::Sync: return "fsync";
    case ReplacementStep::Close: return "close";
    case ReplacementStep::Rename: return "rename";
    case ReplacementStep::SyncFolder: return "folder fsync";
    case ReplacementStep::Truncate: return "truncate";
    }
    return "?";
}

constexpr std::array<ReplacementStep, 9> AllReplacementSteps = {
    ReplacementStep::Create, ReplacementStep::Open,   ReplacementStep::SetMode,
    ReplacementStep::Write,  ReplacementStep::Sync,   ReplacementStep::Close,
    ReplacementStep::Rename, ReplacementStep::SyncFolder, ReplacementStep::Truncate};

// The system's calls, counted; with a fault set, call number `nth` (from 1) of `step` fails with
// `error` instead of being made (error 0: the process is killed there). A failing write may first
// take part of its bytes (`partial`), as a disk that fills up in the middle of a write does. A
// full disk: every write and flush from the nth on fails (FullDisk).
class FaultyCalls : public fsio::ReplacementCalls {
public:
    FaultyCalls() = default;
    FaultyCalls(ReplacementStep step, int nth, int error, bool partial = false)
        : m_step(step), m_nth(nth), m_error(error), m_partial(partial), m_armed(true)
    {
    }
    static FaultyCalls FullDisk(int fromNthWrite = 1)
    {
        FaultyCalls calls(ReplacementStep::Write, fromNthWrite, ENOSPC);
        calls.m_persistent = true;
        return calls;
    }

    int Count(ReplacementStep step) const { return m_counts[size_t(step)]; }
    bool Fired() const { return m_fired; }

    int CreateExclusive(const std::string& path, mode_t mode) override
    {
        if (int rc = hit(ReplacementStep::Create))
            return rc;
        return ReplacementCalls::CreateExclusive(path, mode);
    }
    int OpenExisting(const std::string& path) override
    {
        if (int rc = hit(ReplacementStep::Open))
            return rc;
        return ReplacementCalls::OpenExisting(path);
    }
    ssize_t WriteAt(int fd, const void* data, size_t size, off_t offset) override
    {
        if (int rc = hit(ReplacementStep::Write)) {
            if (m_partial && size > 1 && !m_partialDone) {
                m_partialDone = true;
                --m_counts[size_t(ReplacementStep::Write)];
                m_fired = false;
                return ReplacementCalls::WriteAt(fd, data, size / 2, offset);
            }
            return rc;
        }
        return ReplacementCalls::WriteAt(fd, data, size, offset);
    }
    int Truncate(int fd, off_t size) override
    {
        if (int rc = hit(ReplacementStep::Truncate))
            return rc;
        return ReplacementCalls::Truncate(fd, size);
    }
    int SetMode(int fd, mode_t mode) override
    {
        if (int rc = hit(ReplacementStep::SetMode))
            return rc;
        return ReplacementCalls::SetMode(fd, mode);
    }
    ssize_t Write(int fd, const void* data, size_t size) override
    {
        if (int rc = hit(ReplacementStep::Write)) {
            if (m_partial && size > 1 && !m_partialDone) {
                m_partialDone = true;
                --m_counts[size_t(ReplacementStep::Write)];
                m_fired = false;
                return ReplacementCalls::Write(fd, data, size / 2);
            }
            return rc;
        }
        return ReplacementCalls::Write(fd, data, size);
    }
    int Sync(int fd) override
    {
        if (int rc = hit(ReplacementStep::Sync))
            return rc;
        return ReplacementCalls::Sync(fd);
    }
    int Close(int fd) override
    {
        if (int rc = hit(ReplacementStep::Close)) {
            ReplacementCalls::Close(fd); // the descriptor goes all the same, as with a real close
            return rc;
        }
        return ReplacementCalls::Close(fd);
    }
    int Rename(const std::string& from, const std::string& to) override
    {
        if (int rc = hit(ReplacementStep::Rename))
            return rc;
        return ReplacementCalls::Rename(from, to);
    }
    int SyncFolder(const std::string& folder) override
    {
        if (int rc = hit(ReplacementStep::SyncFolder))
            return rc;
        return ReplacementCalls::SyncFolder(folder);
    }

private:
    int hit(ReplacementStep step)
    {
        const int n = ++m_counts[size_t(step)];
        if (m_persistent && m_fired && (step == ReplacementStep::Write || step == ReplacementStep::Sync))
            return -m_error; // the disk stays full
        if (!m_armed || step != m_step || n != m_nth)
            return 0;
        m_fired = true;
        if (m_error == 0)
            raise(SIGKILL);
        return -m_error;
    }

    std::array<int, AllReplacementSteps.size()> m_counts{};
    ReplacementStep m_step = ReplacementStep::Create;
    int m_nth = 0;
    int m_error = 0;
    bool m_partial = false;
    bool m_partialDone = false;
    bool m_armed = false;
    bool m_persistent = false;
    bool m_fired = false;
};

// One fault an operation can meet.
struct ReplacementFault {
    ReplacementStep Step;
    int Nth;
    int Error;
    bool Partial;

    QByteArray Name() const
    {
        return QByteArray(StepName(Step)) + ' ' + QByteArray::number(Nth) + ' ' + strerrorname_np(Error) +
               (Partial ? " after part" : "");
    }
};

// Every fault that `operation` (a replacement, or several in a row) can meet: ENOSPC and EIO at
// each call it makes, and each write also cut short before its failure. The operation runs once
// without faults to count its calls: run it on a copy of the fixture, or put the fixture back after.
template <class Operation>
std::vector<ReplacementFault> FaultsOf(Operation&& operation)
{
    FaultyCalls counter;
    {
        ScopedReplacementCalls use(counter);
        operation();
    }
    std::vector<ReplacementFault> faults;
    for (ReplacementStep step : AllReplacementSteps)
        for (int nth = 1; nth <= counter.Count(step); ++nth)
            for (int error : {ENOSPC, EIO}) {
                faults.push_back({step, nth, error, false});
                if (step == ReplacementStep::Write)
                    faults.push_back({step, nth, error, true});
            }
    return faults;
}

// Runs `operation` in a child process that is killed (SIGKILL) at call `nth` of `step`, as a
// power cut or `kill -9` would end the program there. True when the child died that way.
template <class Operation>
bool KilledAt(ReplacementStep step, int nth, Operation&& operation)
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        FaultyCalls calls(step, nth, 0);
        fsio::SetReplacementCalls(&calls);
        operation();
        _exit(0); // not killed: the step was never reached
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The new files of ours in a folder (a replacement that was not cleaned up).
inline QStringList StrayNewFiles(const QString& folder)
{
    QStringList strays;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.contains(QLatin1String(".tav-")) && name.endsWith(QLatin1String(".new")))
            strays << name;
    return strays;
}

} // namespace testsupport
