// The main window's side of the tray icon: bringing the windows back from the tray, the tray
// menu, and showing or changing the icon for the settings dialog.

#include "core/frmMain.h"

#include "playlist/frmMenus.h"
#include "playlist/frmPlaylist.h"
#include "shared/AppState.h"
#include "shared/modMisc.h"

void frmMain::cTray_LButtonDblClk()
{
    // A window that is shown, or minimized to the taskbar, needs no restore.
    if (isVisible())
        return;
    // The window went to the tray by being hidden, so showing it brings it back as it was.
    show();
    if (state.OnTop)
        modMisc::SetTopMost(this, true);
    if (PlaylistForm->Tag == QLatin1String("1")) {
        if (state.OnTop)
            modMisc::SetTopMost(PlaylistForm, true);
        PlaylistForm->show();
        PlaylistForm->Tag.clear();
    }
    if (!state.AlwaysTray)
        cTray.RemoveFromSysTray();
}

void frmMain::cTray_RButtonUp()
{
    // Clicks on the icon while the menu waits for the user are dropped by the tray object.
    frmMenus& menus = PlaylistForm->Menus();
    menus.PopupMenu(menus.menSystray);
}

void frmMain::SetupSystray(bool show)
{
    if (show)
        cTray.IconInSysTray();
    else
        cTray.RemoveFromSysTray();
}

void frmMain::SetupSystrayIcon(int32_t index) { cTray.setIcon(TrayIconPicture(index)); }
