#pragma once
// Client ends of DDE conversations made by hand, for tests that flood a server or hold
// conversations open: a connection, whether the server has ended it, one request and its
// acknowledgement; and the processor time a process has used. Header-only, on Qt Core and Qt Test.

#include "platform/dde/DdeAddress.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QList>
#include <QString>
#include <QTest>

#include <cerrno>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace ddeclients {

inline sockaddr_un AddressOf(const QString& path)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    qstrncpy(addr.sun_path, QFile::encodeName(path).constData(), sizeof addr.sun_path);
    return addr;
}

// A client's end of a conversation, connected while this thread keeps serving its events (a
// server in this process may need to accept first when its backlog is full); -1 when no
// connection was had.
inline int Connect(const QString& path, int timeoutMs = 5000)
{
    const sockaddr_un addr = AddressOf(path);
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return -1;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0)
            return fd;
        const int error = errno;
        close(fd);
        if (error != EAGAIN)
            return -1;
        QTest::qWait(2);
    }
    return -1;
}

// Whether the server has ended the conversation (the client reads the end of the stream after
// whatever the server sent).
inline bool ClosedByServer(int fd)
{
    char bytes[16];
    for (;;) {
        const ssize_t got = recv(fd, bytes, sizeof bytes, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno == ECONNRESET))
            return true;
        if (got < 0)
            return false; // EAGAIN: open, nothing to read
    }
}

// Sends one execute text and waits for its acknowledgement, serving this thread's events.
inline bool SendAndAck(int fd, const QString& text)
{
    const QByteArray message = dde::EncodeExecute(text);
    if (send(fd, message.constData(), size_t(message.size()), MSG_NOSIGNAL) != message.size())
        return false;
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        char answer = 0;
        const ssize_t got = recv(fd, &answer, 1, MSG_DONTWAIT);
        if (got == 1)
            return answer == dde::AckByte;
        if (got == 0 || errno != EAGAIN)
            return false;
        QTest::qWait(2);
    }
    return false;
}

// Processor time (user and system) a process has used so far, in milliseconds; -1 when unknown.
inline qint64 CpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the command name, which ends at the last ')': state is field 3, utime 14, stime 15.
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields[11].toLongLong() + fields[12].toLongLong()) * 1000 / sysconf(_SC_CLK_TCK);
}

} // namespace ddeclients
