#pragma once
// The program state: everything the windows of the player share, in one object `state`. It holds
// the settings values, the scope colours, the usage counters, the playlist model, the desktop work
// area and the entry the file information window shows. A fresh start is `state = {}`; everything
// else is passed (a tag read returns its record).

#include "shared/PlaylistEntry.h"
#include "shared/RecordArray.h"

#include <QString>
#include <QRect>
#include <vector>
#include <cstdint>

// One hotkey slot of the settings dialog (stored, never acted on).
struct HotkeyAction {
    int32_t Active = 0;
    int32_t Inactive = 0;
    QString Location;
};

// Desktop work area of the primary screen, in screen pixels.
struct WorkAreaRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct AppState {
    // --- Settings values (read by frmMain::LoadSettings, written by frmMain::SaveSettings) ---
    QString CurrentSkin;
    bool RepeatEnabled = false;
    bool ShuffleEnabled = false;
    bool SubdirsEnabled = false;
    int32_t VolumeLevel = 0;
    int32_t SpectrumMode = 0;
    bool AlwaysTray = false;
    bool MinimizeTray = false;
    bool OnTop = false;
    int32_t TrayIconIndex = 0;
    bool NoID3 = false;
    bool StartInTray = false;
    bool SnapEnabled = false;
    int32_t DeviceNum = 0;
    bool Mixing44100 = false;
    bool MixingStereo = false;
    bool Mixing16bits = false;
    float BufferSeconds = 0.0f;
    int32_t Panning = 0;
    HotkeyAction Hotkeys[6] = {}; // slots 1..5; element 0 unused

    // --- Scope colours (colour values, red in the low byte), set by frmMain::LoadSkin ---
    uint32_t SpectrumColor1Left = 0;
    uint32_t SpectrumColor1Right = 0;
    uint32_t SpectrumColor2 = 0;
    uint32_t SpectrumColor4 = 0;
    uint32_t SpectrumColor5 = 0;

    // --- Usage counters ---
    int32_t StartCount = 0;
    int32_t PlayMinutes = 0;
    int32_t RunSeconds = 0;

    // --- Playlist model ---
    // Element 0 always exists and is never filled; records are 1..N.
    RecordArray PlaylistEntries = RecordArray(1);
    int32_t CurrentIndex = 0; // 1-based row number in frmPlaylist::lvwList, 0 = none
    int32_t TotalSeconds = 0;
    QString BasePath;

    // Desktop work area of the primary screen, in screen pixels.
    WorkAreaRect WorkArea;

    // --- File information window ---
    // The PlaylistEntries index of the entry it shows; kept while the window is closed, so that
    // it shows that entry again when no row is selected.
    int32_t FileInfoShownIndex = 0;
};

extern AppState state;

inline int32_t PlaylistUpperBound() { return static_cast<int32_t>(state.PlaylistEntries.size()) - 1; }

// The program folder: TAVPLAYER_HOME when set, else the folder of the executable. No trailing "/".
QString AppPath();

// The current skin file: AppPath() + "/skins/" + CurrentSkin + ".ini".
QString CurrentSkinFile();

// Version of the program.
constexpr int AppMajor = 2;
constexpr int AppMinor = 2;
constexpr int AppRevision = 0;
