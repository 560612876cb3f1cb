#pragma once
// What the main window's button, drag, scope and tray tests share: a program folder of their own
// with the real skins, the fake dialogs, and a main window with "Platinum" applied.

#include "core/Globals.h"
#include "core/frmMain.h"
#include "playlist/frmMenus.h"
#include "playlist/frmPlaylist.h"
#include "skin/SkinFiles.h"

#include "platform/ui/Dialogs.h"

#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace mainui {

class Fixture {
public:
    QTemporaryDir home;
    ui::FakeDialogService dialogs;
    std::unique_ptr<ui::ScopedDialogService> scopedDialogs;
    std::unique_ptr<frmMain> main;

    // Once per test program: the program folder with the skins.
    bool Prepare()
    {
        if (!home.isValid())
            return false;
        qputenv("TAVPLAYER_HOME", home.path().toLocal8Bit());
        if (!QFile::link(QStringLiteral(TAV_SOURCE_DIR "/skins"), home.path() + "/skins"))
            return false;
        scopedDialogs = std::make_unique<ui::ScopedDialogService>(dialogs);
        return true;
    }

    // Before each test: settings at plain values and a fresh main window with "Platinum".
    void Start()
    {
        dialogs.Clear();
        PlaylistEntries.assign(1, PlaylistEntry());
        CurrentIndex = 0;
        RepeatEnabled = false;
        ShuffleEnabled = false;
        MinimizeTray = false;
        AlwaysTray = false;
        OnTop = false;
        SnapEnabled = false;
        SpectrumMode = 1;
        CurrentSkin = "Platinum";
        main = std::make_unique<frmMain>();
        main->LoadSkin(CurrentSkin);
    }

    void Stop()
    {
        main.reset();
        frmMenus::Unload();
    }

    // The picture that a key of the current skin's section "Images" names.
    static QImage SkinImage(const QString& key)
    {
        QImage image;
        if (!skin::LoadSkinImage(key, image))
            qWarning("skin picture %s missing", qPrintable(key));
        return image;
    }

    // The keys among `keys` whose picture is `picture`, joined by "|" ("" for none).
    static QString KeyOf(const QImage& picture, const QStringList& keys)
    {
        QStringList found;
        for (const QString& key : keys)
            if (SkinImage(key) == picture)
                found << key;
        return found.join('|');
    }
};

// Every picture key of the main window's buttons.
inline QStringList ButtonKeys()
{
    return {"CloseUp",     "CloseDown",   "MinimizeUp",   "MinimizeDown",  "PreviousUp",    "PreviousDown",
            "PlayUp",      "PlayDown",    "PauseUp",      "PauseDown",     "StopUp",        "StopDown",
            "NextUp",      "NextDown",    "PlaylistUp",   "PlaylistDown",  "PlaylistOn",    "RepeatOn",
            "RepeatOffUp", "RepeatOffDown", "ShuffleOn",  "ShuffleOffUp",  "ShuffleOffDown"};
}

} // namespace mainui
