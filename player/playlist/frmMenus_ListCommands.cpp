// The row menu's commands on the list itself: delete, crop and delete all, the selection, the
// column sorts and reverse, and playing the selected row. They work on the playlist window that is
// attached to the menu form, and do nothing while none is.

#include "playlist/frmMenus.h"

#include "core/AppState.h"
#include "core/frmMain.h"
#include "playlist/frmPlaylist.h"

#include <limits>

namespace {

// Sort columns of the list: 0 the row text, 1 to 4 the sub-items.
enum SortColumn { ColumnArtistTitle = 0, ColumnAlbum = 1, ColumnGenre = 2, ColumnTime = 3, ColumnFilename = 4 };

int32_t SubtractClamped(int32_t total, int32_t seconds)
{
    const int64_t rest = int64_t(total) - seconds;
    if (rest < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    if (rest > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return int32_t(rest);
}

// Removes every row whose selected flag equals `removeSelected`, with its record: each record is
// marked Deleted and its length taken off TotalSeconds, the rows go in one step, and the records
// are compacted. Then the totals are shown again; an empty list also clears BasePath. Returns the
// number of rows that remain.
int32_t RemoveRows(frmMenus& menus, frmPlaylist& pl, bool removeSelected)
{
    ui::ListView& list = *pl.lvwList;
    int32_t k = 0;
    for (int32_t row = list.Count(); row >= 1; --row) {
        const ui::ListRow& r = list.Row(row);
        if (r.Selected != removeSelected)
            continue;
        const int32_t index = r.Tag.toInt();
        if (index >= 1 && index <= PlaylistUpperBound()) {
            PlaylistEntry& record = state.PlaylistEntries[size_t(index)];
            record.Deleted = -1;
            state.TotalSeconds = SubtractClamped(state.TotalSeconds, record.Seconds);
            ++k;
        }
    }
    list.RemoveIf([removeSelected](const ui::ListRow& r) { return r.Selected == removeSelected; });
    menus.CleanUpPlaylist(k);

    const int32_t remaining = list.Count();
    if (remaining == 0) {
        pl.ShowTotals(PlaylistModel::EmptyTotals());
        state.BasePath.clear();
    } else {
        pl.ShowTotals(PlaylistModel::FilledTotals(PlaylistModel::RunningTotalTimeText(state.TotalSeconds), remaining));
    }
    return remaining;
}

// Sorting is switched on and at once off again: the rows are reordered once, and rows added later
// are appended unsorted.
void SortOnce(ui::ListView& list)
{
    list.SetSorted(true);
    list.SetSorted(false);
}

void SortBy(frmPlaylist* pl, int column)
{
    if (!pl)
        return;
    pl->lvwList->SetSortKey(column);
    pl->lvwList->SetSortOrder(ui::ListView::lvwAscending);
    SortOnce(*pl->lvwList);
}

} // namespace

void frmMenus::AttachPlaylist(frmPlaylist* form)
{
    m_playlist = form;
    AttachListRows(form ? &form->ListRows : nullptr);
}

// ---- Delete, crop, delete all ---------------------------------------------------------------

void frmMenus::menDeleteFile_Click()
{
    if (!m_playlist)
        return;
    frmPlaylist& pl = *m_playlist;
    const int32_t remaining = RemoveRows(*this, pl, true);
    if (remaining < 2) {
        pl.Scroll->SetValue(1);
        pl.Scroll->SetMax(2);
    } else {
        // The list's current item after the removal; the first row when it reports none.
        const int32_t current = pl.lvwList->SelectedItem();
        pl.Scroll->SetValue(current > 0 ? current : 1);
        pl.Scroll->SetMax(remaining);
    }
}

void frmMenus::menCrop_Click()
{
    if (!m_playlist)
        return;
    frmPlaylist& pl = *m_playlist;
    const int32_t remaining = RemoveRows(*this, pl, false);
    pl.Scroll->SetValue(1);
    pl.Scroll->SetMax(remaining < 2 ? 2 : remaining);
}

void frmMenus::menDeleteAll_Click()
{
    if (!m_playlist)
        return;
    frmPlaylist& pl = *m_playlist;
    state.PlaylistEntries.resize(1);
    state.PlaylistEntries[0] = PlaylistEntry();
    state.TotalSeconds = 0;
    pl.lvwList->Clear();
    state.BasePath.clear();
    pl.Scroll->SetValue(1);
    pl.Scroll->SetMax(2);
    pl.Scroll->SetMin(1);
    pl.ShowTotals(PlaylistModel::EmptyTotals());
}

// ---- Selection ------------------------------------------------------------------------------

void frmMenus::menSelectAll_Click()
{
    if (!m_playlist)
        return;
    ui::ListView& list = *m_playlist->lvwList;
    for (int32_t row = 1; row <= list.Count(); ++row)
        list.SetRowSelected(row, true);
}

void frmMenus::menSelectNone_Click()
{
    if (!m_playlist)
        return;
    ui::ListView& list = *m_playlist->lvwList;
    for (int32_t row = 1; row <= list.Count(); ++row)
        list.SetRowSelected(row, false);
}

void frmMenus::menSelectInvert_Click()
{
    if (!m_playlist)
        return;
    ui::ListView& list = *m_playlist->lvwList;
    for (int32_t row = 1; row <= list.Count(); ++row)
        list.SetRowSelected(row, !list.Row(row).Selected);
}

// ---- Sorting --------------------------------------------------------------------------------

void frmMenus::menSortArtistTitle_Click() { SortBy(m_playlist, ColumnArtistTitle); }
void frmMenus::menSortAlbum_Click() { SortBy(m_playlist, ColumnAlbum); }
void frmMenus::menSortGenre_Click() { SortBy(m_playlist, ColumnGenre); }
void frmMenus::menSortTime_Click() { SortBy(m_playlist, ColumnTime); }
void frmMenus::menSortFilename_Click() { SortBy(m_playlist, ColumnFilename); }

// Sorts again by the last sort column in the other order; the present row order is not inverted.
void frmMenus::menReverse_Click()
{
    if (!m_playlist)
        return;
    ui::ListView& list = *m_playlist->lvwList;
    list.SetSortOrder(list.SortOrder() == ui::ListView::lvwAscending ? ui::ListView::lvwDescending
                                                                     : ui::ListView::lvwAscending);
    SortOnce(list);
}

// ---- Play item ------------------------------------------------------------------------------

void frmMenus::menPlay_Click()
{
    if (!m_playlist)
        return;
    ui::ListView& list = *m_playlist->lvwList;
    for (int32_t row = 1; row <= list.Count(); ++row) {
        if (list.Row(row).Selected) {
            state.CurrentIndex = row;
            m_playlist->MainForm.Play();
            return;
        }
    }
}
