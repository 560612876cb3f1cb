#pragma once
// What the playlist window's tests share: a program folder of their own with the real skins, the
// main window with "Platinum" applied, the fake dialogs, a small MPEG file made by lame, and a list
// filled the way the adders fill it (records appended, one row each, totals and BasePath kept).

#include "core/Globals.h"
#include "core/frmMain.h"
#include "playlist/PlaylistModel.h"
#include "playlist/frmMenus.h"
#include "playlist/frmPlaylist.h"
#include "skin/SkinFiles.h"

#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace plwin {

// One record to put into the list.
struct Song {
    Song(QString name, int32_t seconds, QString title = {}, QString artist = {}, QString album = {}, QString genre = {})
        : Name(std::move(name)), Seconds(seconds), Title(std::move(title)), Artist(std::move(artist)),
          Album(std::move(album)), Genre(std::move(genre))
    {
    }
    QString Name; // file name under the fixture's music folder; "sub/x.mp3" for a subfolder
    int32_t Seconds;
    QString Title;
    QString Artist;
    QString Album;
    QString Genre;
};

class Fixture {
public:
    QTemporaryDir home;
    ui::FakeDialogService dialogs;
    std::unique_ptr<ui::ScopedDialogService> scopedDialogs;
    std::unique_ptr<frmMain> main;
    QByteArray mp3; // the bytes of a short silent MPEG layer III file

    QString Home() const { return home.path(); }
    QString Music() const { return home.path() + "/Music/"; }
    frmPlaylist& Pl() { return *main->PlaylistForm; }
    ui::ListView& List() { return *main->PlaylistForm->lvwList; }

    // Once per test program: the folder, the skins and the MPEG file.
    bool Prepare()
    {
        if (!home.isValid())
            return false;
        qputenv("TAVPLAYER_HOME", home.path().toLocal8Bit());
        if (!QFile::link(QStringLiteral(TAV_SOURCE_DIR "/skins"), home.path() + "/skins"))
            return false;
        scopedDialogs = std::make_unique<ui::ScopedDialogService>(dialogs);
        return MakeMp3();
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
        SnapEnabled = true;
        CurrentSkin = "Platinum";
        main = std::make_unique<frmMain>();
        main->LoadSkin(CurrentSkin);
    }

    void Stop()
    {
        main.reset();
        frmMenus::Unload();
    }

    // Appends records and their rows as an adder does: the length shown with "00:00" for 0, the
    // running total, BasePath narrowed by each file's folder, the totals refreshed and the
    // scroll bar's maximum set. The files are written as copies of the MPEG file.
    void Add(const std::vector<Song>& songs)
    {
        frmPlaylist& pl = Pl();
        std::vector<PlaylistModel::PlaylistRow> rows;
        for (const Song& song : songs) {
            PlaylistEntry record;
            record.Path = Music() + song.Name;
            record.Seconds = song.Seconds;
            record.Title = song.Title;
            record.Artist = song.Artist;
            record.Album = song.Album;
            record.Genre = song.Genre;
            WriteSong(record.Path);
            BasePath = PlaylistModel::NarrowBasePath(BasePath, PlaylistModel::FolderOf(record.Path),
                                                     pl.lvwList->Count() + int(rows.size()) > 0);
            PlaylistEntries.push_back(record);
            TotalSeconds += record.Seconds;
            rows.push_back(PlaylistModel::RowOf(record, PlaylistUpperBound(), false));
        }
        pl.AppendRows(rows);
        pl.ShowTotals(PlaylistModel::FilledTotals(PlaylistModel::RunningTotalTimeText(TotalSeconds),
                                                  pl.lvwList->Count()));
        if (pl.lvwList->Count() >= 2)
            pl.Scroll->SetMax(pl.lvwList->Count());
    }

    // Songs named 1.mp3 .. n.mp3 of 10, 20, ... seconds.
    static std::vector<Song> Numbered(int n)
    {
        std::vector<Song> songs;
        for (int i = 1; i <= n; ++i)
            songs.push_back(Song{QString::number(i) + ".mp3", 10 * i, "Title " + QString::number(i),
                                 "Artist " + QString::number(i), "Album", "Genre"});
        return songs;
    }

    // The rows' tags and the record paths they name, row by row.
    QStringList RowPaths()
    {
        QStringList paths;
        for (int row = 1; row <= List().Count(); ++row)
            paths << PlaylistEntries.at(size_t(List().Row(row).Tag.toInt())).Path.mid(Music().size());
        return paths;
    }
    QStringList RowFilenames()
    {
        QStringList names;
        for (int row = 1; row <= List().Count(); ++row)
            names << List().Row(row).SubItems[4].mid(Music().size());
        return names;
    }
    QList<int> RowTags()
    {
        QList<int> tags;
        for (int row = 1; row <= List().Count(); ++row)
            tags << List().Row(row).Tag.toInt();
        return tags;
    }
    QList<int> SelectedRows()
    {
        QList<int> rows;
        for (int row = 1; row <= List().Count(); ++row)
            if (List().Row(row).Selected)
                rows << row;
        return rows;
    }
    QList<int> BoldRows()
    {
        QList<int> rows;
        for (int row = 1; row <= List().Count(); ++row)
            if (List().Row(row).Bold)
                rows << row;
        return rows;
    }
    void Select(const QList<int>& rows)
    {
        for (int row = 1; row <= List().Count(); ++row)
            List().SetRowSelected(row, rows.contains(row));
    }

    // The colour value of a key of the current skin's section "Colors".
    static uint32_t SkinColor(const char* key)
    {
        uint32_t color = 0;
        if (!skin::SkinColor(QString::fromLatin1(key), color))
            qWarning("skin colour %s missing", key);
        return color;
    }
    // The picture that a key of the current skin's section "Images" names.
    static QImage SkinImage(const QString& key)
    {
        QImage image;
        if (!skin::LoadSkinImage(key, image))
            qWarning("skin picture %s missing", qPrintable(key));
        return image;
    }

    std::vector<ui::FakeDialogService::Call> Messages() const
    {
        return dialogs.CallsOf(ui::FakeDialogService::Kind::MessageBox);
    }

private:
    bool MakeMp3()
    {
        const QString raw = home.path() + "/silence.raw";
        const QString out = home.path() + "/silence.mp3";
        QFile f(raw);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(QByteArray(22050 * 2, '\0')); // half a second, 16-bit mono
        f.close();
        QProcess lame;
        lame.setStandardOutputFile(QProcess::nullDevice());
        lame.setStandardErrorFile(QProcess::nullDevice());
        lame.start("lame", {"--silent", "-r", "-s", "44.1", "--bitwidth", "16", "-m", "m", "-b", "64", raw, out});
        const int rc = lame.waitForFinished(20000) && lame.exitStatus() == QProcess::NormalExit ? lame.exitCode() : -1;
        QFile m(out);
        if (rc != 0 || !m.open(QIODevice::ReadOnly))
            return false;
        mp3 = m.readAll();
        return !mp3.isEmpty();
    }

    void WriteSong(const QString& path)
    {
        QDir().mkpath(PlaylistModel::FolderOf(path));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(mp3);
    }
};

} // namespace plwin
