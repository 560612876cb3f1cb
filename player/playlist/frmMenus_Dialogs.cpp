// The main menu's items that open a dialog: the about, settings and pitch dialogs and the skin
// chooser, which the main window shows as its own (MainWindowCommands.h).

#include "playlist/frmMenus.h"

#include "playlist/MainWindowCommands.h"

void frmMenus::menAbout_Click()
{
    if (MainWindowCommands* main = MainWindow())
        main->ShowAbout();
}

void frmMenus::menSettings_Click()
{
    if (MainWindowCommands* main = MainWindow())
        main->ShowSettings();
}

void frmMenus::menSkin_Click()
{
    if (MainWindowCommands* main = MainWindow())
        main->ShowSkinChooser();
}

void frmMenus::menPitch_Click()
{
    if (MainWindowCommands* main = MainWindow())
        main->ShowPitch();
}
