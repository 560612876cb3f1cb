// The main menu's items that open a dialog: the about, settings and pitch dialogs and the skin
// chooser. Each is shown without being modal and owned by the main window: it stays above that
// window and is minimized and restored with it, while the main window stays usable. A dialog that
// is open already comes to the front and is activated again (the skin chooser, for one, refills
// its list at every activation).

#include "playlist/frmMenus.h"

#include "core/frmAbout.h"
#include "core/frmMain.h"
#include "core/frmPitch.h"
#include "core/frmSettings.h"
#include "skin/frmSkin.h"

#include "platform/ui/OwnedWindow.h"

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
