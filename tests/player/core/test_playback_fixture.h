#pragma once
// What the start-up, playback and transport tests share: a program folder of their own, the
// program-wide state of a fresh start, MPEG files made by lame with tags written byte by byte,
// playlist files in the program's format, and a main window loaded on the hand-driven engine.

#include "platform/ui/Dialogs.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class frmMain;

namespace playertest {

// Every settings value false, 0 or empty, the playlist model empty, the counters 0: the state
// of a program that has just started.
void ResetProgramState();

// A program folder in a temporary folder: TAVPLAYER_HOME points at it, "skins" links to the
// source tree's skins, the DDE link lives in a private runtime folder, and message boxes go to
// the recording fake.
class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    QString Path() const { return dir_.path(); }
    QString File(const QString& name) const { return dir_.path() + "/" + name; }
    // Writes a file of the folder (settings.ini, current.playlist, ...).
    bool Write(const QString& name, const QByteArray& bytes) const;
    QByteArray Read(const QString& name) const;

    // The message boxes shown so far.
    std::vector<ui::FakeDialogService::Call> Messages() const;

    ui::FakeDialogService Dialogs;

private:
    QTemporaryDir dir_;
    QTemporaryDir runtime_;
    ui::ScopedDialogService scoped_;
};

// A settings file that reads without error: the values a user would have after one run, with
// the given lines of section "Tav Player" replacing or adding keys.
QByteArray SettingsText(const QStringList& playerKeys = {}, const QStringList& deviceKeys = {});

// An MPEG-1 layer III file made by lame from a sine tone: `rate` Hz, mono or stereo, `kbps`
// constant bit rate, `seconds` long. No tag.
bool MakeMp3(const QString& path, int rate = 44100, bool mono = false, int kbps = 128, double seconds = 2.0);

// The 128 bytes of an ID3v1 tag: "TAG", the texts in Windows-1252 padded with NULs to their
// widths (a text given at its full width is taken as it is), the zero byte, track and genre.
QByteArray Id3v1Tag(const QByteArray& title, const QByteArray& artist, const QByteArray& album,
                    const QByteArray& year, const QByteArray& comment28, uint8_t zero, uint8_t track,
                    uint8_t genre);
bool Append(const QString& path, const QByteArray& bytes);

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
// `before` runs after the window is built, just before Form_Load.
std::unique_ptr<frmMain> LoadPlayer(const QString& command = QString(), const std::function<void()>& before = {});

// Plays `frames` frames of the engine's song and lets the engine's events arrive.
void Pump(frmMain& form, int32_t frames);

} // namespace playertest
