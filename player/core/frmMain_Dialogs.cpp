// The main menu's dialogs: the about, settings and pitch dialogs and the skin chooser. Each is
// shown without being modal and owned by the main window: it stays above that window and is
// minimized and restored with it, while the main window stays usable. A dialog that is open
// already comes to the front and is activated again (the skin chooser, for one, refills its list
// at every activation).

#include "core/frmMain.h"

#include "core/frmAbout.h"
#include "core/frmPitch.h"
#include "core/frmSettings.h"
#include "core/frmSkin.h"

#include "platform/ui/OwnedWindow.h"

void frmMain::ShowAbout() { ui::ShowOwned(&frmAbout::Instance(), this); }
void frmMain::ShowSettings() { ui::ShowOwned(&frmSettings::Instance(), this); }
void frmMain::ShowSkinChooser() { ui::ShowOwned(&frmSkin::Instance(), this); }
void frmMain::ShowPitch() { ui::ShowOwned(&frmPitch::Instance(), this); }
