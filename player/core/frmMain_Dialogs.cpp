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

#include "platform/audio/DMC.h"

frmAbout& frmMain::AboutDialog()
{
    return aboutDialog_.Get([] { return new frmAbout(); });
}

frmSettings& frmMain::SettingsDialog()
{
    return settingsDialog_.Get([this] { return new frmSettings(*this, dialogs_); });
}

frmSkin& frmMain::SkinDialog()
{
    return skinDialog_.Get([this] { return new frmSkin(*this); });
}

frmPitch& frmMain::PitchDialog()
{
    const bool made = !pitchDialog_.IfLoaded();
    // Closing unloads it; it goes once its close is done.
    frmPitch& pitch = pitchDialog_.Get([this] { return new frmPitch(DMC); }, &frmPitch::Unloaded);
    if (made)
        pitch.Form_Load();
    return pitch;
}

void frmMain::UnloadPitchDialog()
{
    if (frmPitch* pitch = pitchDialog_.Take()) {
        pitch->close();
        delete pitch;
    }
}

void frmMain::UnloadDialogs()
{
    UnloadPitchDialog();
    aboutDialog_.Unload();
    settingsDialog_.Unload();
    skinDialog_.Unload();
}

void frmMain::ShowAbout() { ui::ShowOwned(&AboutDialog(), this); }
void frmMain::ShowSettings() { ui::ShowOwned(&SettingsDialog(), this); }
void frmMain::ShowSkinChooser() { ui::ShowOwned(&SkinDialog(), this); }
void frmMain::ShowPitch() { ui::ShowOwned(&PitchDialog(), this); }
