#pragma once
// What the tests of adding folders, files and drops share: a program folder of their own with the
// real skins, a registration store with the tag library registered, the fake dialogs, the main
// window with "Platinum" applied, and songs made at test time by lame (and twolame) of 1, 3 and 5
// seconds, copied into folders and tagged: ID3v2.3 tags written by mutagen, ID3v1 tags as bytes.

#include "core/Globals.h"
#include "core/frmMain.h"
#include "platform/audio/DMC.h"
#include "core/modMisc.h"
#include "playlist/PlaylistModel.h"
#include "playlist/frmFind.h"
#include "playlist/frmMenus.h"
#include "playlist/frmPlaylist.h"

#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

namespace adders {

// Songs of whole seconds; lame's Info header gives their lengths.
enum class Base { One, Three, Five, Layer2 };

inline int BaseSeconds(Base base)
{
    switch (base) {
    case Base::One: return 1;
    case Base::Three: return 3;
    case Base::Five: return 5;
    case Base::Layer2: return 3;
    }
    return 0;
}

// Writes ID3v2.3 tags with mutagen: {"path", "title", "artist", "album", "genre"} each; empty texts
// make no frame.
const char TagScript[] = R"(
import json, sys
from mutagen.id3 import ID3, TIT2, TPE1, TALB, TCON
frames = {'title': TIT2, 'artist': TPE1, 'album': TALB, 'genre': TCON}
for job in json.load(sys.stdin):
    tag = ID3()
    for key, frame in frames.items():
        if job[key]:
            tag.add(frame(encoding=1 if job.get('unicode') else 0, text=job[key]))
    tag.save(job['path'], v2_version=3, v1=0)
)";

class Fixture {
public:
    QTemporaryDir home;
    ui::FakeDialogService dialogs;
    std::unique_ptr<ui::ScopedDialogService> scopedDialogs;
    std::unique_ptr<frmMain> main;
    QJsonArray pendingTags;

    QString Home() const { return home.path(); }
    QString Path(const QString& relative) const { return home.path() + u'/' + relative; }
    frmPlaylist& Pl() { return *main->PlaylistForm; }
    ui::ListView& List() { return *main->PlaylistForm->lvwList; }

    // Once per test program: the folder, the skins, the registration and the base songs.
    bool Prepare()
    {
        if (!home.isValid())
            return false;
        qputenv("TAVPLAYER_HOME", QFile::encodeName(home.path()));
        qputenv("TAV_COM_REGISTRY", QFile::encodeName(Path("registry.txt")));
        if (!QFile::link(QStringLiteral(TAV_SOURCE_DIR "/skins"), Path("skins")))
            return false;
        if (!Run(QStringLiteral(TAV_BIN_DIR "/comreg"), {QStringLiteral(TAV_BIN_DIR "/Tagloom.so")}))
            return false;
        scopedDialogs = std::make_unique<ui::ScopedDialogService>(dialogs);
        QDir().mkpath(Path("bases"));
        const QStringList raw{"--quiet", "-r", "-s", "44.1", "--bitwidth", "16", "-b", "128"};
        for (int seconds : {1, 3, 5}) {
            const QString pcm = Path("bases/%1.raw").arg(seconds);
            if (!WriteTone(pcm, seconds) ||
                !Run("lame", raw + QStringList{pcm, Path("bases/%1.mp3").arg(seconds)}))
                return false;
        }
        return Run("twolame", {"--quiet", "-r", "-s", "44100", "-N", "2", "-b", "192", Path("bases/3.raw"),
                               Path("bases/3.mp2")});
    }

    // Before each test: a fresh main window with the default skin and an empty playlist.
    void Start()
    {
        dialogs.Clear();
        PlaylistEntries.assign(1, PlaylistEntry());
        TotalSeconds = 0;
        BasePath.clear();
        CurrentIndex = 0;
        SubdirsEnabled = false;
        ShuffleEnabled = false;
        RepeatEnabled = false;
        NoID3 = false;
        OnTop = false;
        CurrentSkin = "Platinum";
        main = std::make_unique<frmMain>();
        main->LoadSkin(CurrentSkin);
        // The null output, driven by hand: a started song stays at its start.
        main->DMC.setManualOutput(true);
        main->DMC.Init(0, 44100, false, false);
    }

    void Stop()
    {
        main.reset();
        frmMenus::Unload();
        UnloadFindWindow();
    }

