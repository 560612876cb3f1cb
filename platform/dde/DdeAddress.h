#pragma once
// Where a DDE link lives and how its messages are framed.
//
// A link (service and topic) is a local stream socket in the user's private runtime folder.
// Every message carries one execute text: a 4-byte big-endian length followed by that many
// bytes of UTF-8. The server answers each message it accepts with one acknowledgement byte.

#include <QByteArray>
#include <QString>

namespace dde {

// Largest execute text a message may carry, in UTF-8 bytes.
constexpr quint32 MaxExecuteBytes = 4096;
// The server's answer to an accepted message.
constexpr char AckByte = 0x06;
// Bytes of the length field in front of each text.
constexpr int LengthFieldBytes = 4;

// The folder that holds the link sockets: XDG_RUNTIME_DIR when it is a folder of this user
// that no one else may enter, else "<temp>/tav-dde-<uid>", created with mode 0700. Returns an
// empty text and sets *error when no such folder can be had (for example when the fallback
// name is taken by another user or is a symbolic link).
QString RuntimeFolder(QString* error = nullptr);

// Full path of the socket of a link. Service and topic are compared without regard to case, as
// DDE names are; characters other than letters, digits, '-' and '_' are percent-encoded, so no
// name can reach outside the runtime folder. Empty, with *error set, when a name is empty, the
// path is too long for a socket address or there is no runtime folder.
QString SocketPath(const QString& service, const QString& topic, QString* error = nullptr);

// One framed message carrying `text`. The caller checks the size against MaxExecuteBytes.
QByteArray EncodeExecute(const QString& text);

} // namespace dde
