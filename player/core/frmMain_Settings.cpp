// The settings file "settings.ini" in the program folder: read once at start-up, written at exit
// and when the settings dialog closes, key by key in a fixed order and put on disk at once.

#include "core/frmMain.h"

#include "playlist/frmPlaylist.h"
#include "shared/AppState.h"
#include "shared/modMisc.h"

#include "platform/ini/ProfileString.h"
#include "platform/text/VbConvert.h"
#include "platform/ui/Dialogs.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

// LoadSettings and SaveSettings share these section names. A changed name makes the loader look
// past every value already saved under the old one.
const QString MainSection = QStringLiteral("Tav Player");
const QString DeviceSection = QStringLiteral("Device");

QString SettingsFile() { return AppPath() + "/settings.ini"; }

// Raised by a value that cannot be read or applied; the reader then takes the defaults.
struct SettingRefused {};

QString ReadText(const QString& section, const QString& key)
{
    return modMisc::ReadINI(section, key, SettingsFile());
}

// A text that CBool does not accept throws, which ends the whole reading in LoadSettings at this
// key; the keys after it are not read.
bool ReadBoolean(const QString& section, const QString& key)
{
    bool value = false;
    if (!vb::CBool(ReadText(section, key), value))
        throw SettingRefused();
    return value;
}

// The leading number of the text, rounded halves to even; beyond 32 bits it is refused.
int32_t ReadWhole(const QString& section, const QString& key)
{
    // Rounding comes before the range check: 2.5 gives 2 and 3.5 gives 4, while 2147483647.5
    // becomes 2147483648 and is refused below.
    const double value = std::nearbyint(vb::Val(ReadText(section, key)));
    // The check is made on the double because casting a value outside the int32_t range is
    // undefined. NaN needs the isfinite test, as it compares false with both limits.
    if (!std::isfinite(value) || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max())
        throw SettingRefused();
    return static_cast<int32_t>(value);
}

// The leading number of the text as a single-precision value, not rounded.
double ReadEdge(const QString& section, const QString& key)
{
    // Narrowing to float matches the single-precision text SaveSettings writes. There is no range
    // check here; LoadSettings refuses an edge when the window's setter returns false.
    return static_cast<float>(vb::Val(ReadText(section, key)));
}

// "Buffer" holds the user's decimal separator. A text that the user's locale does not read as a
// number is read with the point, so that a file written under another locale (or by hand with a
// point) still loads.
float ReadBuffer()
{
    const QString text = ReadText(DeviceSection, "Buffer");
    float value = 0;
    // The second reading runs only when the first fails, so a text that both would accept takes
    // the locale's meaning.
    if (!vb::CSng(text, QLocale::system(), value) && !vb::CSng(text, value))
        throw SettingRefused();
    return value;
}

// A failed write goes unnoticed.
void WriteText(ProfileWriteBatch& file, const QString& section, const QString& key, const QString& value)
{
    file.Write(section, key, value);
}

void WriteBoolean(ProfileWriteBatch& file, const QString& section, const QString& key, bool value)
{
    WriteText(file, section, key, value ? "True" : "False");
}

void WriteWhole(ProfileWriteBatch& file, const QString& section, const QString& key, int64_t value)
{
    WriteText(file, section, key, QString::number(value));
}

// Builds the key for both reading and writing: slot 3 with "Active" gives "Hotkey3Active".
QString HotkeyKey(int slot, const char* suffix) { return "Hotkey" + QString::number(slot) + suffix; }

} // namespace

