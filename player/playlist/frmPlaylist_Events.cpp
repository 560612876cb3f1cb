// The playlist window's own handlers: dragging the window with the shared snap rule, the press
// pictures and actions of its buttons, the subfolder toggle, playing a row, the list's keys, a
// click on a row and the scroll bar.

#include "playlist/frmPlaylist.h"

#include "media/frmInfo.h"
#include "playlist/PlaybackControl.h"
#include "playlist/frmMenus.h"
#include "shared/AppState.h"
#include "shared/WindowSnap.h"
#include "skin/SkinFiles.h"

#include "platform/ui/ControlEvents.h"

#include <cmath>

namespace {

// The skin's picture keys of one button.
struct ButtonPictures {
    const char* Released;
    const char* Pressed;
};

constexpr ButtonPictures AddPictures{"AddUp", "AddDown"};
constexpr ButtonPictures RemovePictures{"RemoveUp", "RemoveDown"};
constexpr ButtonPictures SelectPictures{"SelectUp", "SelectDown"};
constexpr ButtonPictures ListPictures{"ListUp", "ListDown"};
constexpr ButtonPictures ClosePictures{"PlaylistCloseUp", "PlaylistCloseDown"};

// A move over a button: with a mouse button held, the pressed picture while the pointer lies on
// the button (both borders included), else the released one. The picture is read from the
// current skin at every such move; without a mouse button held nothing changes.
void PressMove(ui::ImageControl* button, const ButtonPictures& pictures, int Button, float X, float Y)
{
    if (Button == 0)
        return;
    const bool inside = X >= 0 && X <= button->width() && Y >= 0 && Y <= button->height();
    skin::ShowSkinImage(button, QString::fromLatin1(inside ? pictures.Pressed : pictures.Released));
}

// A release, wherever the pointer is: the released picture, before the click's action runs.
void PressRelease(ui::ImageControl* button, const ButtonPictures& pictures)
{
    skin::ShowSkinImage(button, QString::fromLatin1(pictures.Released));
}

int32_t RoundedPixel(float value)
{
    return static_cast<int32_t>(std::lrint(value)); // halves to even
}

} // namespace

// ---- Dragging the window --------------------------------------------------------------------

// Every mouse button starts a drag: the window has no background menu.
void frmPlaylist::Form_MouseDown(int, int, float X, float Y)
{
    WindowSnap::ReadWorkArea(state.WorkArea);
    Dragging = true;
    DragX = RoundedPixel(X);
    DragY = RoundedPixel(Y);
}

void frmPlaylist::Form_MouseMove(int, int, float X, float Y)
{
    if (!Dragging)
        return;
    const int requestedLeft = RoundedPixel(static_cast<float>(x()) + (X - static_cast<float>(DragX)));
    const int requestedTop = RoundedPixel(static_cast<float>(y()) + (Y - static_cast<float>(DragY)));
    move(WindowSnap::SnappedPosition(requestedLeft, requestedTop, width(), height(), state.WorkArea, state.SnapEnabled));
}

void frmPlaylist::Form_MouseUp(int, int, float, float)
{
    Dragging = false;
}

// imgDropdown lies at the window's origin, so its positions are the window's.
void frmPlaylist::imgDropdown_MouseDown(int Button, int Shift, float X, float Y) { Form_MouseDown(Button, Shift, X, Y); }
void frmPlaylist::imgDropdown_MouseMove(int Button, int Shift, float X, float Y) { Form_MouseMove(Button, Shift, X, Y); }
void frmPlaylist::imgDropdown_MouseUp(int Button, int Shift, float X, float Y) { Form_MouseUp(Button, Shift, X, Y); }

// ---- The five buttons -----------------------------------------------------------------------
// A press is handled as a move with the pressed button held.

void frmPlaylist::imgAdd_MouseDown(int Button, int, float X, float Y) { PressMove(imgAdd, AddPictures, Button, X, Y); }
void frmPlaylist::imgAdd_MouseMove(int Button, int, float X, float Y) { PressMove(imgAdd, AddPictures, Button, X, Y); }
void frmPlaylist::imgAdd_MouseUp(int, int, float, float) { PressRelease(imgAdd, AddPictures); }

void frmPlaylist::imgRem_MouseDown(int Button, int, float X, float Y) { PressMove(imgRem, RemovePictures, Button, X, Y); }
void frmPlaylist::imgRem_MouseMove(int Button, int, float X, float Y) { PressMove(imgRem, RemovePictures, Button, X, Y); }
void frmPlaylist::imgRem_MouseUp(int, int, float, float) { PressRelease(imgRem, RemovePictures); }

