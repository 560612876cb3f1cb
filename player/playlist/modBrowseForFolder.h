#pragma once
// Asking the user for a folder, and the paths of the shell's special folders.

#include <QString>

class QWidget;
namespace ui {
class DialogService;
}

namespace modBrowseForFolder {

// Special-folder numbers that have a Linux counterpart.
enum SpecialFolder : int {
    CSIDL_DESKTOP = 0x0000,
    CSIDL_PERSONAL = 0x0005,        // documents
    CSIDL_STARTUP = 0x0007,         // autostart
    CSIDL_DESKTOPDIRECTORY = 0x0010,
    CSIDL_TEMPLATES = 0x0015,
    CSIDL_FONTS = 0x0014,
    CSIDL_APPDATA = 0x001A,         // configuration
    CSIDL_LOCAL_APPDATA = 0x001C,   // data
    CSIDL_INTERNET_CACHE = 0x0020,  // cache
    CSIDL_MYMUSIC = 0x000D,
    CSIDL_MYVIDEO = 0x000E,
    CSIDL_MYPICTURES = 0x0027,
    CSIDL_PROFILE = 0x0028,         // home
    CSIDL_FLAG_CREATE = 0x8000
};

// Shows the folder chooser of `dialogs` owned by the window, with the title; rooted at the special folder
// rootFolder when it has a path (0, the desktop, offers the whole tree). flags are accepted for
// the shell's options and have no effect here. Returns "" when cancelled or when the choice is no
// existing folder; else the path, without a closing "/" except for the root "/".
QString BrowseForFolder(ui::DialogService& dialogs, QWidget* owner, const QString& title, int flags, int rootFolder);

// The path of a special folder (flag bits such as CSIDL_FLAG_CREATE ignored in the number; a
// missing folder is created), "" when Linux has no counterpart or it cannot be made.
QString GetSpecialFolderPath(int folder);

} // namespace modBrowseForFolder
