/*
 * Builds the on-disk state of an earlier run and starts the main window on it under test control.
 * Settings and playlist contents are composed as bytes in memory, and PlayerWithSongs writes them
 * into its home folder before LoadPlayer runs Form_Load. From then on, Pump advances the output
 * and delivers the resulting Qt events.
 */
#include "test_playback_fixture.h"
#include "ManualEngine.h"

#include "shared/AppState.h"
#include "core/frmMain.h"

#include "platform/audio/DMC.h"

#include <QCoreApplication>

namespace playertest {

QByteArray SettingsText(const QStringList& playerKeys, const QStringList& deviceKeys)
{
    QStringList player = {"TotalStart=4", "TotalTime=10", "Skin=Platinum", "Repeat=False", "Shuffle=False",
                          "Volume=80", "Subdirs=True", "Windowx=1500", "WindowY=1500", "Playlistx=4500",
                          "PlaylistY=1500", "Spectrum=1", "AlwaysTray=False", "MinimizeTray=True",
                          "TrayIcon=1", "OnTop=False", "NoID3=False", "StartInTray=False", "Snap=True",
                          "PlaylistOn=False"};
    for (int k = 1; k <= 5; ++k)
        player << QString("Hotkey%1Inactive=0").arg(k) << QString("Hotkey%1Active=0").arg(k);
    player << "Playing=0";
    QStringList device = {"DeviceNum=-1", "Mixing44100=True", "MixingStereo=True", "Mixing16bits=True",
                          "Buffer=1", "Panning=0"};
    // The key compared includes its "=", and case matters. "Volume=50" replaces "Volume=80" in
    // place, an unknown key is appended, and the last of several changes to one key wins.
    const auto merge = [](QStringList& lines, const QStringList& changes) {
        for (const QString& change : changes) {
            const QString key = change.section('=', 0, 0) + "=";
            auto it = std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(key); });
            if (it != lines.end())
                *it = change;
            else
                lines << change;
        }
    };
    merge(player, playerKeys);
    merge(device, deviceKeys);
    return ("[Tav Player]\r\n" + player.join("\r\n") + "\r\n[Device]\r\n" + device.join("\r\n") + "\r\n").toUtf8();
}

namespace {

QByteArray Number7(uint32_t value)
{
    QByteArray bytes;
    // Seven bits per byte, highest group first: 300 becomes 0, 0, 2, 44, as 2 * 128 + 44. Bits
    // above the 28th are dropped.
    for (int k = 0; k < 4; ++k)
        bytes += char((value >> (21 - 7 * k)) & 0x7F);
    return bytes;
}

QByteArray Text(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // The single length byte counts UTF-8 bytes, not characters, so a text must fit in 255 bytes.
    return char(bytes.size()) + bytes;
}

} // namespace

QByteArray PlaylistBytes(const QString& basePath, const std::vector<ListEntry>& entries, int64_t count)
{
    QByteArray bytes = "SAMPEXT";
    // Only a negative count means the real size; 0 is written as given, even with entries
    // following.
    bytes += Number7(static_cast<uint32_t>(count < 0 ? int64_t(entries.size()) : count));
    bytes += Text(basePath);
    for (const ListEntry& e : entries) {
        bytes += Text(e.Path);
        bytes += Number7(static_cast<uint32_t>(e.Seconds));
        bytes += Text(e.Title) + Text(e.Artist) + Text(e.Album) + Text(e.Genre);
    }
    return bytes;
}

std::unique_ptr<frmMain> LoadPlayer(ui::DialogService& dialogs, const QString& command,
                                    const std::function<void()>& before)
{
    ResetProgramState();
    auto form = std::make_unique<frmMain>(dialogs);
    // Output, timers and command are set before Form_Load, so loading already runs with them in
    // place.
    testsupport::UseManualOutput(form->DMC);
    form->tmrMain->stop();
    form->tmrCounter->stop();
    form->Command = command;
    if (before)
        before();
    form->Form_Load();
    return form;
}

void Pump(frmMain& form, int32_t frames)
{
    testsupport::PumpOutput(form.DMC, frames);
    // Delivers what pumping queued, so a caller can check the results on return.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

PlayerWithSongs::PlayerWithSongs(const QStringList& names, int playing, const QStringList& keys)
{
    std::vector<ListEntry> entries;
    for (const QString& name : names) {
        if (!MakeMp3(home.File(name)))
            qFatal("lame failed");
        entries.push_back({name, 0, "", "", "", ""});
    }
    // Added after the caller's keys, so `playing` overrides a "Playing=" among them.
    home.Write("settings.ini", SettingsText(QStringList(keys) << "Playing=" + QString::number(playing)));
    // With no names, no playlist file is written at all.
    if (!entries.empty())
        home.Write("current.playlist", PlaylistBytes(home.Path() + "/", entries));
    form = LoadPlayer(home.Dialogs);
}

PlayerWithSongs::~PlayerWithSongs()
{
    // A test may already have released the form. Closing happens here while `home` and its dialogs
    // still exist.
    if (form)
        form->close();
}

} // namespace playertest
