#pragma once
// An ordered collection of files (positions from 1, optional keys compared without regard to
// case) with a wildcard search that can descend into subfolders.

#include "shared/clsFile.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QProgressBar;

class frmFind;

class colFiles {
public:
    using Entries = std::vector<std::shared_ptr<clsFile>>;

    // Searches the pattern (a folder ending in "/" and a name pattern, such as "/music/*.mp3").
    // With subfolders, the matches of every subfolder (depth first, symbolic links to folders not
    // followed) come before those of the folder itself. Only the outermost call empties the
    // collection. Reports progress on the bar and on the progress window's search label (each
    // when given). Returns the number of files in the collection.
    int32_t LoadFiles(const QString& pattern, bool subdirs, QProgressBar* progress = nullptr, frmFind* report = nullptr);

    void Clear();

    // Stores a new file object for the path under the key (the path itself when the key is
    // empty). With an empty key a path already stored (in any letter case) is not stored again,
    // and the new object is still returned. A key given and already in use throws
    // std::invalid_argument.
    std::shared_ptr<clsFile> Add(const QString& path, const QString& key = QString());

    // The file at a position from 1, or under a key; std::out_of_range when it is not there.
    clsFile& Item(int32_t position) const;
    clsFile& Item(const QString& key) const;

    int32_t Count() const { return static_cast<int32_t>(items_.size()); }

    // Removes the entry; std::out_of_range when it is not there.
    void Remove(int32_t position);
    void Remove(const QString& key);

    // The enumerator: the stored files in order.
    Entries::const_iterator begin() const { return items_.begin(); }
    Entries::const_iterator end() const { return items_.end(); }

private:
    int32_t IndexOfKey(const QString& key) const;

    Entries items_;
    std::vector<QString> keys_; // parallel to items_; "" for an entry stored without a key
    int32_t depth_ = 0;
};
