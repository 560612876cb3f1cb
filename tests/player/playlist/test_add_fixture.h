#pragma once
// What the tests of adding folders, files and drops share: a program folder of their own with the
// real skins, a registration store with the tag library registered, the fake dialogs, the main
// window with "Platinum" applied, and songs made at test time by lame (and twolame) of 1, 3 and 5
// seconds, copied into folders and tagged: ID3v2.3 tags written by mutagen, ID3v1 tags as bytes.

#include "PlayerTestHome.h"
#include "ManualEngine.h"
#include "PlaylistRecords.h"
#include "TestSongs.h"

#include "shared/AppState.h"
#include "core/frmMain.h"
#include "platform/audio/DMC.h"
#include "shared/modMisc.h"
#include "playlist/PlaylistModel.h"
#include "playlist/frmFind.h"
#include "playlist/frmMenus.h"
#include "playlist/frmPlaylist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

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
    testsupport::PlayerTestHome home;
    ui::FakeDialogService& dialogs = home.Dialogs;
    std::unique_ptr<frmMain> main;
    QJsonArray pendingTags;

    QString Home() const { return home.Path(); }
    QString Path(const QString& relative) const { return home.File(relative); }
    frmPlaylist& Pl() { return *main->PlaylistForm; }
    ui::ListView& List() { return *main->PlaylistForm->lvwList; }

    // Once per test program: the folder, the skins, the registration and the base songs.
    bool Prepare()
    {
        if (!home.IsValid() || !testsupport::RegisterTagloom(Path("registry.txt")))
            return false;
        QDir().mkpath(Path("bases"));
        for (int seconds : {1, 3, 5})
            if (!testsupport::MakeMp3(Path("bases/%1.mp3").arg(seconds), 44100, false, 128, seconds))
                return false;
        return testsupport::WriteTonePcm(Path("bases/3.raw"), 44100, false, 3) &&
               testsupport::RunProgram(TWOLAME_PROGRAM, {"--quiet", "-r", "-s", "44100", "-N", "2", "-b", "192",
                                                   Path("bases/3.raw"), Path("bases/3.mp2")});
    }

    // Before each test: a fresh main window with the default skin and an empty playlist.
    void Start()
    {
        dialogs.Clear();
        testsupport::ResetProgramState();
        state.CurrentSkin = "Platinum";
        main = testsupport::SkinnedMainWindow(home.Dialogs);
        // The null output, driven by hand: a started song stays at its start.
        testsupport::UseManualOutput(main->DMC);
        main->DMC.Init(0, 44100, false, false);
    }

    void Stop()
    {
        main.reset();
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
        p.start(PYTHON3_PROGRAM, {"-c", TagScript});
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
        if (!testsupport::Append(path, testsupport::Id3v1Tag(title, artist, album, "2001", {}, 0, 1, genre)))
            qFatal("cannot tag %s", qPrintable(path));
    }

    // Fills the list with `count` songs as earlier adds left it: records, rows, total, BasePath.
    void Prefill(const QString& folder, int count)
    {
        RecordArray records;
        for (int i = 1; i <= count; ++i)
            records.push_back(testsupport::Record(Song(folder + QStringLiteral("/old%1.mp3").arg(i), Base::One), 1));
        testsupport::AppendRecords(Pl(), records);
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
        for (size_t i = 1; i < state.PlaylistEntries.size(); ++i) {
            const PlaylistEntry& e = state.PlaylistEntries[i];
            records << QStringList{e.Path, e.Title, e.Artist, e.Album, e.Genre, QString::number(e.Seconds),
                                   QString::number(e.Deleted)}.join('|');
        }
        return records;
    }

    // The rows marked bold.
    QList<int> BoldRows() { return testsupport::BoldRows(List()); }
};

} // namespace adders
