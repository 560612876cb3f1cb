// The rows and the totals labels of the playlist window, as every command that builds rows or
// refreshes the totals uses them, and the link to the menu form whose commands work on them.

#include "playlist/frmPlaylist.h"

#include "playlist/frmMenus.h"

#include <QHash>

frmMenus& frmPlaylist::Menus()
{
    frmMenus& menus = frmMenus::Instance();
    if (menus.Playlist() != this)
        menus.AttachPlaylist(this);
    return menus;
}

// Rows of a long list share what they can: the texts with the rows they are made from (so the
// album, genre and path with their records), and equal length texts with each other.
void frmPlaylist::AppendRows(const std::vector<PlaylistModel::PlaylistRow>& rows)
{
    std::vector<ui::ListRow> listRows;
    listRows.reserve(rows.size());
    QHash<QString, QString> lengths;
    for (const PlaylistModel::PlaylistRow& row : rows) {
        ui::ListRow& listRow = listRows.emplace_back();
        listRow.Text = row.Text;
        listRow.SubItems[1] = row.Album;
        listRow.SubItems[2] = row.Genre;
        auto length = lengths.constFind(row.Length);
        if (length == lengths.cend())
            length = lengths.insert(row.Length, row.Length);
        listRow.SubItems[3] = length.value();
        listRow.SubItems[4] = row.Filename;
        listRow.Tag = ui::ListTag(row.Tag);
    }
    lvwList->AddRows(std::move(listRows));
}

void frmPlaylist::ShowTotals(const PlaylistModel::TotalsDisplay& totals)
{
    // A skin text that is no colour leaves the label's colour as it was.
    uint32_t color = 0;
    if (PlaylistModel::TotalsColor(totals.TotalTimeColorKey, color))
        lblTotalTime->SetForeColor(color);
    if (PlaylistModel::TotalsColor(totals.TotalNumColorKey, color))
        lblTotalNum->SetForeColor(color);
    lblTotalTime->SetCaption(totals.TotalTime);
    lblTotalNum->SetCaption(totals.TotalNum);
}
