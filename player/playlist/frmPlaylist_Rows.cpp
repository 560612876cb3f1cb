// The rows and the totals labels of the playlist window, as every command that builds rows or
// refreshes the totals uses them, and the link to the menu form whose commands work on them.

#include "playlist/frmPlaylist.h"

#include "playlist/frmMenus.h"
#include "shared/AppState.h"

#include <QSet>

#include <type_traits>
#include <utility>

frmMenus& frmPlaylist::Menus()
{
    frmMenus& menus = menus_.Get([this] { return new frmMenus(Dialogs); });
    if (menus.Playlist() != this)
        menus.AttachPlaylist(this);
    return menus;
}

namespace {

// Rows of a long list share what they can: the texts with the rows they are made from (so the
// album, genre and path with their records), and equal length texts with each other.
template <class Rows>
std::vector<ui::ListRow> ListRowsOf(Rows& rows)
{
    // Texts are moved out of rows that are given away and shared with rows that are not.
    constexpr bool give = !std::is_const_v<Rows>;
    const auto take = [](auto& text) -> decltype(auto) {
        if constexpr (give)
            return std::move(text);
        else
            return std::as_const(text);
    };

    std::vector<ui::ListRow> listRows;
    listRows.reserve(rows.size());
    QSet<QString> lengths;
    for (auto& row : rows) {
        ui::ListRow& listRow = listRows.emplace_back();
        listRow.Text = take(row.Text);
        listRow.SubItems[1] = take(row.Album);
        listRow.SubItems[2] = take(row.Genre);
        auto length = lengths.constFind(row.Length);
        if (length == lengths.cend())
            length = lengths.insert(row.Length);
        listRow.SubItems[3] = *length;
        listRow.SubItems[4] = take(row.Filename);
        listRow.Tag = ui::ListTag(row.Tag);
    }
    return listRows;
}

} // namespace

void frmPlaylist::AppendRows(const std::vector<PlaylistModel::PlaylistRow>& rows)
{
    lvwList->AddRows(ListRowsOf(rows));
}

void frmPlaylist::AppendRows(std::vector<PlaylistModel::PlaylistRow>&& rows)
{
    lvwList->AddRows(ListRowsOf(rows));
    rows.clear();
}

void frmPlaylist::AppendRows(const PlaylistModel::RecordRows& rows)
{
    static const PlaylistModel::RecordRowTexts records(state.PlaylistEntries);
    lvwList->SetRowTexts(&records);
    lvwList->AddTaggedRows(1, int32_t(rows.size()));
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

void frmPlaylist::ShowRecordTexts(int32_t row)
{
    if (row < 1 || row > lvwList->Count())
        return;
    const int32_t index = lvwList->RowTag(row).toInt();
    if (index < 1 || index > PlaylistUpperBound())
        return;
    const PlaylistEntry& record = state.PlaylistEntries[size_t(index)];
    ui::ListItem item = lvwList->ListItems(row);
    item.SetText(PlaylistModel::RowText(record));
    item.SetSubItems(1, record.Album);
    item.SetSubItems(2, record.Genre);
}
