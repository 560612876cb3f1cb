#pragma once
// What the main window's button, drag, scope and tray tests share: a program folder of their own
// with the real skins, the fake dialogs, and a main window with "Platinum" applied.

#include "PlayerTestHome.h"

#include "shared/AppState.h"
#include "core/frmMain.h"
#include "playlist/frmMenus.h"
#include "playlist/frmPlaylist.h"

#include <QImage>
#include <QStringList>
#include <QTest>

#include <memory>

namespace mainui {

class Fixture {
public:
    testsupport::PlayerTestHome home;
    std::unique_ptr<frmMain> main;

    // Once per test program: the program folder with the skins.
    bool Prepare() { return home.IsValid(); }

    // Before each test: settings at plain values and a fresh main window with "Platinum"
    // (`engine`, when given, answers in place of its engine).
    void Start(const EngineStatus* engine = nullptr)
    {
        home.Dialogs.Clear();
        testsupport::ResetProgramState();
        state.SpectrumMode = 1;
        state.CurrentSkin = "Platinum";
        main = testsupport::SkinnedMainWindow(home.Dialogs, engine);
    }

    void Stop()
    {
        main.reset();
    }

    // The picture that a key of the current skin's section "Images" names.
    static QImage SkinImage(const QString& key) { return testsupport::SkinImage(key); }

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
