#pragma once
// The server side of a DDE link: listens on the link's socket and turns every execute message
// into an Execute signal on the thread that owns the server (the window thread).

#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

namespace dde {

class Server : public QObject {
    Q_OBJECT
public:
    Server(const QString& service, const QString& topic, QObject* parent = nullptr);
    ~Server() override;

    // Opens the link. A socket file left by a server that died is replaced; a live server of
    // the same service and topic keeps its link and this call fails. On failure *error says why.
    bool Listen(QString* error = nullptr);
    // Closes the link, drops open conversations and removes the socket file.
    void Close();

    bool IsListening() const { return listener_.isListening(); }
    // The socket's path while listening, else empty.
    QString Path() const { return listener_.fullServerName(); }

signals:
    // One execute request. Emitted from the event loop, after the message was acknowledged,
    // never from inside the code that read it.
    void Execute(const QString& text);

private:
    void AcceptPending();
    void ReadMessages(QLocalSocket* peer);

    QString service_;
    QString topic_;
    QLocalServer listener_;
};

// Whether the process at the other end of a connected local socket runs as this user.
bool PeerIsSameUser(qintptr socketDescriptor);

} // namespace dde
