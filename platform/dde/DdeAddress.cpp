/*
 * Turns a service and topic into a socket path and frames execute texts for sending. Client and
 * server both call SocketPath, so they meet at the same file as long as RuntimeFolder picks the
 * same folder for both. Failures return an empty string and fill the optional error text.
 */
#include "platform/dde/DdeAddress.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace dde {

namespace {

void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// True when `path` is a real folder (not a link) owned by this user with no rights for others.
bool IsPrivateFolder(const QByteArray& path, struct stat* st)
{
    // lstat looks at the name itself, so a symbolic link to a suitable folder is refused.
    if (lstat(path.constData(), st) != 0)
        return false;
    // The mask 077 covers group and others: mode 0750 leaves 050 and fails, while 0700 leaves 0.
    return S_ISDIR(st->st_mode) && st->st_uid == geteuid() && (st->st_mode & 077) == 0;
}

// Lower-casing makes names match regardless of case. Encoding the dot keeps the one between
// service and topic unambiguous: "A.b" becomes "a%2Eb".
QByteArray EncodeName(const QString& name)
{
    // Keeps letters, digits, '-' and '_'; '.', '~', '/' and everything else become %XX.
    return name.toLower().toUtf8().toPercentEncoding(QByteArray(), QByteArray(".~"));
}

} // namespace

QString RuntimeFolder(QString* error)
{
    struct stat st{};
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && xdg.startsWith('/') && IsPrivateFolder(xdg, &st))
        return QString::fromLocal8Bit(xdg);

    // The user id in the name keeps users apart in a shared temp folder.
    const QString folder =
        QDir::tempPath() + QStringLiteral("/tav-dde-") + QString::number(geteuid());
    const QByteArray native = QFile::encodeName(folder);
    // An existing name is normal after an earlier run, so EEXIST passes here and the checks below
    // decide whether it is usable.
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        SetError(error, QStringLiteral("cannot create the folder %1: %2")
                            .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
        return {};
    }
    if (lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
        SetError(error, QStringLiteral("the folder %1 is not a folder of this user").arg(folder));
        return {};
    }
    // Our own folder with loose rights (an umask, a hand-made folder): close it.
    if ((st.st_mode & 077) != 0 && chmod(native.constData(), 0700) != 0) {
        SetError(error, QStringLiteral("cannot make the folder %1 private").arg(folder));
        return {};
    }
    return folder;
}

QString SocketPath(const QString& service, const QString& topic, QString* error)
{
    if (service.isEmpty() || topic.isEmpty()) {
        SetError(error, QStringLiteral("the service and topic names must not be empty"));
        return {};
    }
    const QString folder = RuntimeFolder(error);
    if (folder.isEmpty())
        return {};
    const QString path = folder + QStringLiteral("/dde.")
        + QString::fromLatin1(EncodeName(service)) + QLatin1Char('.')
        + QString::fromLatin1(EncodeName(topic));
    // Using >= leaves room for the terminating null: with the 108 bytes Linux provides, a path of
    // 107 fits and one of 108 does not.
    if (QFile::encodeName(path).size() >= static_cast<qsizetype>(sizeof(sockaddr_un{}.sun_path))) {
        SetError(error, QStringLiteral("the service and topic names are too long"));
        return {};
    }
    return path;
}

QByteArray EncodeExecute(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray message(LengthFieldBytes, '\0');
    // The length counts UTF-8 bytes, not characters: "é" is sent as 00 00 00 02 followed by two
    // bytes.
    qToBigEndian<quint32>(static_cast<quint32>(utf8.size()), message.data());
    message += utf8;
    return message;
}

} // namespace dde
