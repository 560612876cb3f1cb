/*
 * Shortens a base path folder by folder, strips a base from record paths and clamps seconds.
 */
#include "playlist/PlaylistSaveRules.h"

#include "playlist/clsDatafile.h"

#include <algorithm>

namespace PlaylistSaveRules {

QString StoredBasePath(const QString& basePath)
{
    QString base = basePath;
    while (!clsDatafile::FitsPath(base)) {
        // Searching from before the last character skips a trailing slash, which would otherwise
        // be found again forever: "/a/b/" becomes "/a/".
        const qsizetype slash = base.lastIndexOf(u'/', base.size() - 2);
        base = slash < 0 ? QString() : base.left(slash + 1);
    }
    return base;
}

std::optional<QString> StoredPath(const QString& path, const QString& storedBase)
{
    // An empty base matches every path and removes nothing.
    QString stored = path.startsWith(storedBase) ? path.mid(storedBase.size()) : path;
    if (!clsDatafile::FitsPath(stored))
        return std::nullopt;
    return stored;
}

int32_t StoredSeconds(int32_t seconds)
{
    return std::clamp(seconds, 0, MaxSeconds);
}

} // namespace PlaylistSaveRules
