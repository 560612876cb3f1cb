#pragma once
// The server side of a DDE link: listens on the link's socket and turns every execute message
// into an Execute signal on the thread that owns the server (the window thread).
//
// A remote control needs one short conversation at a time, so the server holds only a few open
// at once: a new conversation beyond the limit closes the oldest one, and a conversation that
// sends nothing for a while is closed. When the process has no descriptor left for a new
// conversation, the server waits a moment and accepts again; it never gives up its socket.

#include <QObject>
#include <QString>
#include <QTimer>

#include <list>
#include <sys/types.h>

class QLocalSocket;
class QSocketNotifier;

namespace dde {

class Server : public QObject {
    Q_OBJECT
public:
    // Conversations held open at once: far more than remote controls use.
    static constexpr int MaxConversations = 32;
    // A conversation that sends nothing for this long is closed.
    static constexpr int IdleMs = 5000;
    // After a failed accept (no descriptor left), the wait before the next try.
    static constexpr int AcceptRetryMs = 250;

    Server(const QString& service, const QString& topic, QObject* parent = nullptr);
    ~Server() override;

    // Opens the link. A socket file left by a server that died is replaced; a live server of
    // the same service and topic keeps its link and this call fails. On failure *error says why.
    bool Listen(QString* error = nullptr);
    // Closes the link, drops open conversations and removes the socket file.
    void Close();

    bool IsListening() const { return listenFd_ >= 0; }
    // The socket's path while listening, else empty.
    QString Path() const { return IsListening() ? path_ : QString(); }

signals:
    // One execute request. Emitted from the event loop, after the message was acknowledged,
    // never from inside the code that read it.
    void Execute(const QString& text);

private:
    void AcceptPending();
    void Adopt(int fd);
    void ReadMessages(QLocalSocket* peer);
    void Drop(QLocalSocket* peer);

    QString service_;
    QString topic_;
    QString path_;
    int listenFd_ = -1;
    // The socket file this server made, so that closing removes no file another one put there.
    dev_t socketDevice_ = 0;
    ino_t socketInode_ = 0;
    QSocketNotifier* acceptNotifier_ = nullptr;
    QTimer acceptRetry_;
    std::list<QLocalSocket*> peers_; // oldest first
};

// Whether the process at the other end of a connected local socket runs as this user.
bool PeerIsSameUser(qintptr socketDescriptor);

} // namespace dde
