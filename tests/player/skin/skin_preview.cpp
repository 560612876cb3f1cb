// Shows both windows with one skin, for looking at a skin by eye:
//   TAVPLAYER_HOME=<folder with skins/> skin_preview SKIN [rows]
// The playlist window gets a few rows so that the list's colours and font show.

#include "shared/AppState.h"
#include "core/frmMain.h"
#include "playlist/frmPlaylist.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    state.CurrentSkin = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Platinum");
    const int rows = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 12;
    state.SpectrumMode = 1;
    // The song labels in their colours for a playing song.
    struct Playing : EngineStatus {
        bool IsPlaying() const override { return true; }
        bool IsPaused() const override { return false; }
        bool IsMono() const override { return false; }
    } playing;
    // A message of the skin loader shows on screen, as in the program.
    ui::DialogService dialogs;
    frmMain main(dialogs, &playing);
    frmPlaylist& pl = *main.PlaylistForm;
    for (int i = 1; i <= rows; ++i) {
        ui::ListRow row;
        row.Text = QString("Artist %1 - Title of song %1").arg(i);
        row.SubItems[1] = "Album";
        row.SubItems[2] = "Genre";
        row.SubItems[3] = QString("0%1:3%2").arg(i % 10).arg(i % 10);
        row.SubItems[4] = QString("/music/song%1.mp3").arg(i);
        row.Tag = QString::number(i);
        row.Bold = i == 3;
        row.Selected = i == 5;
        pl.lvwList->Add(row);
    }
    main.lblArtistTitle->SetCaption("Artist - Title of the song");
    main.lblAlbum->SetCaption("Album name");
    main.lblYear->SetCaption("2001");
    main.lblGenre->SetCaption("Rock");
    main.lblComments->SetCaption("Comments N/A");
    main.lblInfo->SetCaption("128 kbps 44 khz");
    main.lblTime->SetCaption("01:23");
    main.lblTotalTime->SetCaption("04:56");
    pl.lblTotalNum->SetCaption(QString::number(rows) + " files.");
    pl.lblTotalTime->SetCaption("12:34");
    main.LoadSkin(state.CurrentSkin);
    if (main.Unloaded())
        return 1;
    main.Volume->SetValue(70);
    main.Position->SetMax(100);
    main.Position->SetValue(30);
    pl.Scroll->SetMax(rows > 1 ? rows : 2);
    pl.Scroll->SetValue(rows > 4 ? 4 : 1);
    main.move(20, 20);
    pl.move(20, 40 + main.height());
    main.show();
    pl.show();
    QTimer::singleShot(argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 3000, &app, &QApplication::quit);
    return app.exec();
}
