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

// Rows of a long list share what they can: the album, genre and path texts with their records,
// and equal length texts with each other; the row text is kept without spare room.
void frmPlaylist::AppendRows(const std::vector<PlaylistModel::PlaylistRow>& rows)
{
    std::vector<ui::ListRow> listRows;
    listRows.reserve(rows.size());
    QHash<QString, QString> lengths;
    for (const PlaylistModel::PlaylistRow& row : rows) {
        ui::ListRow listRow;
        listRow.Text = row.Text;
        listRow.Text.squeeze();
        listRow.SubItems[1] = row.Album;
        listRow.SubItems[2] = row.Genre;
        auto length = lengths.find(row.Length);
        if (length == lengths.end())
            length = lengths.insert(row.Length, row.Length);
        listRow.SubItems[3] = length.value();
        listRow.SubItems[4] = row.Filename;
        listRow.Tag = QString::number(row.Tag);
        listRows.push_back(std::move(listRow));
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
