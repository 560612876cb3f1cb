#include "test_playback_fixture.h"

#include "core/Globals.h"
#include "core/frmMain.h"

#include "platform/audio/DMC.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <cmath>

namespace playertest {

void ResetProgramState()
{
    CurrentSkin.clear();
    RepeatEnabled = ShuffleEnabled = SubdirsEnabled = false;
    VolumeLevel = SpectrumMode = 0;
    AlwaysTray = MinimizeTray = OnTop = false;
    TrayIconIndex = 0;
    NoID3 = StartInTray = SnapEnabled = false;
    DeviceNum = 0;
    Mixing44100 = MixingStereo = Mixing16bits = false;
    BufferSeconds = 0;
    Panning = 0;
    for (HotkeyAction& slot : Hotkeys)
        slot = HotkeyAction();
    StartCount = PlayMinutes = RunSeconds = 0;
    PlaylistEntries.assign(1, PlaylistEntry());
    CurrentIndex = 0;
    TotalSeconds = 0;
    BasePath.clear();
    WorkArea = WorkAreaRect();
}

ProgramFolder::ProgramFolder() : scoped_(Dialogs)
{
    qputenv("TAVPLAYER_HOME", QFile::encodeName(dir_.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    QFile::link(QStringLiteral(TAV_SOURCE_DIR "/skins"), File("skins"));
}

ProgramFolder::~ProgramFolder() = default;

bool ProgramFolder::Write(const QString& name, const QByteArray& bytes) const
{
    QFile file(File(name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray ProgramFolder::Read(const QString& name) const
{
    QFile file(File(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<ui::FakeDialogService::Call> ProgramFolder::Messages() const
{
    return Dialogs.CallsOf(ui::FakeDialogService::Kind::MessageBox);
}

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

bool MakeMp3(const QString& path, int rate, bool mono, int kbps, double seconds)
{
    const int channels = mono ? 1 : 2;
    const int frames = static_cast<int>(std::lround(rate * seconds));
    QByteArray pcm(frames * channels * 2, '\0');
    auto* samples = reinterpret_cast<int16_t*>(pcm.data());
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[i * channels + c] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440.0 * (c + 1) * i / rate));
    const QString raw = path + ".raw";
    QFile out(raw);
    if (!out.open(QIODevice::WriteOnly) || out.write(pcm) != pcm.size())
        return false;
    out.close();
    QProcess lame;
    lame.start("lame", {"--quiet", "-r", "-s", QString::number(rate / 1000.0), "--bitwidth", "16", "--signed",
                        "--little-endian", "-m", mono ? "m" : "s", "-b", QString::number(kbps), "--cbr", raw, path});
    const bool ok = lame.waitForFinished(30000) && lame.exitStatus() == QProcess::NormalExit && lame.exitCode() == 0;
    QFile::remove(raw);
    if (!ok)
        qWarning("lame failed: %s", lame.readAllStandardError().constData());
    return ok && QFile::exists(path);
}

QByteArray Id3v1Tag(const QByteArray& title, const QByteArray& artist, const QByteArray& album,
                    const QByteArray& year, const QByteArray& comment28, uint8_t zero, uint8_t track,
                    uint8_t genre)
{
    const auto field = [](QByteArray text, int width) {
        text.truncate(width);
        return text + QByteArray(width - text.size(), '\0');
    };
    QByteArray tag = "TAG";
    tag += field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4) + field(comment28, 28);
    tag += char(zero);
    tag += char(track);
    tag += char(genre);
    return tag;
}

bool Append(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
}

namespace {

QByteArray Number7(uint32_t value)
{
    QByteArray bytes;
    for (int k = 0; k < 4; ++k)
        bytes += char((value >> (21 - 7 * k)) & 0x7F);
    return bytes;
}

QByteArray Text(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return char(bytes.size()) + bytes;
}

} // namespace

QByteArray PlaylistBytes(const QString& basePath, const std::vector<ListEntry>& entries, int64_t count)
{
    QByteArray bytes = "SAMPEXT";
    bytes += Number7(static_cast<uint32_t>(count < 0 ? int64_t(entries.size()) : count));
    bytes += Text(basePath);
    for (const ListEntry& e : entries) {
        bytes += Text(e.Path);
        bytes += Number7(static_cast<uint32_t>(e.Seconds));
        bytes += Text(e.Title) + Text(e.Artist) + Text(e.Album) + Text(e.Genre);
    }
    return bytes;
}

std::unique_ptr<frmMain> LoadPlayer(const QString& command, const std::function<void()>& before)
{
    ResetProgramState();
    auto form = std::make_unique<frmMain>();
    form->DMC.setManualOutput(true);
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
    form.DMC.PumpOutput(frames);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace playertest
