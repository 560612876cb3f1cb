#pragma once
// Program-wide state: the settings values, the usage counters, the playlist model and the work
// area. Everything else is passed explicitly.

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

// --- Settings values (read by frmMain::LoadSettings, written by frmMain::SaveSettings) ---
extern QString CurrentSkin;
extern bool RepeatEnabled;
extern bool ShuffleEnabled;
extern bool SubdirsEnabled;
extern int32_t VolumeLevel;
extern int32_t SpectrumMode;
extern bool AlwaysTray;
extern bool MinimizeTray;
extern bool OnTop;
extern int32_t TrayIconIndex;
extern bool NoID3;
extern bool StartInTray;
extern bool SnapEnabled;
extern int32_t DeviceNum;
extern bool Mixing44100;
extern bool MixingStereo;
extern bool Mixing16bits;
extern float BufferSeconds;
extern int32_t Panning;
extern HotkeyAction Hotkeys[6]; // slots 1..5; element 0 unused

// --- Scope colours (colour values, red in the low byte), set by frmMain::LoadSkin ---
extern uint32_t SpectrumColor1Left;
extern uint32_t SpectrumColor1Right;
extern uint32_t SpectrumColor2;
extern uint32_t SpectrumColor4;
extern uint32_t SpectrumColor5;

// --- Usage counters ---
extern int32_t StartCount;
extern int32_t PlayMinutes;
extern int32_t RunSeconds;

// --- Playlist model ---
struct PlaylistEntry {
    QString Path;
    int32_t Seconds = 0;
    int16_t Deleted = 0; // -1 true, 0 false
    QString Title;
    QString Artist;
    QString Album;
    QString Genre;
};

// Element 0 always exists and is never filled; records are 1..N.
extern std::vector<PlaylistEntry> PlaylistEntries;
inline int32_t PlaylistUpperBound() { return static_cast<int32_t>(PlaylistEntries.size()) - 1; }
extern int32_t CurrentIndex; // 1-based row number in frmPlaylist::lvwList, 0 = none
extern int32_t TotalSeconds;
extern QString BasePath;

// Desktop work area of the primary screen, in screen pixels.
struct WorkAreaRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};
extern WorkAreaRect WorkArea;

// The program folder: TAVPLAYER_HOME when set, else the folder of the executable. No trailing "/".
QString AppPath();

// The current skin file: AppPath() + "/skins/" + CurrentSkin + ".ini".
QString CurrentSkinFile();

// Version of the program.
constexpr int AppMajor = 2;
constexpr int AppMinor = 2;
constexpr int AppRevision = 0;
