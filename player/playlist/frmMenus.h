#pragma once
// The hidden form "Stores menus": it holds the player's pop-up menus and carries the code of the
// list commands and of the playlist file. It is created hidden at its first use, is never shown,
// and is closed with the other windows when the main window unloads.

#include "playlist/PlaylistModel.h"

#include <QString>
#include <QWidget>
#include <cstdint>

class frmPlaylist;

class frmMenus : public QWidget {
    Q_OBJECT

public:
    // ---- The form ---------------------------------------------------------------------------
    // The one form, created hidden at its first use.
    static frmMenus& Instance();
    // The form when it is loaded, else nullptr.
    static frmMenus* Loaded();
    // Closes and destroys the form (the main window's unload).
    static void Unload();

    // ---- Playlist file (frmMenus.cpp) ---------------------------------------------------------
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

    // ---- The playlist window the list commands work on (frmMenus_ListCommands.cpp) ------------
    // Also attaches the window's rows (AttachListRows); nullptr detaches both. Without a window
    // the list commands do nothing.
    void AttachPlaylist(frmPlaylist* form);
    frmPlaylist* Playlist() const { return m_playlist; }

public slots:
    // ---- List commands (frmMenus_ListCommands.cpp) --------------------------------------------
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
    void menAddFile_Click();

private:
    explicit frmMenus(QWidget* parent = nullptr);

    PlaylistModel::RowTags* m_listRows = nullptr;
    frmPlaylist* m_playlist = nullptr;
};
