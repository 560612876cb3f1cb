#include "platform/dde/DdeServer.h"

#include "platform/dde/DdeAddress.h"

#include <QFile>
#include <QLocalSocket>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dde {

bool PeerIsSameUser(qintptr socketDescriptor)
{
    struct ucred cred{};
    socklen_t size = sizeof cred;
    if (getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0
        || size != sizeof cred)
        return false;
    return cred.uid == geteuid();
}

Server::Server(const QString& service, const QString& topic, QObject* parent)
    : QObject(parent), service_(service), topic_(topic)
{
    connect(&listener_, &QLocalServer::newConnection, this, &Server::AcceptPending);
}

Server::~Server()
{
    Close();
}

bool Server::Listen(QString* error)
{
    if (listener_.isListening())
        return true;
    const QString path = SocketPath(service_, topic_, error);
    if (path.isEmpty())
        return false;
    if (listener_.listen(path))
        return true;
    if (listener_.serverError() == QAbstractSocket::AddressInUseError) {
        // A socket file is there already: either a live server or the remains of a dead one.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(1000)) {
            probe.abort();
            if (error)
                *error = QStringLiteral("another program already serves %1|%2").arg(service_, topic_);
            return false;
        }
        struct stat st{};
        const QByteArray native = QFile::encodeName(path);
        if (lstat(native.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && unlink(native.constData()) == 0
            && listener_.listen(path))
            return true;
    }
    if (error)
        *error = QStringLiteral("cannot listen on %1: %2").arg(path, listener_.errorString());
    return false;
}

void Server::Close()
{
    // Closing the listener removes its socket file; a link that never opened removes nothing.
    listener_.close();
    for (QLocalSocket* peer : findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly)) {
        peer->abort();
        delete peer;
    }
}

void Server::AcceptPending()
{
    while (QLocalSocket* peer = listener_.nextPendingConnection()) {
        if (!PeerIsSameUser(peer->socketDescriptor())) {
            // Another user's program: no conversation.
            peer->abort();
            peer->deleteLater();
            continue;
        }
        peer->setParent(this);
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] { ReadMessages(peer); });
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        ReadMessages(peer); // bytes may have come with the connection
    }
}

void Server::ReadMessages(QLocalSocket* peer)
{
    while (peer->bytesAvailable() >= LengthFieldBytes) {
        char field[LengthFieldBytes];
        peer->peek(field, LengthFieldBytes);
        const quint32 length = qFromBigEndian<quint32>(field);
        if (length > MaxExecuteBytes) {
            // Not a message of ours: end the conversation unanswered.
            peer->abort();
            peer->deleteLater();
            return;
        }
        if (peer->bytesAvailable() < LengthFieldBytes + static_cast<qint64>(length))
            return; // the rest is still on its way
        peer->skip(LengthFieldBytes);
        const QString text = QString::fromUtf8(peer->read(length));
        peer->write(&AckByte, 1);
        peer->flush();
        // Run the request as an event of its own, between the other events of the thread.
        QMetaObject::invokeMethod(this, [this, text] { emit Execute(text); }, Qt::QueuedConnection);
    }
}

} // namespace dde
