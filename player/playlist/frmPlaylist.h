#pragma once
// The playlist window: borderless and skinned, a separate top-level window that stays out of the
// taskbar. The main window creates it hidden, places and owns it, and plays its rows (Playback).
// Its controls are public members named as the handlers refer to them; the skin gives them their
// sizes, places, fonts, pictures and colours.
//
// Event handlers: a public method <control>_<event> declared in the handler section below, defined
// in your own source file (playlist/frmPlaylist_<Topic>.cpp) and connected in ConnectHandlers
// (playlist/frmPlaylist.cpp) with ui::ConnectHandler, which refuses to build a handler whose
// arguments are not the event's. Mouse events carry (int Button, int Shift, float X, float Y) as on
// the main window. Besides the mouse events of the image buttons and of the window
// (Form_MouseDown/MouseMove/MouseUp, Form_KeyDown), the list raises lvwList_ItemClick(int Index),
// lvwList_DblClick(), lvwList_KeyDown(int KeyCode, int Shift) and lvwList_OLEDragDrop(...), the
// scroll bar Scroll_Change(), and imgDropdown imgDropdown_OLEDragDrop(...).

#include "platform/ui/BorderlessForm.h"
#include "platform/ui/DialogSlot.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/ListView.h"
#include "platform/ui/SkinLabel.h"
#include "skin/PicVScroll.h"
#include "media/PlaylistLink.h"
#include "playlist/ListViewRowTags.h"
#include "playlist/PlaylistModel.h"

#include <QString>

class MainWindowCommands;
class PlaybackControl;
class frmFind;
class frmId3;
class frmInfo;
class frmMenus;
namespace ui {
class DialogService;
}

class frmPlaylist : public ui::BorderlessForm {
    Q_OBJECT
public:
    // Design size in twips.
    static constexpr int DesignWidthTwips = 5250;
    static constexpr int DesignHeightTwips = 4500;

    // Builds the window hidden, with its controls at their design places; then connects the
    // handlers. The window and what it makes show their dialogs and messages through `dialogs`.
    frmPlaylist(PlaybackControl& playback, MainWindowCommands& mainWindow, ui::DialogService& dialogs);
    ~frmPlaylist() override;

    // Playing the rows.
    PlaybackControl& Playback;
    // The main window's own commands, for the menus that act on it.
    MainWindowCommands& MainWindow;
    // The message boxes and file dialogs.
    ui::DialogService& Dialogs;

    // "1" while the window is hidden together with the minimized main window and is to be shown
    // again with it.
    QString Tag;

    // --- Rows, totals, drag state and the list dialog (frmPlaylist_Events.cpp, frmPlaylist_Rows.cpp)
    // True from a press on the background until the release; the press point in window pixels.
    bool Dragging = false;
    int32_t DragX = 0;
    int32_t DragY = 0;
    // The file name last chosen in the list menu's dialog "Select File" (ListSaveLoad).
    QString ListSaveLoadFileName;
    // The rows' tags as frmMenus::CleanUpPlaylist sees them.
    ListViewRowTags ListRows{*this};
    // The menu form, owned here: made at its first use, working on this window and its list.
    frmMenus& Menus();
    // The menu form while it is loaded, else nullptr.
    frmMenus* MenusIfLoaded() const { return menus_.IfLoaded(); }
    // Closes and destroys the menu form (the main window's unload).
    void UnloadMenus();
    // The tag editor and the file information window, owned here, each made hidden at its first
    // use on what TagWindowsLink gives; each goes when it closes (the next use makes it anew).
    frmId3& Id3Dialog();
    frmInfo& InfoDialog();
    frmId3* Id3DialogIfLoaded() const { return id3Dialog_.IfLoaded(); }
    frmInfo* InfoDialogIfLoaded() const { return infoDialog_.IfLoaded(); }
    // Destroys the window at once (the main window's unload).
    void UnloadId3Dialog();
    void UnloadInfoDialog();
    // The progress window of folder adding, owned here, made hidden at its first use.
    frmFind& FindDialog();
    frmFind* FindDialogIfLoaded() const { return findDialog_.IfLoaded(); }
    // Destroys it (the main window's unload).
    void UnloadFindDialog();
    // What the two windows use of this window and the engine.
    const PlaylistLink& TagWindowsLink() const { return tagWindowsLink_; }
    // Appends rows built by PlaylistModel::RowOf, in one step; rows passed as an rvalue give
    // their texts to the list instead of sharing them.
    void AppendRows(const std::vector<PlaylistModel::PlaylistRow>& rows);
    void AppendRows(std::vector<PlaylistModel::PlaylistRow>&& rows);
    // Appends the rows of a load (PlaylistModel::RebuildFromRecords): rows tagged 1..N whose
    // texts the list reads from the program's records when it shows them.
    void AppendRows(const PlaylistModel::RecordRows& rows);
    // Shows the totals in lblTotalTime and lblTotalNum, with the colours read now from the skin.
    void ShowTotals(const PlaylistModel::TotalsDisplay& totals);
    // Row `row` shows its record's title and artist (RowText), album and genre again; its length,
    // path, tag and marks stay.
    void ShowRecordTexts(int32_t row);