void frmPlaylist::imgSelect_MouseDown(int Button, int, float X, float Y) { PressMove(imgSelect, SelectPictures, Button, X, Y); }
void frmPlaylist::imgSelect_MouseMove(int Button, int, float X, float Y) { PressMove(imgSelect, SelectPictures, Button, X, Y); }
void frmPlaylist::imgSelect_MouseUp(int, int, float, float) { PressRelease(imgSelect, SelectPictures); }

void frmPlaylist::imgList_MouseDown(int Button, int, float X, float Y) { PressMove(imgList, ListPictures, Button, X, Y); }
void frmPlaylist::imgList_MouseMove(int Button, int, float X, float Y) { PressMove(imgList, ListPictures, Button, X, Y); }
void frmPlaylist::imgList_MouseUp(int, int, float, float) { PressRelease(imgList, ListPictures); }

void frmPlaylist::imgClose_MouseDown(int Button, int, float X, float Y) { PressMove(imgClose, ClosePictures, Button, X, Y); }
void frmPlaylist::imgClose_MouseMove(int Button, int, float X, float Y) { PressMove(imgClose, ClosePictures, Button, X, Y); }
void frmPlaylist::imgClose_MouseUp(int, int, float, float) { PressRelease(imgClose, ClosePictures); }

// Hides the window; rows, current row and playback stay as they are, and the restore mark and the
// settings file are left alone. The main window's playlist button then shows it hidden.
void frmPlaylist::imgClose_Click()
{
    hide();
    emit HiddenByCloseButton();
}

// ---- Subfolder toggle -----------------------------------------------------------------------

void frmPlaylist::imgSubdirs_Click()
{
    state.SubdirsEnabled = !state.SubdirsEnabled;
    skin::ShowSkinImage(imgSubdirs, state.SubdirsEnabled ? QStringLiteral("SubdirsOn") : QStringLiteral("SubdirsOff"));
}

// ---- The list -------------------------------------------------------------------------------

// Plays the focused row, wherever in the list the double-click landed.
void frmPlaylist::lvwList_DblClick()
{
    const int32_t count = lvwList->Count();
    if (count == 0)
        return;
    const int32_t focused = lvwList->SelectedItem();
    if (focused == 0)
        return; // no focused row to play
    state.CurrentIndex = focused;
    // The earlier current row is not remembered: it is found by its bold mark.
    for (int32_t row = 1; row <= count; ++row)
        if (lvwList->RowBold(row))
            lvwList->SetRowBold(row, false);
    lvwList->SetRowBold(focused, true);
    Playback.Play();
}

// Moves the scroll bar's knob to the clicked row's position (the list itself does not scroll), then
// lets the file information window, when it is shown, follow the selection.
void frmPlaylist::lvwList_ItemClick(int Index)
{
    Scroll->SetValue(Index);
    if (frmInfo* info = InfoDialogIfLoaded(); info && info->isVisible())
        info->UpdateInfo();
}

// The modifier state counts as a whole: Ctrl+Shift+A is not Ctrl+A. The key is not taken away
// from the list, whose own handling follows.
void frmPlaylist::lvwList_KeyDown(int KeyCode, int Shift)
{
    switch (KeyCode) {
    case ui::vbKeyDelete:
        Menus().menDeleteFile_Click();
        break;
    case ui::vbKeyReturn:
        lvwList_DblClick();
        break;
    case ui::vbKeyInsert:
        if (Shift == ui::vbShiftMask)
            Menus().menAddDir_Click();
        else if (Shift == 0)
            Menus().menAddFile_Click();
        break;
    case ui::vbKeyA:
        if (Shift == ui::vbCtrlMask)
            Menus().menSelectAll_Click();
        break;
    case ui::vbKeyI:
        if (Shift == ui::vbCtrlMask)
            Menus().menSelectInvert_Click();
        break;
    case ui::vbKeyN:
        if (Shift == ui::vbCtrlMask)
            Menus().menSelectNone_Click();
        break;
    default:
        break;
    }
}

// A key that reached the window while none of its controls had the focus.
void frmPlaylist::Form_KeyDown(int KeyCode, int Shift)
{
    lvwList_KeyDown(KeyCode, Shift);
}

// Brings the row at the knob's position into view, scrolling only as far as needed; the
// selection, the focus and the current row stay as they are.
void frmPlaylist::Scroll_Change()
{
    const int32_t count = lvwList->Count();
    const int32_t position = Scroll->Value();
    if (count >= 2 && position <= count)
        lvwList->ListItems(position).EnsureVisible();
}
