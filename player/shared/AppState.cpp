/*
 * Defines the shared `state` object and builds the program and skin paths afresh on each call.
 */
#include "shared/AppState.h"

#include <QCoreApplication>

AppState state;

QString AppPath()
{
    const QByteArray home = qgetenv("TAVPLAYER_HOME");
    QString path = home.isEmpty() ? QCoreApplication::applicationDirPath() : QString::fromLocal8Bit(home);
    // The size test keeps a lone "/" intact.
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

QString CurrentSkinFile()
{
    return AppPath() + "/skins/" + state.CurrentSkin + ".ini";
}
