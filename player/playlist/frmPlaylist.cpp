/*
 * Builds the playlist window's controls at their design places, connects their events to the
 * handler methods and makes the tag editor, the file information window and the folder progress
 * window on demand. Construction builds first and connects second, because connecting uses the
 * control pointers that building fills in. The two tag windows reach back to the list and the
 * engine through TagWindows, which keeps only a reference to this window and so reads the current
 * state at each call. A close request from the window system is refused, while a close from the
 * program goes through.
 */
#include "playlist/frmPlaylist.h"

#include "media/frmId3.h"
#include "media/frmInfo.h"
#include "playlist/frmFind.h"
#include "playlist/PlaybackControl.h"
#include "playlist/frmMenus.h"

#include "platform/audio/DMC.h"
#include "platform/ui/Handlers.h"

#include <QCloseEvent>
#include <QMimeData> // the drop events carry it

frmPlaylist::frmPlaylist(PlaybackControl& playback, MainWindowCommands& mainWindow, ui::DialogService& dialogs)
    : ui::BorderlessForm(true, nullptr), Playback(playback), MainWindow(mainWindow), Dialogs(dialogs)
{
    setObjectName("frmPlaylist");
    setWindowTitle("Playlist");
    // At 15 twips to the pixel, 5250 by 4500 twips gives 350 by 300 pixels, the same size
    // imgDropdown gets in BuildControls.
    resize(DesignWidthTwips / 15, DesignHeightTwips / 15);
    BuildControls();
    ConnectHandlers();
}

// Defined here, where the slots' window types are complete; the header only forward-declares them.
// Members go in reverse order of declaration: the menu form's slot first, then the progress,
// information and editor slots, and last the link that the tag windows work on.
frmPlaylist::~frmPlaylist() = default;

void frmPlaylist::UnloadMenus() { menus_.Unload(); }

// Both delete themselves once their close is done.
frmId3& frmPlaylist::Id3Dialog()
{
    // The lambda runs only when the slot is empty. Since a closed editor is destroyed and the next
    // call makes another, fetch the reference anew for each use, as menID3_Click does, and don't
    // store it.
    return id3Dialog_.Get([this] { return new frmId3(tagWindowsLink_, Dialogs); }, &frmId3::Unloaded);
}

frmInfo& frmPlaylist::InfoDialog()
{
    return infoDialog_.Get([this] { return new frmInfo(tagWindowsLink_); }, &frmInfo::Unloaded);
}

frmFind& frmPlaylist::FindDialog()
{
    // No Unloaded signal is passed, unlike for the two tag windows.
    return findDialog_.Get([] { return new frmFind(); });
}

void frmPlaylist::UnloadFindDialog() { findDialog_.Unload(); }

void frmPlaylist::UnloadId3Dialog() { id3Dialog_.Unload(); }
void frmPlaylist::UnloadInfoDialog() { infoDialog_.Unload(); }

QWidget& frmPlaylist::TagWindows::Window() const { return window; }
// Dereferences lvwList, so it may be called only after BuildControls; the link itself is
// initialized earlier, before any control exists.
const ui::ListView& frmPlaylist::TagWindows::List() const { return *window.lvwList; }
// The engine's length of -1 means that no song is loaded; a length of 0 still counts as loaded.
bool frmPlaylist::TagWindows::SongLoaded() const { return window.Playback.Engine().Length() != -1; }
QString frmPlaylist::TagWindows::GenreName(uint8_t genre) const { return window.Playback.Engine().GenreName(genre); }
// Can change the window from a const method because constness does not extend through the
// reference member.
void frmPlaylist::TagWindows::ShowRecordTexts(int32_t row) const { window.ShowRecordTexts(row); }

