/*
 * Menu commands are carried out here by handing the shared playlist in state, and the list of the
 * attached playlist window, to ListCommands and PlaylistFile. Each list handler first tests
 * m_playlist, which AttachPlaylist sets together with the row tags. Commands that remove rows
 * return the totals and scroll values, which Show then puts on the window; selecting and sorting
 * touch the list control alone.
 */
#include "playlist/frmMenus.h"

#include "playlist/ListCommands.h"
#include "playlist/PlaybackControl.h"
#include "playlist/PlaylistFile.h"
#include "playlist/frmPlaylist.h"
#include "shared/AppState.h"

#include <QThreadPool>

namespace {

// The program's playlist model as the list commands see it, with the rows of the window.
ListCommands::Playlist ModelOf(frmPlaylist& pl, PlaylistModel::RowTags* rowTags)
{
    return {state.PlaylistEntries, *pl.lvwList, rowTags, state.TotalSeconds, state.BasePath};
}

// What a command that removed rows leaves to show: the totals, then the scroll bar.
void Show(frmPlaylist& pl, const ListCommands::Shown& shown)
{
    pl.ShowTotals(shown.Totals);
    pl.Scroll->SetValue(shown.ScrollValue);
    pl.Scroll->SetMax(shown.ScrollMax);
    // The lower bound is optional: when the command gives none, the scroll bar keeps the one it
    // has.
    if (shown.ScrollMin)
        pl.Scroll->SetMin(*shown.ScrollMin);
}

} // namespace

// ---- The form -------------------------------------------------------------------------------

frmMenus::frmMenus(ui::DialogService& dialogs, QWidget* parent)
    : QWidget(parent), m_dialogs(dialogs)
{
    setWindowTitle("Stores menus");
    BuildMenus();
}

// ---- Playlist file --------------------------------------------------------------------------

bool frmMenus::SavePlaylist(const QString& name)
{
    return PlaylistFile::Save(name, state.PlaylistEntries, state.BasePath);
}

bool frmMenus::LoadPlaylist(const QString& name)
{
    // The pool is Qt's process-wide one, shared with whatever else uses it.
    return PlaylistFile::Load(name, state.PlaylistEntries, state.BasePath, *QThreadPool::globalInstance());
}

// ---- Playlist model -------------------------------------------------------------------------

void frmMenus::CleanUpPlaylist(int32_t& count)
{
    // Unlike the menu handlers, this makes no test for a window: m_listRows is passed on as it
    // stands, null included.
    PlaylistModel::CompactRecords(state.PlaylistEntries, count, m_listRows);
}

// ---- The playlist window the list commands work on ------------------------------------------

void frmMenus::AttachPlaylist(frmPlaylist* form)
{
    // Both pointers are borrowed, and the second points into the form itself, so the form must be
    // detached with nullptr before it is destroyed.
    m_playlist = form;
    AttachListRows(form ? &form->ListRows : nullptr);
}

// ---- List commands (playlist/ListCommands.h) --------------------------------------------------

void frmMenus::menDeleteFile_Click()
{
    if (m_playlist)
        Show(*m_playlist, ListCommands::DeleteSelected(ModelOf(*m_playlist, m_listRows)));
}

void frmMenus::menCrop_Click()
{
    if (m_playlist)
        Show(*m_playlist, ListCommands::Crop(ModelOf(*m_playlist, m_listRows)));
}

void frmMenus::menDeleteAll_Click()
{
    if (m_playlist)
        Show(*m_playlist, ListCommands::DeleteAll(ModelOf(*m_playlist, m_listRows)));
}

void frmMenus::menSelectAll_Click()
{
    if (m_playlist)
        ListCommands::SelectAll(*m_playlist->lvwList);
}

void frmMenus::menSelectNone_Click()
{
    if (m_playlist)
        ListCommands::SelectNone(*m_playlist->lvwList);
}

void frmMenus::menSelectInvert_Click()
{
    if (m_playlist)
        ListCommands::SelectInvert(*m_playlist->lvwList);
}

void frmMenus::menSortArtistTitle_Click() { SortBy(ListCommands::ColumnArtistTitle); }
void frmMenus::menSortAlbum_Click() { SortBy(ListCommands::ColumnAlbum); }
void frmMenus::menSortGenre_Click() { SortBy(ListCommands::ColumnGenre); }
void frmMenus::menSortTime_Click() { SortBy(ListCommands::ColumnTime); }
void frmMenus::menSortFilename_Click() { SortBy(ListCommands::ColumnFilename); }

void frmMenus::SortBy(int column)
{
    // The cast checks nothing, so callers must pass one of the ListCommands column constants.
    if (m_playlist)
        ListCommands::SortBy(*m_playlist->lvwList, ListCommands::SortColumn(column));
}

void frmMenus::menReverse_Click()
{
    if (m_playlist)
        ListCommands::Reverse(*m_playlist->lvwList);
}

void frmMenus::menPlay_Click()
{
    if (!m_playlist)
        return;
    const int32_t row = ListCommands::FirstSelectedRow(*m_playlist->lvwList);
    // Rows count from 1 and 0 stands for no selected row; CurrentIndex and the playback then stay
    // untouched.
    if (row == 0)
        return;
    // Play takes no row, so the choice is stored first: with row 3 found, CurrentIndex is 3 when
    // Play starts.
    state.CurrentIndex = row;
    m_playlist->Playback.Play();
}
