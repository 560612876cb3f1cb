/*
 * Loads an INI file into one flat hash and answers lookups from it; load and value must build the
 * same lower-case "section\nkey" string, or lookups miss.
 */
#include "IniFile.h"

#include <QFile>
#include <QStringList>

namespace skingen {

bool IniFile::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A failed open returns above, so it leaves the previously loaded values in place.
    values_.clear();
    QString section;
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0 || section.isEmpty())
            continue;
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        // Neither part can contain the line break the text was split on, so stored ids of
        // different pairs cannot collide.
        const QString id = section + '\n' + line.left(eq).trimmed().toLower();
        // QHash::insert would overwrite, so this check makes the first duplicate win.
        if (!values_.contains(id))
            values_.insert(id, value);
    }
    return true;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const
{
    const auto it = values_.constFind(section.toLower() + '\n' + key.toLower());
    if (it == values_.constEnd())
        return std::nullopt;
    return *it;
}

}  // namespace skingen
