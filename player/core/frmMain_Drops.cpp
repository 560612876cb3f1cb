// Files dropped on the main window: on either drag surface, the comment label or the scope they
// replace the playlist (playlist/Drops.h).

#include "core/frmMain.h"

#include "playlist/Drops.h"

void frmMain::imgDropdown_OLEDragDrop(const QMimeData* Data, int Effect, int Button, int Shift, float X, float Y)
{
    Q_UNUSED(Effect);
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    Q_UNUSED(Y);
    Drops::ReplacePlaylist(*PlaylistForm, Data);
}

void frmMain::imgDropdown2_OLEDragDrop(const QMimeData* Data, int Effect, int Button, int Shift, float X, float Y)
{
    imgDropdown_OLEDragDrop(Data, Effect, Button, Shift, X, Y);
}

void frmMain::lblComments_OLEDragDrop(const QMimeData* Data, int Effect, int Button, int Shift, float X, float Y)
{
    imgDropdown_OLEDragDrop(Data, Effect, Button, Shift, X, Y);
}

void frmMain::PicSpectrum1_OLEDragDrop(const QMimeData* Data, int Effect, int Button, int Shift, float X, float Y)
{
    imgDropdown_OLEDragDrop(Data, Effect, Button, Shift, X, Y);
}
