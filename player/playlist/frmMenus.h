#pragma once
// The hidden form "Stores menus": it holds the player's pop-up menus and the handlers of their
// commands. The list commands and the playlist file are code of their own (ListCommands.h,
// PlaylistFile.h); the form's handlers of the same names hand them the program's playlist and the
// attached playlist window. The playlist window makes it hidden at its first use; it is never
// shown, and is closed with the other windows when the main window unloads.

#include "playlist/PlaylistModel.h"
#include "playlist/colFiles.h"

#include <QString>
#include <QWidget>
#include <cstdint>

class MainWindowCommands;
class PlaybackControl;
class QAction;
class QMenu;
class QPoint;
class frmPlaylist;
namespace ui {
class DialogService;
}

class frmMenus : public QWidget {
    Q_OBJECT

public:
    // ---- The form ---------------------------------------------------------------------------
    // Made hidden, never shown (the playlist window makes its own at its first use and attaches
    // itself). Without an attached playlist window the list commands do nothing. Its dialogs
    // and messages go through `dialogs`.
    explicit frmMenus(ui::DialogService& dialogs, QWidget* parent = nullptr);

    // ---- Playlist file (playlist/PlaylistFile.h) ----------------------------------------------
    // Writes the whole playlist (records in record order, BasePath) to the file; the file is
    // replaced only when the new one is complete. True when everything was written.
    bool SavePlaylist(const QString& name);
    // Reads a playlist file into PlaylistEntries and BasePath. On false nothing has changed.
    // The rows, TotalSeconds and the totals are the caller's (PlaylistModel::RebuildFromRecords).
    bool LoadPlaylist(const QString& name);

    // ---- Playlist model (frmMenus.cpp) --------------------------------------------------------
    // Drops the `count` records marked Deleted after their rows were removed, and renumbers the
    // remaining rows' tags; `count` is lowered by the number of marked records found.
    void CleanUpPlaylist(int32_t& count);

    // ---- Rows of the playlist window --------------------------------------------------------
    // The playlist window's list, as CleanUpPlaylist sees it; null while there is none.
    void AttachListRows(PlaylistModel::RowTags* rows) { m_listRows = rows; }

    // ---- The playlist window the list commands work on ------------------------------------------
    // Also attaches the window's rows (AttachListRows); nullptr detaches both. Without a window
    // the list commands do nothing.
    void AttachPlaylist(frmPlaylist* form);
    frmPlaylist* Playlist() const { return m_playlist; }

    // ---- List commands (playlist/ListCommands.h, on the attached window's list) ---------------
    void menDeleteFile_Click();
    void menCrop_Click();
    void menDeleteAll_Click();
    void menSelectAll_Click();
    void menSelectNone_Click();
    void menSelectInvert_Click();
    void menSortArtistTitle_Click();
    void menSortAlbum_Click();
    void menSortGenre_Click();
    void menSortTime_Click();
    void menSortFilename_Click();
    void menReverse_Click();
    void menPlay_Click();

    // ---- Loading and saving playlists from the list menu (frmMenus_ListFiles.cpp) -------------
    void menListLoad_Click();
    void menListSave_Click();

    // ---- Adding a folder and a file (frmMenus_Add.cpp) -----------------------------------------
    void menAddDir_Click();
    // The files the last folder search of menAddDir found.
    colFiles AddedFiles;
    void menAddFile_Click();

    // ---- The pop-up menus (frmMenus_Menus.cpp) -------------------------------------------------
    // The three trees, built with the form: the playlist's row menu, the main window's menu and
    // the tray menu. menAdd, menDel, menSelect and menList are also popped up on their own by the
    // playlist window's buttons. Every item is a QAction named as below, visible and enabled.
    QMenu* menRClick = nullptr;
    QMenu* menAdd = nullptr;
    QMenu* menDel = nullptr;
    QMenu* menSelect = nullptr;
    QMenu* menList = nullptr;
    QMenu* menSort = nullptr; // inside menList
    QMenu* menMain = nullptr;
    QMenu* menSystray = nullptr;

    QAction* menPlay = nullptr;
    QAction* menID3 = nullptr;
    QAction* menFileInfo = nullptr;
    QAction* menAddDir = nullptr;
    QAction* menAddFile = nullptr;
    QAction* menDeleteFile = nullptr;
    QAction* menDeleteAll = nullptr;
    QAction* menCrop = nullptr;
    QAction* menSelectAll = nullptr;
    QAction* menSelectNone = nullptr;
    QAction* menSelectInvert = nullptr;
    QAction* menListLoad = nullptr;
    QAction* menListSave = nullptr;
    QAction* menSortArtistTitle = nullptr;
    QAction* menSortAlbum = nullptr;
    QAction* menSortGenre = nullptr;
    QAction* menSortTime = nullptr;
    QAction* menSortFilename = nullptr;
    QAction* menReverse = nullptr;

    QAction* menAbout = nullptr;
    QAction* menSettings = nullptr;
    QAction* menSkin = nullptr;
    QAction* menScope = nullptr;
    QAction* menPitch = nullptr;
    QAction* menPrev = nullptr;
    QAction* menPlayPause = nullptr;
    QAction* menStop = nullptr;
    QAction* menNext = nullptr;
    QAction* menExit = nullptr;

    QAction* menSysOpen = nullptr;
    QAction* menSysPrev = nullptr;
    QAction* menSysPlayPause = nullptr;
    QAction* menSysStop = nullptr;
    QAction* menSysNext = nullptr;
    QAction* menSysExit = nullptr;

    // Pops `menu` up at the mouse pointer, left-aligned, and returns when it has closed: the
    // chosen item's handler has run by then.
    void PopupMenu(QMenu* menu);
    // For a menu that a mouse press opens: pops `menu` up where the pointer is now, as PopupMenu
    // does, as soon as the press has been delivered. The menu's own loop must not run inside the
    // press handler, where the window system still delivers that press.
    void PopupMenuAfterPress(QMenu* menu);
    // True while a pop-up of this form is open, or about to open after a press.
    bool PopupOpen() const { return m_popupDepth > 0; }
    // Playback and the main window's own commands, reached through the attached playlist
    // window; nullptr while none is.
    PlaybackControl* Playback() const;
    MainWindowCommands* MainWindow() const;

    // The items' own handlers. Those of the main menu forward to the main window; Exit unloads it
    // once the pop-up has closed (never while the menu's code runs). The tray menu's Prev,
    // Play/Pause, Stop, Next and Exit run the main menu's handlers.
    void menScope_Click();
    void menPrev_Click();
    void menPlayPause_Click();
    void menStop_Click();
    void menNext_Click();
    void menExit_Click();
    void menSysOpen_Click();

    // ---- Items that open a window (frmMenus_Windows.cpp, frmMenus_Dialogs.cpp) -----------------
    // Each shows its window without making it modal, owned by the playlist window (tag editor,
    // file information) or by the main window (about, settings, skin chooser, pitch); a window that
    // is open already comes to the front and is activated again.
    void menID3_Click();
    void menFileInfo_Click();
    void menAbout_Click();
    void menSettings_Click();
    void menSkin_Click();
    void menPitch_Click();

private:
    void BuildMenus();
    void PopupMenuAt(QMenu* menu, const QPoint& at);
    // Unloads the main window from the event loop, after the current event.
    void UnloadMainWindowLater();

    int m_popupDepth = 0;
    bool m_exitRequested = false;

    void SortBy(int column);

    ui::DialogService& m_dialogs;
    PlaylistModel::RowTags* m_listRows = nullptr;
    frmPlaylist* m_playlist = nullptr;
};
