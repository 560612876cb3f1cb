// The playlist window's way into the menus: its Add, Remove, Select and List buttons pop up the
// row menu's submenus of the same names, and the right button in the list pops up the row menu.

#include "playlist/frmPlaylist.h"

#include "playlist/frmMenus.h"

#include "platform/ui/ControlEvents.h"

// The release has given the button its released picture before the click comes.
void frmPlaylist::imgAdd_Click() { Menus().PopupMenu(Menus().menAdd); }
void frmPlaylist::imgRem_Click() { Menus().PopupMenu(Menus().menDel); }
void frmPlaylist::imgSelect_Click() { Menus().PopupMenu(Menus().menSelect); }
void frmPlaylist::imgList_Click() { Menus().PopupMenu(Menus().menList); }

// The menu's commands act on the rows selected when they run; nothing here changes the selection.
// It opens at the pointer once the press has reached the list.
void frmPlaylist::lvwList_MouseDown(int Button, int, float, float)
{
    if (Button == ui::vbRightButton)
        Menus().PopupMenuAfterPress(Menus().menRClick);
}
