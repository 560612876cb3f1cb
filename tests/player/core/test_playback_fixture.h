#pragma once
// What the start-up, playback and transport tests share: a program folder of their own, MPEG files
// made by lame with tags written byte by byte, playlist files in the program's format, and a main
// window loaded on the hand-driven engine, alone or with songs in its list.

#include "PlayerTestHome.h"
#include "TestSongs.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class frmMain;

namespace playertest {

using testsupport::Append;
using testsupport::Id3v1Tag;
using testsupport::MakeMp3;
using testsupport::ResetProgramState;
using testsupport::SkinColorOf;
using testsupport::SkinImage;
using testsupport::PlayerTestHome;

// A settings file that reads without error: the values a user would have after one run, with
// the given lines of section "Tav Player" replacing or adding keys.
QByteArray SettingsText(const QStringList& playerKeys = {}, const QStringList& deviceKeys = {});

// One entry of a playlist file.
struct ListEntry {
    QString Path; // stored after the base path
    int32_t Seconds = 0;
    QString Title, Artist, Album, Genre;
};
// A playlist file: "SAMPEXT", the 7-bit coded count, the base path and the entries; `count`
// overrides the number written (a damaged file).
QByteArray PlaylistBytes(const QString& basePath, const std::vector<ListEntry>& entries, int64_t count = -1);

// A main window loaded the way the program loads it, with the engine on the null output that
// plays only when pumped, and both timers stopped so that a test drives them itself.
// `before` runs after the window is built, just before Form_Load. Its dialogs are `dialogs`.
std::unique_ptr<frmMain> LoadPlayer(ui::DialogService& dialogs, const QString& command = QString(),
                                    const std::function<void()>& before = {});

// Plays `frames` frames of the engine's song and lets the engine's events arrive.
void Pump(frmMain& form, int32_t frames);

// A program folder with songs of 2 s made by lame, all of them in the list of the last run with
// `playing` saved as the current row, and the player loaded on it.
struct PlayerWithSongs {
    PlayerWithSongs(const QStringList& names, int playing, const QStringList& keys = {});
    ~PlayerWithSongs();
    PlayerWithSongs(const PlayerWithSongs&) = delete;
    PlayerWithSongs& operator=(const PlayerWithSongs&) = delete;

    PlayerTestHome home;
    std::unique_ptr<frmMain> form;
};

} // namespace playertest
