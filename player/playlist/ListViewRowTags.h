#pragma once
// The tags of the playlist window's rows as the record compaction (frmMenus::CleanUpPlaylist)
// reads and rewrites them. One lives in each playlist window, which destroys its menu form before
// it, so that no command reaches a dead list.

#include "playlist/PlaylistModel.h"

class frmPlaylist;

class ListViewRowTags : public PlaylistModel::RowTags {
public:
    explicit ListViewRowTags(frmPlaylist& owner) : owner_(owner) {}
    ~ListViewRowTags() override = default;
    ListViewRowTags(const ListViewRowTags&) = delete;
    ListViewRowTags& operator=(const ListViewRowTags&) = delete;

    int32_t RowCount() const override;
    int32_t RowTag(int32_t row) const override;
    void SetRowTag(int32_t row, int32_t tag) override;

private:
    frmPlaylist& owner_;
};
