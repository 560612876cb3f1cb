#pragma once
// The order in which a list view sorts its rows by the texts of one column: case-insensitive
// (the texts case-folded) and locale-aware (the default locale's collation), stable (equal texts
// keep their order), an empty text before every other one. Each text is turned into a sort key
// once, on several threads, and the keys are sorted, instead of comparing the texts themselves
// at every step of the sort.

#include <QString>

#include <functional>
#include <vector>

class QThreadPool;

namespace ui {

struct TextOrder {
    std::vector<int> Order;     // Order[place] = the item at that place, items numbered from 0
    std::vector<int> RunStarts; // the places where a run of equal texts begins (0 first)
};

// Sorts items 0..count-1 by text(item), ascending or descending; the equal texts of a run keep
// their order in both. `text` is called from several threads at once.
TextOrder SortTexts(int count, const std::function<const QString&(int item)>& text, bool descending,
                    QThreadPool& pool);

// The same runs in the other sequence, each keeping its own order: `sorted` sorted the other way.
TextOrder OtherWay(const TextOrder& sorted);

} // namespace ui
