// The menu items that open a window. Each window is shown without being modal and owned by the
// window it belongs to: it stays above that window and is minimized and restored with it, while
// that window stays usable. A window that is open already comes to the front and is activated
// again (the skin chooser, for one, refills its list at every activation).
//
// The main window owns the about, settings, skin chooser and pitch windows; the playlist window
// owns the tag editor and the file information window. The tag editor keeps the playlist window
// disabled until its own Close gives it back; the file information window leaves it enabled, so
// that a click on another row updates it.

#include "playlist/frmMenus.h"

#include "core/frmAbout.h"
#include "core/frmMain.h"
#include "core/frmPitch.h"
#include "core/frmSettings.h"
#include "media/frmId3.h"
#include "media/frmInfo.h"
#include "playlist/frmPlaylist.h"
#include "skin/frmSkin.h"

#include "platform/ui/EnabledState.h"
#include "platform/ui/OwnedWindow.h"

void frmMenus::menID3_Click()
{
    if (!m_playlist)
        return;
    frmId3& editor = frmId3::Instance();
    // Held for the editor, which lets go when it closes; the file information window closing
    // meanwhile does not give the playlist window back.
    ui::HoldDisabled(m_playlist, &editor);
    ui::ShowOwned(&editor, m_playlist);
}

void frmMenus::menFileInfo_Click()
{
    if (m_playlist)
        ui::ShowOwned(&frmInfo::Instance(), m_playlist);
}

void frmMenus::menAbout_Click()
{
    if (frmMain* main = MainWindow())
        ui::ShowOwned(&frmAbout::Instance(), main);
}

void frmMenus::menSettings_Click()
{
    if (frmMain* main = MainWindow())
        ui::ShowOwned(&frmSettings::Instance(), main);
}

void frmMenus::menSkin_Click()
{
    if (frmMain* main = MainWindow())
        ui::ShowOwned(&frmSkin::Instance(), main);
}

void frmMenus::menPitch_Click()
{
    if (frmMain* main = MainWindow())
        ui::ShowOwned(&frmPitch::Instance(), main);
}