    // --- Controls, bottom to top -------------------------------------------------------------
    ui::ImageControl* imgDropdown;    // covers the whole window: drag handle, drop target
    ui::ListView* lvwList;            // "Artist & Title", "Album", "Genre", "Length", "Filename"
    PicVScroll* Scroll;               // Min 1, Max 2, Value 1 by design
    ui::ImageControl* imgColumns;     // the strip over the list's column heads
    ui::ImageControl* imgAdd;
    ui::ImageControl* imgRem;
    ui::ImageControl* imgSelect;
    ui::ImageControl* imgList;
    ui::ImageControl* imgClose;
    ui::ImageControl* imgSubdirs;
    ui::SkinLabel* lblTotalNum;       // "0 files." at first
    ui::SkinLabel* lblTotalTime;      // "00:00" at first, right-aligned

    // --- Event handlers (declared by their owners; see the top of this file) --------------------
    // Dropped files are appended to the playlist (playlist/Drops.cpp).
    void imgDropdown_OLEDragDrop(const QMimeData* Data, int Effect, int Button, int Shift, float X, float Y);
    void lvwList_OLEDragDrop(const QMimeData* Data, int Effect, int Button, int Shift, float X, float Y);
    // Window drag, buttons, subfolder toggle, list keys, row clicks, scroll bar
    // (frmPlaylist_Events.cpp).
    void Form_MouseDown(int Button, int Shift, float X, float Y);
    void Form_MouseMove(int Button, int Shift, float X, float Y);
    void Form_MouseUp(int Button, int Shift, float X, float Y);
    void imgDropdown_MouseDown(int Button, int Shift, float X, float Y);
    void imgDropdown_MouseMove(int Button, int Shift, float X, float Y);
    void imgDropdown_MouseUp(int Button, int Shift, float X, float Y);
    void imgAdd_MouseDown(int Button, int Shift, float X, float Y);
    void imgAdd_MouseMove(int Button, int Shift, float X, float Y);
    void imgAdd_MouseUp(int Button, int Shift, float X, float Y);
    void imgRem_MouseDown(int Button, int Shift, float X, float Y);
    void imgRem_MouseMove(int Button, int Shift, float X, float Y);
    void imgRem_MouseUp(int Button, int Shift, float X, float Y);
    void imgSelect_MouseDown(int Button, int Shift, float X, float Y);
    void imgSelect_MouseMove(int Button, int Shift, float X, float Y);
    void imgSelect_MouseUp(int Button, int Shift, float X, float Y);
    void imgList_MouseDown(int Button, int Shift, float X, float Y);
    void imgList_MouseMove(int Button, int Shift, float X, float Y);
    void imgList_MouseUp(int Button, int Shift, float X, float Y);
    void imgClose_MouseDown(int Button, int Shift, float X, float Y);
    void imgClose_MouseMove(int Button, int Shift, float X, float Y);
    void imgClose_MouseUp(int Button, int Shift, float X, float Y);
    void imgClose_Click();
    void imgSubdirs_Click();
    void lvwList_DblClick();
    void lvwList_ItemClick(int Index);
    void lvwList_KeyDown(int KeyCode, int Shift);
    void Form_KeyDown(int KeyCode, int Shift);
    void Scroll_Change();

    // --- Pop-up menus (frmPlaylist_Menus.cpp) ------------------------------------------------------
    // A click on imgAdd, imgRem, imgSelect or imgList pops up the row menu's Add, Delete, Select or
    // List submenu at the pointer; a press of the right button alone in the list pops up the row
    // menu there.
    void imgAdd_Click();
    void imgRem_Click();
    void imgSelect_Click();
    void imgList_Click();
    void lvwList_MouseDown(int Button, int Shift, float X, float Y);

signals:
    // The close button hid the window (imgClose_Click).
    void HiddenByCloseButton();

protected:
    // The window has no close box: a close request from the window system leaves it as it is.
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    // Connects every control's events, and the window's own, to their handlers.
    void ConnectHandlers();

    // This window and its engine as the tag windows see them.
    struct TagWindows : PlaylistLink {
        frmPlaylist& window;
        explicit TagWindows(frmPlaylist& w) : window(w) {}
        QWidget& Window() const override;
        const ui::ListView& List() const override;
        bool SongLoaded() const override;
        QString GenreName(uint8_t genre) const override;
        void ShowRecordTexts(int32_t row) const override;
    };
    const TagWindows tagWindowsLink_{*this};
    // Declared after ListRows and the link: the windows go before what they work on.
    ui::DialogSlot<frmId3> id3Dialog_;
    ui::DialogSlot<frmInfo> infoDialog_;
    ui::DialogSlot<frmFind> findDialog_;
    ui::DialogSlot<frmMenus> menus_;
};
