/*
 * Finds the paths of special folders through Qt's standard locations and the XDG user-dirs file,
 * and asks the user to choose a folder. BrowseForFolder turns its root number into a path with
 * GetSpecialFolderPath, which creates a missing folder, so merely opening the chooser can make a
 * directory. Both report failure as an empty string and otherwise return a cleaned path; no state
 * is kept between calls.
 */
#include "playlist/modBrowseForFolder.h"

#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace modBrowseForFolder {
namespace {

QString Location(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location);
}

// XDG user folders that QStandardPaths does not name (user-dirs.dirs keys such as "TEMPLATES").
QString XdgUserDir(const QString& key)
{
    QFile file(Location(QStandardPaths::GenericConfigLocation) + QStringLiteral("/user-dirs.dirs"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    // The "=" belongs to the prefix, so neither a commented-out line nor a longer key matches; the
    // first matching line wins.
    const QString prefix = QStringLiteral("XDG_") + key + QStringLiteral("_DIR=");
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.startsWith(prefix))
            continue;
        line = line.mid(prefix.size());
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        if (line.size() >= 2 && line.startsWith(u'"') && line.endsWith(u'"'))
            line = line.mid(1, line.size() - 2);
        // With the home folder /home/user, the value "$HOME/Templates" becomes
        // /home/user/Templates.
        line.replace(QStringLiteral("$HOME"), QDir::homePath());
        return line;
    }
    return QString();
}

} // namespace

QString GetSpecialFolderPath(int folder)
{
    QString path;
    // The low byte alone picks the folder: 0x8005, documents with the create flag, is looked up as
    // 0x05.
    switch (folder & 0xFF) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: path = Location(QStandardPaths::DesktopLocation); break;
    case CSIDL_PERSONAL: path = Location(QStandardPaths::DocumentsLocation); break;
    case CSIDL_STARTUP: path = Location(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart"); break;
    case CSIDL_TEMPLATES: path = XdgUserDir(QStringLiteral("TEMPLATES")); break;
    case CSIDL_FONTS: path = Location(QStandardPaths::FontsLocation); break;
    case CSIDL_APPDATA: path = Location(QStandardPaths::GenericConfigLocation); break;
    case CSIDL_LOCAL_APPDATA: path = Location(QStandardPaths::GenericDataLocation); break;
    case CSIDL_INTERNET_CACHE: path = Location(QStandardPaths::GenericCacheLocation); break;
    case CSIDL_MYMUSIC: path = Location(QStandardPaths::MusicLocation); break;
    case CSIDL_MYVIDEO: path = Location(QStandardPaths::MoviesLocation); break;
    case CSIDL_MYPICTURES: path = Location(QStandardPaths::PicturesLocation); break;
    case CSIDL_PROFILE: path = QDir::homePath(); break;
    default: return QString();
    }
    // No known location ends here, before an empty path could reach mkpath.
    if (path.isEmpty())
        return QString();
    // The folder is asked for with the create flag: a missing one is made.
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path))
        return QString();
    return QDir::cleanPath(path);
}

QString BrowseForFolder(ui::DialogService& dialogs, QWidget* owner, const QString& title, int flags, int rootFolder)
{
    Q_UNUSED(flags);
    // Folder 0, the desktop, is the top of the namespace: no root, every folder is offered.
    const QString root = rootFolder == CSIDL_DESKTOP ? QString() : GetSpecialFolderPath(rootFolder);
    const QString chosen = dialogs.BrowseFolder(owner, title, root);
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        return QString(); // cancelled, or nothing of the file system
    QString path = QDir::cleanPath(chosen); // no closing "/" except for the root
    // A relative choice is resolved against the current directory, so callers get an absolute
    // path.
    if (!QDir::isAbsolutePath(path))
        path = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    return path;
}

} // namespace modBrowseForFolder
