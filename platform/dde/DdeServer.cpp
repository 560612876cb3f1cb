#include "platform/dde/DdeServer.h"

#include "platform/dde/DdeAddress.h"

#include <QFile>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace dde {
namespace {

// Connections the kernel holds for us until they are accepted.
constexpr int Backlog = 64;
// Connections taken per wake-up, so that a flood of them cannot hold up the thread's other events.
constexpr int AcceptsPerWake = 64;

sockaddr_un AddressOf(const QByteArray& native)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    qstrncpy(addr.sun_path, native.constData(), sizeof addr.sun_path); // SocketPath checked the length
    return addr;
}

// A socket bound to the address and listening; -1 with errno set when it cannot be had.
int ListeningSocket(const sockaddr_un& addr)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, Backlog) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// Whether a live server listens at the address (one whose backlog is full counts as live).
bool ServerAnswers(const sockaddr_un& addr)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    const bool answers = connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 || errno == EAGAIN
        || errno == EINPROGRESS;
    close(fd);
    return answers;
}

} // namespace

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
    acceptRetry_.setSingleShot(true);
    acceptRetry_.setInterval(AcceptRetryMs);
    connect(&acceptRetry_, &QTimer::timeout, this, [this] {
        if (acceptNotifier_)
            acceptNotifier_->setEnabled(true);
    });
}

Server::~Server()
{
    Close();
}

bool Server::Listen(QString* error)
{
    if (IsListening())
        return true;
    const QString path = SocketPath(service_, topic_, error);
    if (path.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(path);
    const sockaddr_un addr = AddressOf(native);
    int fd = ListeningSocket(addr);
    if (fd < 0 && errno == EADDRINUSE) {
        // A socket file is there already: either a live server or the remains of a dead one.
        if (ServerAnswers(addr)) {
            if (error)
                *error = QStringLiteral("another program already serves %1|%2").arg(service_, topic_);
            return false;
        }
        struct stat st{};
        if (lstat(native.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && unlink(native.constData()) == 0)
            fd = ListeningSocket(addr);
        else
            errno = EADDRINUSE;
    }
    struct stat made{};
    if (fd >= 0 && lstat(native.constData(), &made) != 0) {
        const int lost = errno;
        close(fd);
        fd = -1;
        errno = lost;
    }
    if (fd < 0) {
        if (error)
            *error = QStringLiteral("cannot listen on %1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    listenFd_ = fd;
    path_ = path;
    socketDevice_ = made.st_dev;
    socketInode_ = made.st_ino;
    acceptNotifier_ = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(acceptNotifier_, &QSocketNotifier::activated, this, &Server::AcceptPending);
    return true;
}

void Server::Close()
{
    acceptRetry_.stop();
    delete acceptNotifier_;
    acceptNotifier_ = nullptr;
    if (listenFd_ >= 0) {
        // Only the socket file this server made is removed; a link that never opened removes nothing.
        const QByteArray native = QFile::encodeName(path_);
        struct stat st{};
        if (lstat(native.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_dev == socketDevice_
            && st.st_ino == socketInode_)
            unlink(native.constData());
        close(listenFd_);
        listenFd_ = -1;
    }
    while (!peers_.empty()) {
        QLocalSocket* peer = peers_.front();
        peers_.pop_front();
        peer->disconnect(this);
        peer->abort();
        delete peer;
    }
}

void Server::AcceptPending()
{
    for (int taken = 0; taken < AcceptsPerWake && listenFd_ >= 0; ++taken) {
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            Adopt(fd);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO)
            continue; // that one connection is gone; the next may be fine
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return;
        // No descriptor (EMFILE, ENFILE) or no memory: the connections wait in the backlog, the
        // socket stays, and accepting goes on once the process has room again. The notifier
        // sleeps meanwhile; it would fire at once again on the same pending connection.
        acceptNotifier_->setEnabled(false);
        acceptRetry_.start();
        return;
    }
}

void Server::Adopt(int fd)
{
    if (!PeerIsSameUser(fd)) {
        close(fd); // another user's program: no conversation
        return;
    }
    // A new conversation is worth more than the oldest one, which has had its chance.
    while (int(peers_.size()) >= MaxConversations)
        Drop(peers_.front());
    auto* peer = new QLocalSocket(this);
    if (!peer->setSocketDescriptor(fd, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
        close(fd);
        delete peer;
        return;
    }
    peers_.push_back(peer);
    auto* idle = new QTimer(peer);
    idle->setSingleShot(true);
    idle->setInterval(IdleMs);
    connect(idle, &QTimer::timeout, this, [this, peer] { Drop(peer); });
    connect(peer, &QLocalSocket::readyRead, this, [this, peer, idle] {
        idle->start();
        ReadMessages(peer);
    });
    connect(peer, &QLocalSocket::disconnected, this, [this, peer] { Drop(peer); });
    idle->start();
    ReadMessages(peer); // bytes may have come with the connection
}

void Server::Drop(QLocalSocket* peer)
{
    const auto found = std::find(peers_.begin(), peers_.end(), peer);
    if (found == peers_.end())
        return;
    peers_.erase(found);
    peer->disconnect(this);
    peer->abort();
    peer->deleteLater();
}

void Server::ReadMessages(QLocalSocket* peer)
{
    while (peer->bytesAvailable() >= LengthFieldBytes) {
        char field[LengthFieldBytes];
        peer->peek(field, LengthFieldBytes);
        const quint32 length = qFromBigEndian<quint32>(field);
        if (length > MaxExecuteBytes) {
            // Not a message of ours: end the conversation unanswered.
            Drop(peer);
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
