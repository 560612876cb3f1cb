/*
 * Performs one blocking exchange per call: find the socket path, connect, send a framed text and
 * wait for a single answer byte. All failures return false with a reason in the optional error
 * text.
 */
#include "platform/dde/DdeClient.h"

#include "platform/dde/DdeAddress.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

namespace dde {

bool Execute(const QString& service, const QString& topic, const QString& text, int timeoutMs,
             QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (static_cast<quint32>(text.toUtf8().size()) > MaxExecuteBytes)
        return fail(QStringLiteral("the execute text is longer than %1 bytes").arg(MaxExecuteBytes));
    // SocketPath has already filled in the error, so the failure is returned without replacing it.
    const QString path = SocketPath(service, topic, error);
    if (path.isEmpty())
        return false;

    // One deadline covers all the waits: if connecting takes 1200 of 5000 ms, 3800 remain for
    // sending and the answer.
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
        return fail(QStringLiteral("no DDE server for service \"%1\", topic \"%2\"").arg(service, topic));

    const QByteArray message = EncodeExecute(text);
    socket.write(message);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
            return fail(QStringLiteral("the DDE server did not take the request: %1").arg(socket.errorString()));
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return fail(QStringLiteral("the DDE server did not acknowledge the request"));
    }
    char answer = 0;
    socket.read(&answer, 1);
    // The byte confirms that the server took the request, not that it ran: the server answers
    // before it emits its Execute signal.
    if (answer != AckByte)
        return fail(QStringLiteral("the DDE server refused the request"));
    socket.disconnectFromServer();
    return true;
}

} // namespace dde