void frmMain::LoadSettings()
{
    frmPlaylist& pl = *PlaylistForm;
    try {
        if (!modMisc::FileExists(SettingsFile()))
            throw SettingRefused();

        state.CurrentSkin = ReadText(MainSection, "Skin");
        if (state.CurrentSkin.isEmpty())
            state.CurrentSkin = "Platinum";
        state.RepeatEnabled = ReadBoolean(MainSection, "Repeat");
        state.ShuffleEnabled = ReadBoolean(MainSection, "Shuffle");
        state.SubdirsEnabled = ReadBoolean(MainSection, "Subdirs");
        state.VolumeLevel = ReadWhole(MainSection, "Volume");
        state.SpectrumMode = ReadWhole(MainSection, "Spectrum");
        // "Windowx" and "Playlistx" hold the top edges, "WindowY" and "PlaylistY" the left ones.
        if (!SetTopTwips(ReadEdge(MainSection, "Windowx")) || !SetLeftTwips(ReadEdge(MainSection, "WindowY")) ||
            !pl.SetTopTwips(ReadEdge(MainSection, "Playlistx")) || !pl.SetLeftTwips(ReadEdge(MainSection, "PlaylistY")))
            throw SettingRefused();
        state.AlwaysTray = ReadBoolean(MainSection, "AlwaysTray");
        state.MinimizeTray = ReadBoolean(MainSection, "MinimizeTray");
        state.OnTop = ReadBoolean(MainSection, "OnTop");
        state.TrayIconIndex = ReadWhole(MainSection, "TrayIcon");
        state.NoID3 = ReadBoolean(MainSection, "NoID3");
        state.StartInTray = ReadBoolean(MainSection, "StartInTray");
        state.SnapEnabled = ReadBoolean(MainSection, "Snap");
        state.CurrentIndex = ReadWhole(MainSection, "Playing");
        state.StartCount = ReadWhole(MainSection, "TotalStart");
        state.PlayMinutes = ReadWhole(MainSection, "TotalTime");
        if (ReadBoolean(MainSection, "PlaylistOn")) {
            if (state.StartInTray)
                pl.Tag = "1"; // shown when the main window comes back from the tray
            else if (state.OnTop)
                modMisc::SetTopMost(&pl, true);
            else
                pl.show();
        }
        for (int k = 1; k <= 5; ++k) {
            state.Hotkeys[k].Inactive = ReadWhole(MainSection, HotkeyKey(k, "Inactive"));
            state.Hotkeys[k].Active = ReadWhole(MainSection, HotkeyKey(k, "Active"));
            state.Hotkeys[k].Location = ReadText(MainSection, HotkeyKey(k, "Location"));
        }
        state.DeviceNum = ReadWhole(DeviceSection, "DeviceNum");
        state.Mixing44100 = ReadBoolean(DeviceSection, "Mixing44100");
        state.MixingStereo = ReadBoolean(DeviceSection, "MixingStereo");
        state.Mixing16bits = ReadBoolean(DeviceSection, "Mixing16bits");
        state.BufferSeconds = ReadBuffer();
        state.Panning = ReadWhole(DeviceSection, "Panning");

        if (state.BufferSeconds > 2.0f || state.BufferSeconds < 0.3f)
            state.BufferSeconds = 1;
        return;
    } catch (const SettingRefused&) {
    }

    dialogs_.MessageBox(this,
                        "There was an error when trying to load settings from " + AppPath() +
                            "/settings.ini. Default will be used.",
                        "Load Error", ui::MsgIcon::Exclamation, ui::MsgButtons::Ok);
    state.DeviceNum = -1;
    state.Mixing44100 = true;
    state.MixingStereo = true;
    state.Mixing16bits = true;
    state.BufferSeconds = 1;
    state.CurrentSkin = "Platinum";
    state.RepeatEnabled = true;
    state.VolumeLevel = 100;
    state.SpectrumMode = 1;
    state.MinimizeTray = true;
    state.TrayIconIndex = 1;
}

void frmMain::SaveSettings()
{
    const frmPlaylist& pl = *PlaylistForm;
    // The keys are written one by one into the gathered content, and the file is replaced once
    // with all of them: a save cut short leaves the whole file of the last save.
    ProfileWriteBatch file(SettingsFile());
    WriteWhole(file, MainSection, "TotalStart", state.StartCount);
    WriteWhole(file, MainSection, "TotalTime",
               std::min<int64_t>(int64_t(state.PlayMinutes) + state.RunSeconds / 60, std::numeric_limits<int32_t>::max()));
    WriteText(file, MainSection, "Skin", state.CurrentSkin);
    WriteBoolean(file, MainSection, "Repeat", state.RepeatEnabled);
    WriteBoolean(file, MainSection, "Shuffle", state.ShuffleEnabled);
    WriteWhole(file, MainSection, "Volume", state.VolumeLevel);
    WriteBoolean(file, MainSection, "Subdirs", state.SubdirsEnabled);
    WriteText(file, MainSection, "Windowx", vb::SingleText(static_cast<float>(TopTwips())));
    WriteText(file, MainSection, "WindowY", vb::SingleText(static_cast<float>(LeftTwips())));
    WriteText(file, MainSection, "Playlistx", vb::SingleText(static_cast<float>(pl.TopTwips())));
    WriteText(file, MainSection, "PlaylistY", vb::SingleText(static_cast<float>(pl.LeftTwips())));
    WriteWhole(file, MainSection, "Spectrum", state.SpectrumMode);
    WriteBoolean(file, MainSection, "AlwaysTray", state.AlwaysTray);
    WriteBoolean(file, MainSection, "MinimizeTray", state.MinimizeTray);
    WriteWhole(file, MainSection, "TrayIcon", state.TrayIconIndex);
    WriteBoolean(file, MainSection, "OnTop", state.OnTop);
    WriteBoolean(file, MainSection, "NoID3", state.NoID3);
    WriteBoolean(file, MainSection, "StartInTray", state.StartInTray);
    WriteBoolean(file, MainSection, "Snap", state.SnapEnabled);
    WriteBoolean(file, MainSection, "PlaylistOn", pl.Tag == "1" || pl.isVisible());
    for (int k = 1; k <= 5; ++k) {
        WriteWhole(file, MainSection, HotkeyKey(k, "Inactive"), state.Hotkeys[k].Inactive);
        WriteWhole(file, MainSection, HotkeyKey(k, "Active"), state.Hotkeys[k].Active);
        if (!state.Hotkeys[k].Location.isEmpty())
            WriteText(file, MainSection, HotkeyKey(k, "Location"), state.Hotkeys[k].Location);
    }
    WriteWhole(file, MainSection, "Playing", state.CurrentIndex);
    WriteWhole(file, DeviceSection, "DeviceNum", state.DeviceNum);
    WriteBoolean(file, DeviceSection, "Mixing44100", state.Mixing44100);
    WriteBoolean(file, DeviceSection, "MixingStereo", state.MixingStereo);
    WriteBoolean(file, DeviceSection, "Mixing16bits", state.Mixing16bits);
    WriteText(file, DeviceSection, "Buffer", vb::SingleText(state.BufferSeconds, QLocale::system()));
    WriteWhole(file, DeviceSection, "Panning", state.Panning);
    file.Commit(); // a file that cannot be written is left as it was
}
