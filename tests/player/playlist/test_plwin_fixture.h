#pragma once
// What the playlist window's tests share: a program folder of their own with the real skins, the
// main window with "Platinum" applied, the fake dialogs, a short MPEG file made by lame, and a list
// filled the way the adders fill it (records appended, one row each, totals and BasePath kept).

#include "PlayerTestHome.h"
#include "PlaylistRecords.h"
#include "TestSongs.h"

#include "shared/AppState.h"
#include "core/frmMain.h"
#include "playlist/PlaylistModel.h"
#include "playlist/frmMenus.h"
#include "playlist/frmPlaylist.h"

#include <QDir>
#include <QFile>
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
    testsupport::PlayerTestHome home;
    ui::FakeDialogService& dialogs = home.Dialogs;
    std::unique_ptr<frmMain> main;
    QByteArray mp3; // the bytes of a short MPEG layer III file

    QString Home() const { return home.Path(); }
    QString Music() const { return home.Path() + "/Music/"; }
    frmPlaylist& Pl() { return *main->PlaylistForm; }
    ui::ListView& List() { return *main->PlaylistForm->lvwList; }

    // Once per test program: the folder, the skins and the MPEG file.
    bool Prepare() { return home.IsValid() && MakeMp3(); }

    // Before each test: a fresh main window with the default skin and an empty playlist.
    void Start()
    {
        dialogs.Clear();
        testsupport::ResetProgramState();
        state.SnapEnabled = true;
        state.CurrentSkin = "Platinum";
        main = testsupport::SkinnedMainWindow(home.Dialogs);
    }

    void Stop()
    {
        main.reset();
    }

    // Appends records and their rows as an adder does: the length shown with "00:00" for 0, the
    // running total, BasePath narrowed by each file's folder, the totals refreshed and the
    // scroll bar's maximum set. The files are written as copies of the MPEG file.
    void Add(const std::vector<Song>& songs)
    {
        frmPlaylist& pl = Pl();
        RecordArray records;
        for (const Song& song : songs) {
            records.push_back(
                testsupport::Record(Music() + song.Name, song.Seconds, song.Title, song.Artist, song.Album, song.Genre));
            WriteSong(records.back().Path);
        }
        testsupport::AppendRecords(pl, records);
        pl.ShowTotals(PlaylistModel::FilledTotals(PlaylistModel::RunningTotalTimeText(state.TotalSeconds),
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
            paths << state.PlaylistEntries.at(size_t(List().Row(row).Tag.toInt())).Path.mid(Music().size());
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
    QList<int> BoldRows() { return testsupport::BoldRows(List()); }
    void Select(const QList<int>& rows)
    {
        for (int row = 1; row <= List().Count(); ++row)
            List().SetRowSelected(row, rows.contains(row));
    }

    // The colour value of a key of the current skin's section "Colors".
    static uint32_t SkinColor(const char* key) { return testsupport::SkinColorOf(QString::fromLatin1(key)); }
    // The picture that a key of the current skin's section "Images" names.
    static QImage SkinImage(const QString& key) { return testsupport::SkinImage(key); }

    std::vector<ui::FakeDialogService::Call> Messages() const { return home.Messages(); }

private:
    bool MakeMp3()
    {
        const QString file = home.File("short.mp3");
        if (!testsupport::MakeMp3(file, 44100, true, 64, 0.5))
            return false;
        QFile m(file);
        if (!m.open(QIODevice::ReadOnly))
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
