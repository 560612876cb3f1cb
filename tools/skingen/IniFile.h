#pragma once
// Read-only view of an INI file with the rules the player uses: sections and keys match without
// regard to case, the first match wins, values are trimmed and lose one pair of enclosing quotes.

#include <QHash>
#include <QString>
#include <optional>

namespace skingen {

class IniFile {
public:
    bool load(const QString& path);
    std::optional<QString> value(const QString& section, const QString& key) const;

private:
    QHash<QString, QString> values_;  // "section\nkey", both lower case
};

}  // namespace skingen
