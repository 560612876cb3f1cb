#include "playlist/ListViewRowTags.h"

#include "playlist/frmPlaylist.h"

int32_t ListViewRowTags::RowCount() const
{
    return owner_.lvwList->Count();
}

int32_t ListViewRowTags::RowTag(int32_t row) const
{
    return owner_.lvwList->Row(row).Tag.toInt();
}

void ListViewRowTags::SetRowTag(int32_t row, int32_t tag)
{
    owner_.lvwList->SetRowTag(row, QString::number(tag));
}
