#include "playlist/ListViewRowTags.h"

#include "playlist/frmPlaylist.h"

int32_t ListViewRowTags::RowCount() const
{
    return owner_.lvwList->Count();
}

int32_t ListViewRowTags::RowTag(int32_t row) const
{
    return owner_.lvwList->RowTag(row).toInt();
}

void ListViewRowTags::SetRowTag(int32_t row, int32_t tag)
{
    // The records moved with the new numbers: a row that reads its texts from its record goes on
    // reading them there.
    owner_.lvwList->RenumberRow(row, tag);
}