// The order of creation is the stacking order, bottom to top. imgDropdown covers the whole window
// and must stay first: made later, it would lie over the list and buttons and take their mouse
// events.
void frmPlaylist::BuildControls()
{
    // Design places in pixels; the skin moves and sizes every control.
    imgDropdown = MakeControl<ui::ImageControl>("imgDropdown", QRect(0, 0, 350, 300));
    lvwList = MakeControl<ui::ListView>("lvwList", QRect(8, 40, 316, 220));
    // Stands beside the list with the same top and height: the list ends at 8 + 316 = 324, and a
    // gap of 4 pixels leads to 328.
    Scroll = MakeControl<PicVScroll>("Scroll", QRect(328, 40, 14, 220), Dialogs);
    imgColumns = MakeControl<ui::ImageControl>("imgColumns", QRect(8, 26, 316, 14));
    imgAdd = MakeControl<ui::ImageControl>("imgAdd", QRect(8, 268, 40, 20));
    imgRem = MakeControl<ui::ImageControl>("imgRem", QRect(52, 268, 40, 20));
    imgSelect = MakeControl<ui::ImageControl>("imgSelect", QRect(96, 268, 40, 20));
    imgList = MakeControl<ui::ImageControl>("imgList", QRect(140, 268, 40, 20));
    imgClose = MakeControl<ui::ImageControl>("imgClose", QRect(326, 6, 16, 16));
    imgSubdirs = MakeControl<ui::ImageControl>("imgSubdirs", QRect(184, 268, 40, 20));
    lblTotalNum = MakeControl<ui::SkinLabel>("lblTotalNum", QRect(232, 268, 110, 14));
    lblTotalTime = MakeControl<ui::SkinLabel>("lblTotalTime", QRect(232, 282, 110, 14));

    // Column numbers count from 1, so 4 below is "Length" and 5 is "Filename", whose zero width
    // keeps it out of sight while its text stays in the row.
    lvwList->SetColumnHeaders({"Artist & Title", "Album", "Genre", "Length", "Filename"});
    lvwList->SetColumnAlignment(4, 1);
    lvwList->SetColumnWidth(5, 0);
    // The list lies over imgDropdown and gets the drops made on it, so both need the drop mode and
    // a drop handler of their own.
    lvwList->SetOLEDropMode(1);
    imgDropdown->SetOLEDropMode(1);

    // The last three numbers are Min 1, Max 2 and Value 1; the images stay empty until the skin
    // supplies them.
    Scroll->ReadProperties({QImage(), QImage(), QImage(), SkinSlider::ButtonFace, 1, 2, 1});

    lblTotalNum->SetCaption("0 files.");
    lblTotalTime->SetCaption("00:00");
    lblTotalTime->SetAlignment(1);

    imgColumns->setToolTip("List Columns");
    imgAdd->setToolTip("Add");
    imgRem->setToolTip("Remove");
    imgSelect->setToolTip("Select");
    imgList->setToolTip("List Options");
    imgClose->setToolTip("Close");
    imgSubdirs->setToolTip("Search in subdirs");
    lblTotalNum->setToolTip("Total files in playlist");
    lblTotalTime->setToolTip("Total length of files in playlist");
}