    // A copy of a base song at `relative` (folders made as needed); its absolute path.
    QString Song(const QString& relative, Base base)
    {
        const QString target = Path(relative);
        QDir().mkpath(QFileInfo(target).path());
        QFile::remove(target);
        const QString source = base == Base::Layer2 ? Path("bases/3.mp2")
                                                     : Path("bases/%1.mp3").arg(BaseSeconds(base));
        if (!QFile::copy(source, target))
            qFatal("cannot copy %s", qPrintable(target));
        return target;
    }

    // An ID3v2.3 tag for the file, written by WriteTags.
    void TagV2(const QString& path, const QString& title, const QString& artist, const QString& album,
               const QString& genre, bool unicode = false)
    {
        pendingTags.append(QJsonObject{{"path", path}, {"title", title}, {"artist", artist}, {"album", album},
                                       {"genre", genre}, {"unicode", unicode}});
    }

    bool WriteTags()
    {
        QProcess p;
        p.start("/usr/bin/python3", {"-c", TagScript});
        p.write(QJsonDocument(pendingTags).toJson());
        p.closeWriteChannel();
        pendingTags = QJsonArray();
        const bool ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!ok)
            qWarning("mutagen: %s", p.readAllStandardError().constData());
        return ok;
    }

    // Appends an ID3v1 tag; the texts are Latin-1 bytes as given (padding included, up to 30).
    static void TagV1(const QString& path, const QByteArray& title, const QByteArray& artist,
                      const QByteArray& album, uint8_t genre)
    {
        auto field = [](const QByteArray& text, int width) { return text.left(width).leftJustified(width, '\0'); };
        QByteArray tag = "TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + "2001" +
                         field(QByteArray(), 28) + QByteArray(1, '\0') + QByteArray(1, '\1') +
                         QByteArray(1, char(genre));
        QFile f(path);
        if (!f.open(QIODevice::Append) || f.write(tag) != 128)
            qFatal("cannot tag %s", qPrintable(path));
    }

    static bool Run(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.start(program, args);
        const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!ok)
            qWarning("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
        return ok;
    }

    // Fills the list with `count` songs as earlier adds left it: records, rows, total, BasePath.
    void Prefill(const QString& folder, int count)
    {
        std::vector<PlaylistModel::PlaylistRow> rows;
        for (int i = 1; i <= count; ++i) {
            PlaylistEntry record;
            record.Path = Song(folder + QStringLiteral("/old%1.mp3").arg(i), Base::One);
            record.Seconds = 1;
            BasePath = PlaylistModel::NarrowBasePath(BasePath, PlaylistModel::FolderOf(record.Path),
                                                     List().Count() + int(rows.size()) > 0);
            PlaylistEntries.push_back(record);
            TotalSeconds += record.Seconds;
            rows.push_back(PlaylistModel::RowOf(record, PlaylistUpperBound(), false));
        }
        Pl().AppendRows(rows);
    }

    // Row texts: "text|album|genre|length|filename|tag".
    QStringList Rows()
    {
        QStringList rows;
        for (int row = 1; row <= List().Count(); ++row) {
            const ui::ListRow& r = List().Row(row);
            rows << QStringList{r.Text, r.SubItems[1], r.SubItems[2], r.SubItems[3], r.SubItems[4], r.Tag}.join('|');
        }
        return rows;
    }

    // Record fields: "path|title|artist|album|genre|seconds|deleted".
    static QStringList Records()
    {
        QStringList records;
        for (size_t i = 1; i < PlaylistEntries.size(); ++i) {
            const PlaylistEntry& e = PlaylistEntries[i];
            records << QStringList{e.Path, e.Title, e.Artist, e.Album, e.Genre, QString::number(e.Seconds),
                                   QString::number(e.Deleted)}.join('|');
        }
        return records;
    }

    // The rows marked bold.
    QList<int> BoldRows()
    {
        QList<int> bold;
        for (int row = 1; row <= List().Count(); ++row)
            if (List().Row(row).Bold)
                bold << row;
        return bold;
    }

private:
    // Raw 16-bit stereo PCM at 44.1 kHz: a tone of whole seconds.
    static bool WriteTone(const QString& path, int seconds)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        const int frames = seconds * 44100;
        QByteArray pcm(frames * 4, Qt::Uninitialized);
        auto* s = reinterpret_cast<int16_t*>(pcm.data());
        for (int i = 0; i < frames; ++i) {
            const auto v = int16_t(6000 * std::sin(2 * M_PI * 440.0 * i / 44100.0));
            s[2 * i] = v;
            s[2 * i + 1] = v;
        }
        return f.write(pcm) == pcm.size();
    }
};

} // namespace adders
