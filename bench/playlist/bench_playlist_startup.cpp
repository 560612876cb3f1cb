// The player's own start-up, as bench_playlist times it: in the program folder that TAVPLAYER_HOME
// names, both windows drawn once, then "ready" on standard output and an exit without shut-down.
// It allocates through the player's allocator, as the player does.
//
//   TAVPLAYER_HOME=FOLDER bench_playlist_startup

#include "core/frmMain.h"
#include "playlist/frmPlaylist.h"

#include "platform/ui/Dialogs.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A message would wait for a user: it is answered at once and reported.
    ui::FakeDialogService dialogs;
    frmMain form(dialogs);
    form.Form_Load();
    if (form.Unloaded())
        return 2;
    form.show();
    form.PlaylistForm->show();
    form.repaint();
    form.PlaylistForm->repaint();
    QCoreApplication::processEvents();
    for (const auto& message : dialogs.CallsOf(ui::FakeDialogService::Kind::MessageBox))
        std::fprintf(stderr, "start-up message: %s\n", qPrintable(message.text));
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    std::_Exit(0);
}
