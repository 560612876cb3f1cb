#pragma once
// The playlist window: borderless and skinned, a separate top-level window that stays out of the
// taskbar. The main window creates it hidden and owns it (MainForm). Its controls are public members
// named as the handlers refer to them; the skin gives them their sizes, places, fonts, pictures and
// colours.
//
// Event handlers are connected by name exactly as on the main window (see core/frmMain.h): a public
// slot <control>_<event> declared in the handler section below, defined in your own source file
// (playlist/frmPlaylist_<Topic>.cpp). Besides the mouse events of the image buttons and of the
// window (Form_MouseDown/MouseMove/MouseUp, Form_KeyDown), the list raises
// lvwList_ItemClick(int Index), lvwList_DblClick(), lvwList_KeyDown(int KeyCode, int Shift),
// lvwList_MouseDown(int Button, int Shift, float X, float Y) and lvwList_OLEDragDrop(...), the
// scroll bar Scroll_Change(), and imgDropdown imgDropdown_OLEDragDrop(...).

#include "platform/ui/BorderlessForm.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/ListView.h"
#include "platform/ui/SkinLabel.h"
#include "skin/PicVScroll.h"

#include <QString>

class frmMain;

class frmPlaylist : public ui::BorderlessForm {
    Q_OBJECT
public:
    // Design size in twips.
    static constexpr int DesignWidthTwips = 5250;
    static constexpr int DesignHeightTwips = 4500;

    // Builds the window hidden, with its controls at their design places; then connects the
    // handlers.
    explicit frmPlaylist(frmMain& owner);
    ~frmPlaylist() override;

    frmMain& MainForm;

    // "1" while the window is hidden together with the minimized main window and is to be shown
    // again with it.
    QString Tag;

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

public slots:
    // --- Event handlers (declared by their owners; see the top of this file) --------------------

protected:
    // The window has no close box: a close request from the window system leaves it as it is.
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
};
