/*
 * Holds the program's shared settings, counters and playlist with their starting values, and
 * builds the folder and skin paths from them on each call, so a changed CurrentSkin takes effect
 * at once.
 */
#include "core/Globals.h"

#include <QCoreApplication>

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
HotkeyAction Hotkeys[6];

uint32_t SpectrumColor1Left = 0;
uint32_t SpectrumColor1Right = 0;
uint32_t SpectrumColor2 = 0;
uint32_t SpectrumColor4 = 0;
uint32_t SpectrumColor5 = 0;

int32_t StartCount = 0;
int32_t PlayMinutes = 0;
int32_t RunSeconds = 0;

// Starts with the unused element 0, so PlaylistUpperBound() is 0 for an empty list.
std::vector<PlaylistEntry> PlaylistEntries(1);
int32_t CurrentIndex = 0;
int32_t TotalSeconds = 0;
QString BasePath;

WorkAreaRect WorkArea;

QString AppPath()
{
    const QByteArray home = qgetenv("TAVPLAYER_HOME");
    // An empty variable counts as unset.
    QString path = home.isEmpty() ? QCoreApplication::applicationDirPath() : QString::fromLocal8Bit(home);
    // Stops at one character so that the root "/" survives; "/opt/player//" becomes "/opt/player".
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

QString CurrentSkinFile()
{
    return AppPath() + "/skins/" + CurrentSkin + ".ini";
}