// A new handler takes effect only once it has a connection here. imgColumns and the two total
// labels have none; they only show tooltips.
void frmPlaylist::ConnectHandlers()
{
    using ui::ConnectHandler;
    using Form = ui::BorderlessForm;
    using Image = ui::ImageControl;

    // The window itself and the surface over it: dragging, keys and drops.
    ConnectHandler(this, &Form::MouseDown, this, &frmPlaylist::Form_MouseDown);
    ConnectHandler(this, &Form::MouseMove, this, &frmPlaylist::Form_MouseMove);
    ConnectHandler(this, &Form::MouseUp, this, &frmPlaylist::Form_MouseUp);
    ConnectHandler(this, &Form::KeyDown, this, &frmPlaylist::Form_KeyDown);
    // Where imgDropdown covers the window, a press on the background reaches it and not the form,
    // so the drag events are connected for both.
    ConnectHandler(imgDropdown, &Image::MouseDown, this, &frmPlaylist::imgDropdown_MouseDown);
    ConnectHandler(imgDropdown, &Image::MouseMove, this, &frmPlaylist::imgDropdown_MouseMove);
    ConnectHandler(imgDropdown, &Image::MouseUp, this, &frmPlaylist::imgDropdown_MouseUp);
    ConnectHandler(imgDropdown, &Image::OLEDragDrop, this, &frmPlaylist::imgDropdown_OLEDragDrop);

    // The list and its scroll bar; a right press in the list pops up the row menu.
    ConnectHandler(lvwList, &ui::ListView::DblClick, this, &frmPlaylist::lvwList_DblClick);
    ConnectHandler(lvwList, &ui::ListView::ItemClick, this, &frmPlaylist::lvwList_ItemClick);
    ConnectHandler(lvwList, &ui::ListView::KeyDown, this, &frmPlaylist::lvwList_KeyDown);
    ConnectHandler(lvwList, &ui::ListView::MouseDown, this, &frmPlaylist::lvwList_MouseDown);
    ConnectHandler(lvwList, &ui::ListView::OLEDragDrop, this, &frmPlaylist::lvwList_OLEDragDrop);
    ConnectHandler(Scroll, &PicVScroll::Change, this, &frmPlaylist::Scroll_Change);

    // The buttons: the press pictures, and the click that pops up a submenu of the row menu or,
    // for the close button, hides the window; the subfolder toggle.
    ConnectHandler(imgAdd, &Image::MouseDown, this, &frmPlaylist::imgAdd_MouseDown);
    ConnectHandler(imgAdd, &Image::MouseMove, this, &frmPlaylist::imgAdd_MouseMove);
    ConnectHandler(imgAdd, &Image::MouseUp, this, &frmPlaylist::imgAdd_MouseUp);
    ConnectHandler(imgAdd, &Image::Click, this, &frmPlaylist::imgAdd_Click);
    ConnectHandler(imgRem, &Image::MouseDown, this, &frmPlaylist::imgRem_MouseDown);
    ConnectHandler(imgRem, &Image::MouseMove, this, &frmPlaylist::imgRem_MouseMove);
    ConnectHandler(imgRem, &Image::MouseUp, this, &frmPlaylist::imgRem_MouseUp);
    ConnectHandler(imgRem, &Image::Click, this, &frmPlaylist::imgRem_Click);
    ConnectHandler(imgSelect, &Image::MouseDown, this, &frmPlaylist::imgSelect_MouseDown);
    ConnectHandler(imgSelect, &Image::MouseMove, this, &frmPlaylist::imgSelect_MouseMove);
    ConnectHandler(imgSelect, &Image::MouseUp, this, &frmPlaylist::imgSelect_MouseUp);
    ConnectHandler(imgSelect, &Image::Click, this, &frmPlaylist::imgSelect_Click);
    ConnectHandler(imgList, &Image::MouseDown, this, &frmPlaylist::imgList_MouseDown);
    ConnectHandler(imgList, &Image::MouseMove, this, &frmPlaylist::imgList_MouseMove);
    ConnectHandler(imgList, &Image::MouseUp, this, &frmPlaylist::imgList_MouseUp);
    ConnectHandler(imgList, &Image::Click, this, &frmPlaylist::imgList_Click);
    ConnectHandler(imgClose, &Image::MouseDown, this, &frmPlaylist::imgClose_MouseDown);
    ConnectHandler(imgClose, &Image::MouseMove, this, &frmPlaylist::imgClose_MouseMove);
    ConnectHandler(imgClose, &Image::MouseUp, this, &frmPlaylist::imgClose_MouseUp);
    ConnectHandler(imgClose, &Image::Click, this, &frmPlaylist::imgClose_Click);
    // The toggle has only its click connected, with no press picture handlers like those of the
    // other buttons.
    ConnectHandler(imgSubdirs, &Image::Click, this, &frmPlaylist::imgSubdirs_Click);
}

void frmPlaylist::closeEvent(QCloseEvent* event)
{
    // Spontaneous events come from the window system, for example Alt+F4. Ignoring one and
    // returning before the base class sees it keeps the window open; a close() called by the
    // program is not spontaneous and continues below.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    ui::BorderlessForm::closeEvent(event);
}
