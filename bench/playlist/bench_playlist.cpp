// Figures of the playlist on a long list: the memory of a record with its row, deleting half of
// the rows, the five sorts and reverse (medians of rounds), loading a playlist file from the list menu, and the
// program's start-up with a long "current.playlist" against none.
//
//   bench_playlist [ROWS]   (default 10000)
//
// Runs headless (offscreen) in a program folder of its own with the real skins. The memory and the
// list commands are measured with the C library's allocator (whose count of the bytes in use is
// exact); the start-ups run bench_playlist_startup, which allocates as the player does.

#include "shared/AppState.h"
#include "core/frmMain.h"
#include "playlist/PlaylistModel.h"
#include "playlist/frmMenus.h"
#include "playlist/frmPlaylist.h"

#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Records as a real collection gives them: paths of about 70 characters in artist and album
// folders, tag texts, lengths of two to seven minutes.
RecordArray MakeRecords(int count)
{
    std::mt19937 random(7);
    RecordArray entries(1);
    entries.reserve(size_t(count) + 1);
    for (int i = 1; i <= count; ++i) {
        const int artist = int(random() % 600), album = int(random() % 12);
        PlaylistEntry r;
        r.Artist = QString("Artist Number %1").arg(artist);
        r.Album = QString("Album Name %1").arg(album);
        r.Title = QString("Song Title %1 of the Set").arg(i);
        r.Genre = QStringList{"Rock", "Jazz", "Pop", "Blues", "Classical"}.at(int(random() % 5));
        r.Path = QString("/home/listener/Music/%1/%2/%3 - %4.mp3").arg(r.Artist, r.Album).arg(i % 20, 2, 10, QChar('0')).arg(r.Title);
        r.Seconds = 120 + int(random() % 300);
        entries.push_back(std::move(r));
    }
    return entries;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <class F>
double Time(F&& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

// One start-up as a process (bench_playlist_startup beside this program, which allocates as the
// player does): from launch until it has drawn its windows.
double ProcessStartUp()
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationDirPath() + "/bench_playlist_startup", {});
    QByteArray out;
    while (!out.contains("ready") && child.waitForReadyRead(60000))
        out += child.readAllStandardOutput();
    const double elapsed = timer.nsecsElapsed() / 1e6;
    child.waitForFinished(60000);
    return out.contains("ready") ? elapsed : -1;
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(2, atoi(argv[1])) : 10000;

    QTemporaryDir home;
    // Kept, with the long list as "current.playlist", when TAV_BENCH_KEEP is set: a start-up can
    // then be looked at on its own (bench_playlist_startup with TAVPLAYER_HOME set to it).
    const bool keep = qEnvironmentVariableIsSet("TAV_BENCH_KEEP");
    home.setAutoRemove(!keep);
    qputenv("TAVPLAYER_HOME", home.path().toLocal8Bit());
    if (!QFile::link(QStringLiteral(TAV_SOURCE_DIR "/skins"), home.path() + "/skins")) {
        std::fprintf(stderr, "cannot link the skins\n");
        return 1;
    }
    ui::FakeDialogService dialogs;
    state.CurrentSkin = "Platinum";

    auto main = std::make_unique<frmMain>(dialogs);
    main->LoadSkin(state.CurrentSkin);
    frmPlaylist& pl = *main->PlaylistForm;
    pl.show();
    QCoreApplication::processEvents();
    frmMenus& menus = pl.Menus();

    // The long list, written once as a playlist file.
    const QString file = home.path() + "/long.playlist";
    state.PlaylistEntries = MakeRecords(count);
    state.BasePath = "/home/listener/Music/";
    if (!menus.SavePlaylist(file)) {
        std::fprintf(stderr, "cannot save %s\n", qPrintable(file));
        return 1;
    }
    // Emptied to its one element, so that the array of the saved records does not count as
    // memory the load gives back.
    state.PlaylistEntries.assign(1, PlaylistEntry());
    state.PlaylistEntries.shrink_to_fit();
    state.BasePath.clear();

    // Memory of the records alone, and of the records with their rows as the list menu's load
    // builds them, the list view's share included.
    const size_t heapBefore = HeapInUse();
    const double readOnly = Time([&] { menus.LoadPlaylist(file); });
    const size_t heapRecords = HeapInUse();
    state.PlaylistEntries.assign(1, PlaylistEntry());
    state.PlaylistEntries.shrink_to_fit();
    const size_t heapEmpty = HeapInUse();
    dialogs.saveAnswers.push_back(file);
    std::printf("rows                      %d\n", count);
    std::printf("load %d-entry file     %8.1f ms\n", count, Time([&] { menus.menListLoad_Click(); pl.repaint(); }));
    if (pl.lvwList->Count() != count || !dialogs.CallsOf(ui::FakeDialogService::Kind::MessageBox).empty()) {
        std::fprintf(stderr, "the load failed\n");
        return 1;
    }
    std::printf("  of which the file read  %8.1f ms (frmMenus::LoadPlaylist alone)\n", readOnly);
    QCoreApplication::processEvents();
    const size_t heapAfter = HeapInUse();
    const double records = double(heapRecords - heapBefore) / count;
    const double total = double(heapAfter - heapEmpty) / count;
    std::printf("memory per row            %.0f bytes (goal at most 1024): record %.0f, list row %.0f\n", total,
                records, total - records);

    // Deleting half: every other row (scattered), then on a fresh list the first half (one run).
    for (int row = 1; row <= count; row += 2)
        pl.lvwList->SetRowSelected(row, true);
    std::printf("delete every other row    %8.1f ms\n", Time([&] { menus.menDeleteFile_Click(); }));
    pl.repaint();

    // Loading the whole file again over the shortened list.
    dialogs.saveAnswers.push_back(file);
    std::printf("load over the half list   %8.1f ms\n", Time([&] { menus.menListLoad_Click(); pl.repaint(); }));

    // The five sorts and reverse, in rounds: each sort starts from the order the one before left.
    struct Command {
        const char* name;
        void (frmMenus::*command)();
        std::vector<double> times;
    };
    Command commands[] = {{"sort by artist & title", &frmMenus::menSortArtistTitle_Click, {}},
                          {"sort by album", &frmMenus::menSortAlbum_Click, {}},
                          {"sort by genre", &frmMenus::menSortGenre_Click, {}},
                          {"sort by time", &frmMenus::menSortTime_Click, {}},
                          {"sort by filename", &frmMenus::menSortFilename_Click, {}},
                          {"reverse", &frmMenus::menReverse_Click, {}}};
    constexpr int SortRounds = 5;
    for (int round = 0; round < SortRounds; ++round)
        for (Command& c : commands)
            c.times.push_back(Time([&] { (menus.*c.command)(); pl.repaint(); }));
    for (const Command& c : commands)
        std::printf("%-25s %8.1f ms (median of %d; %.1f to %.1f)\n", c.name, Median(c.times), SortRounds,
                    *std::min_element(c.times.begin(), c.times.end()), *std::max_element(c.times.begin(), c.times.end()));

    for (int row = 1; row <= count / 2; ++row)
        pl.lvwList->SetRowSelected(row, true);
    std::printf("delete first half         %8.1f ms\n", Time([&] { menus.menDeleteFile_Click(); pl.repaint(); }));
    std::printf("select all                %8.1f ms\n", Time([&] { menus.menSelectAll_Click(); QCoreApplication::processEvents(); }));
    std::printf("crop (keep all)           %8.1f ms\n", Time([&] { menus.menCrop_Click(); }));
    std::printf("select invert             %8.1f ms\n", Time([&] { menus.menSelectInvert_Click(); QCoreApplication::processEvents(); }));
    pl.lvwList->SetSelectedItem(count / 4);
    std::printf("play a row (bold pass)    %8.1f ms\n", Time([&] { pl.lvwList_DblClick(); }));
    std::printf("delete all                %8.1f ms\n", Time([&] { menus.menDeleteAll_Click(); pl.repaint(); }));
    // The settings of this run become those of the start-ups below.
    main->SaveSettings();
    main.reset();

    // The program's start-up with the long list as "current.playlist" against none, alternated.
    std::printf("(the figures above use the C library's allocator; the start-ups, the player's)\n");
    qputenv("TAV_AUDIO_OUTPUT", "null");
    const QString current = home.path() + "/current.playlist";
    std::vector<double> withList, withoutList;
    ProcessStartUp(); // warms the caches of fonts and pictures
    for (int run = 0; run < 5; ++run) {
        QFile::copy(file, current);
        withList.push_back(ProcessStartUp());
        QFile::remove(current);
        withoutList.push_back(ProcessStartUp());
    }
    if (keep) {
        QFile::copy(file, current);
        std::printf("program folder (kept): %s\n", qPrintable(home.path()));
    }
    const double full = Median(withList), empty = Median(withoutList);
    std::printf("start-up, %d entries   %8.1f ms\n", count, full);
    std::printf("start-up, empty list      %8.1f ms\n", empty);
    std::printf("start-up ratio            %8.2f (goal at most 1.3 at 100,000 entries, 2 at 1,000,000)\n", full / empty);
    return 0;
}
