// The player program: the main window loads, and the program runs until the main window unloads.

#include "core/PlayerApplication.h"
#include "core/frmMain.h"
#include "shared/AppState.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/DisplayCheck.h"
#include "platform/ui/SessionEnd.h"

#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[])
{
    // A Wayland compositor lets no client place its own window or keep it on top: the player
    // runs on X11 (XWayland there) unless a platform is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Without a display Qt would abort after its own text.
    if (qgetenv("QT_QPA_PLATFORM") == "xcb" && !ui::X11DisplayReachable()) {
        std::fputs("TavPlayer: no display; set DISPLAY or run under a desktop\n", stderr);
        return 1;
    }
    // The windows are small and the scope is redrawn a hundred times a second. Through shared
    // memory every paint first waits for the X server to be done with the last one (a round trip);
    // sent as plain image requests, a few kilobytes each, it waits for nothing.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");

    // The real message boxes and file dialogs, handed to the application object and the windows.
    ui::DialogService dialogs;
    // A failure that nothing handles ends the program here, with a message that names it.
    PlayerApplication app(argc, argv, dialogs);
    // The hidden windows (DDE, menus) and the playlist window do not keep the program alive, and
    // a main window hidden in the tray still does: the program ends when the main window unloads.
    app.setQuitOnLastWindowClosed(false);

    frmMain form(dialogs);
    form.Command = QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
    QObject::connect(&form, &ui::BorderlessForm::Unload, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    // A logout, a shut-down, kill, Ctrl+C or a closed terminal ends the program the way its
    // Close button does, once. During start-up (a message box may be open) the end waits until
    // start-up is done.
    bool starting = true;
    const ui::SessionEnd sessionEnd([&] {
        if (!starting && !form.Unloaded())
            form.close();
    });

    try {
        form.Form_Load();
    } catch (...) {
        app.EndOnFailure(std::current_exception());
    }
    starting = false;
    if (form.Unloaded())
        return 1; // not even the default skin could be applied; the skin loader has said so
    if (sessionEnd.Requested()) {
        form.close();
        return 0;
    }

    // The window shows when loading is done, unless it started hidden in the tray; one that
    // started minimized to the taskbar shows minimized.
    if (!state.StartInTray || form.isMinimized())
        form.show();
    return app.exec();
}
