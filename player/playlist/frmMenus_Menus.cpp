// The pop-up menus of the player: the playlist's row menu with its submenus, the main window's
// menu and the tray menu, each item connected to its handler, and the handlers of the items that
// forward to the main window.
//
// Captions follow the menu convention: "&" marks the next letter as the item's access key and
// "&&" shows one "&". No item has a shortcut key or a check mark.

#include "playlist/frmMenus.h"

#include "playlist/MainWindowCommands.h"
#include "playlist/PlaybackControl.h"
#include "playlist/frmPlaylist.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace {

// A tree's top menu: its caption is never shown, only its items pop up.
QMenu* Tree(QWidget* form, const char* name, const char* caption)
{
    auto* menu = new QMenu(QString::fromUtf8(caption), form);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

QMenu* Submenu(QMenu* under, const char* name, const char* caption)
{
    QMenu* menu = under->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

void Separator(QMenu* under, const char* name)
{
    under->addSeparator()->setObjectName(QString::fromLatin1(name));
}

} // namespace

void frmMenus::BuildMenus()
{
    // An item of `under`, connected to its handler.
    const auto item = [this](QMenu* under, const char* name, const char* caption, void (frmMenus::*handler)()) {
        QAction* action = under->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };

    // The playlist's row menu.
    menRClick = Tree(this, "menRClick", "RClickMenu");
    menPlay = item(menRClick, "menPlay", "&Play Item", &frmMenus::menPlay_Click);
    menID3 = item(menRClick, "menID3", "&Edit ID3...", &frmMenus::menID3_Click);
    menFileInfo = item(menRClick, "menFileInfo", "&File Info...", &frmMenus::menFileInfo_Click);
    menAdd = Submenu(menRClick, "menAdd", "&Add");
    menAddDir = item(menAdd, "menAddDir", "&Dir...", &frmMenus::menAddDir_Click);
    menAddFile = item(menAdd, "menAddFile", "&File...", &frmMenus::menAddFile_Click);
    menDel = Submenu(menRClick, "menDel", "&Delete");
    menDeleteFile = item(menDel, "menDeleteFile", "&File(s)", &frmMenus::menDeleteFile_Click);
    menDeleteAll = item(menDel, "menDeleteAll", "&All", &frmMenus::menDeleteAll_Click);
    menCrop = item(menDel, "menCrop", "&Crop", &frmMenus::menCrop_Click);
    menSelect = Submenu(menRClick, "menSelect", "&Select");
    menSelectAll = item(menSelect, "menSelectAll", "&All", &frmMenus::menSelectAll_Click);
    menSelectNone = item(menSelect, "menSelectNone", "&None", &frmMenus::menSelectNone_Click);
    menSelectInvert = item(menSelect, "menSelectInvert", "&Invert", &frmMenus::menSelectInvert_Click);
    menList = Submenu(menRClick, "menList", "&List");
    menListLoad = item(menList, "menListLoad", "&Load...", &frmMenus::menListLoad_Click);
    menListSave = item(menList, "menListSave", "&Save...", &frmMenus::menListSave_Click);
    menSort = Submenu(menList, "menSort", "Sort");
    menSortArtistTitle = item(menSort, "menSortArtistTitle", "Sort list by Artist && &Title", &frmMenus::menSortArtistTitle_Click);
    menSortAlbum = item(menSort, "menSortAlbum", "Sort list by &Album", &frmMenus::menSortAlbum_Click);
    menSortGenre = item(menSort, "menSortGenre", "Sort list by &Genre", &frmMenus::menSortGenre_Click);
    menSortTime = item(menSort, "menSortTime", "Sort list by &Time", &frmMenus::menSortTime_Click);
    menSortFilename = item(menSort, "menSortFilename", "Sort list by &Filename", &frmMenus::menSortFilename_Click);
    Separator(menSort, "op");
    menReverse = item(menSort, "menReverse", "&Reverse list", &frmMenus::menReverse_Click);

    // The main window's menu.
    menMain = Tree(this, "menMain", "MainMenu");
    menAbout = item(menMain, "menAbout", "&About Tav Player...", &frmMenus::menAbout_Click);
    Separator(menMain, "line3");
    menSettings = item(menMain, "menSettings", "&Settings...", &frmMenus::menSettings_Click);
    menSkin = item(menMain, "menSkin", "&Change Skin...", &frmMenus::menSkin_Click);
    menScope = item(menMain, "menScope", "S&witch Scope", &frmMenus::menScope_Click);
    menPitch = item(menMain, "menPitch", "P&itch Control...", &frmMenus::menPitch_Click);
    Separator(menMain, "menline");
    menPrev = item(menMain, "menPrev", "&Previous", &frmMenus::menPrev_Click);
    menPlayPause = item(menMain, "menPlayPause", "P&lay/Pause", &frmMenus::menPlayPause_Click);
    menStop = item(menMain, "menStop", "S&top", &frmMenus::menStop_Click);
    menNext = item(menMain, "menNext", "&Next", &frmMenus::menNext_Click);
    Separator(menMain, "menline2");
    menExit = item(menMain, "menExit", "&Exit", &frmMenus::menExit_Click);

    // The tray menu: besides Open, the main menu's commands of the same captions.
    menSystray = Tree(this, "menSystray", "SystrayMenu");
    menSysOpen = item(menSystray, "menSysOpen", "&Open", &frmMenus::menSysOpen_Click);
    Separator(menSystray, "menSysline");
    menSysPrev = item(menSystray, "menSysPrev", "&Previous", &frmMenus::menPrev_Click);
    menSysPlayPause = item(menSystray, "menSysPlayPause", "P&lay/Pause", &frmMenus::menPlayPause_Click);
    menSysStop = item(menSystray, "menSysStop", "S&top", &frmMenus::menStop_Click);
    menSysNext = item(menSystray, "menSysNext", "&Next", &frmMenus::menNext_Click);
    Separator(menSystray, "menSysline2");
    menSysExit = item(menSystray, "menSysExit", "&Exit", &frmMenus::menExit_Click);
}

void frmMenus::PopupMenu(QMenu* menu)
{
    if (menu)
        PopupMenuAt(menu, QCursor::pos());
}

void frmMenus::PopupMenuAfterPress(QMenu* menu)
{
    if (!menu)
        return;
    // Counted as open from now on, so that an Exit meanwhile waits for it as well.
    ++m_popupDepth;
    // The menus live as long as this form, and the timer goes with it.
    QTimer::singleShot(0, this, [this, menu, at = QCursor::pos()] {
        --m_popupDepth;
        PopupMenuAt(menu, at);
    });
}

void frmMenus::PopupMenuAt(QMenu* menu, const QPoint& at)
{
    // The pop-up waits for the user in a loop of its own; an item's handler runs inside it.
    const QPointer<frmMenus> alive(this);
    ++m_popupDepth;
    menu->exec(at);
    if (!alive)
        return;
    --m_popupDepth;
    if (m_popupDepth == 0 && m_exitRequested)
        UnloadMainWindowLater();
}

PlaybackControl* frmMenus::Playback() const
{
    return m_playlist ? &m_playlist->Playback : nullptr;
}

MainWindowCommands* frmMenus::MainWindow() const
{
    return m_playlist ? &m_playlist->MainWindow : nullptr;
}

// ---- Main menu and tray menu ----------------------------------------------------------------

void frmMenus::menScope_Click()
{
    if (MainWindowCommands* main = MainWindow())
        main->SwitchScope();
}

void frmMenus::menPrev_Click()
{
    if (PlaybackControl* playback = Playback())
        playback->PlayPrev();
}

void frmMenus::menPlayPause_Click()
{
    if (PlaybackControl* playback = Playback())
        playback->PlayPause();
}

void frmMenus::menStop_Click()
{
    if (PlaybackControl* playback = Playback())
        playback->Stop();
}

void frmMenus::menNext_Click()
{
    if (PlaybackControl* playback = Playback())
        playback->PlayNext();
}

void frmMenus::menExit_Click()
{
    // Unloading the main window closes this form and its menus: while a pop-up is open the
    // unload waits until it has closed.
    m_exitRequested = true;
    if (m_popupDepth == 0)
        UnloadMainWindowLater();
}

void frmMenus::UnloadMainWindowLater()
{
    m_exitRequested = false;
    MainWindowCommands* main = MainWindow();
    if (!main)
        return;
    // Posted, so that the code that popped the menu up returns first.
    QWidget* window = &main->Window();
    QTimer::singleShot(0, window, [window] { window->close(); });
}

void frmMenus::menSysOpen_Click()
{
    if (MainWindowCommands* main = MainWindow())
        main->RestoreFromTray();
}
