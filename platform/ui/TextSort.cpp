#include "platform/ui/TextSort.h"

#include "platform/ui/WorkBatches.h"

#include <QCollator>
#include <QLocale>
#include <QThreadPool>

#include <algorithm>
#include <numeric>
#include <optional>

namespace ui {

namespace {

// Texts turned into keys, and places checked for the start of a run, per batch.
constexpr int64_t Batch = 4096;

// QString::toCaseFolded, with texts of ASCII characters alone folded here without its tables
// (their folding is A-Z to a-z and nothing else). A text with nothing to fold is shared as it is.
QString Folded(const QString& text)
{
    const char16_t* begin = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* end = begin + text.size();
    bool upper = false;
    for (const char16_t* c = begin; c != end; ++c) {
        if (*c >= 0x80)
            return text.toCaseFolded();
        upper = upper || (*c >= u'A' && *c <= u'Z');
    }
    if (!upper)
        return text;
    QString folded(text.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(folded.data());
    for (const char16_t* c = begin; c != end; ++c)
        *out++ = *c >= u'A' && *c <= u'Z' ? char16_t(*c + (u'a' - u'A')) : *c;
    return folded;
}

// How many of the first `taken` items of the merge of the sorted ranges a and b come from a; the
// items are all different (`less` is a total order on them).
template <class Less>
int64_t TakenFromFirst(const int* a, int64_t m, const int* b, int64_t n, int64_t taken, const Less& less)
{
    int64_t low = std::max<int64_t>(0, taken - n), high = std::min(taken, m);
    while (low < high) {
        const int64_t i = low + (high - low) / 2;
        const int64_t j = taken - i;
        if (j > 0 && less(a[i], b[j - 1]))
            low = i + 1; // a's item i still comes before b's last one: more of a
        else
            high = i;
    }
    return low;
}

// Items 0..keys.size()-1 in the order of their keys, equal keys in the items' order. compare(a, b)
// answers below, equal or above 0 as QString::compare does. The items are sorted in parts at
// once, and the parts merged pairwise; each round's merges are cut into pieces that run at once,
// so that the last rounds, of few long merges, use every thread too.
template <class Key, class Compare>
std::vector<int> OrderOfKeys(const std::vector<Key>& keys, const Compare& compare, QThreadPool& pool)
{
    const int n = int(keys.size());
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // Equal keys fall back on the items' order: every order is the one stable order.
    const auto less = [&](int a, int b) {
        const int c = compare(keys[size_t(a)], keys[size_t(b)]);
        return c < 0 || (c == 0 && a < b);
    };
    int parts = 1;
    if (n >= 2 * Batch)
        while (parts < std::min(64, pool.maxThreadCount() + 1))
            parts *= 2;
    if (parts == 1) {
        std::sort(order.begin(), order.end(), less);
        return order;
    }
    const auto bound = [&](int64_t part) { return int64_t(n) * part / parts; };
    RunBatches(pool, parts, 1, [&](int64_t part, int64_t, int64_t) {
        std::sort(order.begin() + bound(part), order.begin() + bound(part + 1), less);
    });
    std::vector<int> merged(static_cast<size_t>(n));
    for (int width = 1; width < parts; width *= 2) {
        const int64_t pairs = parts / (2 * width);
        const int64_t pieces = parts / pairs; // per merge
        RunBatches(pool, pairs * pieces, 1, [&](int64_t task, int64_t, int64_t) {
            const int64_t pair = task / pieces, piece = task % pieces;
            const int64_t first = bound(pair * 2 * width), middle = bound(pair * 2 * width + width),
                          end = bound(pair * 2 * width + 2 * width);
            const int* a = order.data() + first;
            const int* b = order.data() + middle;
            const int64_t m = middle - first, length = end - first;
            const int64_t from = length * piece / pieces, to = length * (piece + 1) / pieces;
            const int64_t aFrom = TakenFromFirst(a, m, b, end - middle, from, less);
            const int64_t aTo = TakenFromFirst(a, m, b, end - middle, to, less);
            std::merge(a + aFrom, a + aTo, b + (from - aFrom), b + (to - aTo), merged.begin() + first + from, less);
        });
        order.swap(merged);
    }
    return order;
}

// Lets go of the keys on several threads (a million of them hold a million blocks of memory).
template <class Key>
void Release(std::vector<Key>& keys, QThreadPool& pool)
{
    RunBatches(pool, int64_t(keys.size()), Batch, [&](int64_t, int64_t first, int64_t last) {
        for (int64_t i = first - 1; i < last; ++i)
            keys[size_t(i)] = Key();
    });
}

// Where each run of equal keys begins in `order`.
template <class Key, class Compare>
std::vector<int> RunStartsOf(const std::vector<int>& order, const std::vector<Key>& keys, const Compare& compare,
                             QThreadPool& pool)
{
    const int64_t n = int64_t(order.size());
    std::vector<std::vector<int>> starts(size_t(BatchCount(n, Batch)));
    RunBatches(pool, n, Batch, [&](int64_t batch, int64_t first, int64_t last) {
        std::vector<int>& found = starts[size_t(batch)];
        for (int64_t place = first - 1; place < last; ++place)
            if (place == 0 || compare(keys[size_t(order[size_t(place - 1)])], keys[size_t(order[size_t(place)])]) != 0)
                found.push_back(int(place));
    });
    std::vector<int> all;
    for (const std::vector<int>& found : starts)
        all.insert(all.end(), found.begin(), found.end());
    return all;
}

template <class Key, class Compare>
TextOrder SortKeys(std::vector<Key>& keys, const Compare& compare, bool descending, QThreadPool& pool)
{
    TextOrder sorted;
    sorted.Order = OrderOfKeys(keys, compare, pool);
    sorted.RunStarts = RunStartsOf(sorted.Order, keys, compare, pool);
    Release(keys, pool);
    return descending ? OtherWay(sorted) : sorted;
}

} // namespace

TextOrder SortTexts(int count, const std::function<const QString&(int item)>& text, bool descending,
                    QThreadPool& pool)
{
    const int n = std::max(0, count);
    const QLocale locale = QCollator().locale();
    if (locale.language() == QLocale::C) {
        // The C locale compares the folded texts' UTF-16 code units: they are their own keys.
        std::vector<QString> keys(static_cast<size_t>(n));
        RunBatches(pool, n, Batch, [&](int64_t, int64_t first, int64_t last) {
            for (int64_t i = first - 1; i < last; ++i)
                keys[size_t(i)] = Folded(text(int(i)));
        });
        const auto compare = [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive); };
        return SortKeys(keys, compare, descending, pool);
    }
    // The collation's sort keys compare as the collator compares the texts; an empty text (no key)
    // comes before every other text, also before one the collation finds equal to nothing.
    std::vector<std::optional<QCollatorSortKey>> keys(static_cast<size_t>(n));
    RunBatches(pool, n, Batch, [&](int64_t, int64_t first, int64_t last) {
        const QCollator collator(locale); // one per thread
        for (int64_t i = first - 1; i < last; ++i) {
            const QString& item = text(int(i));
            if (!item.isEmpty())
                keys[size_t(i)].emplace(collator.sortKey(Folded(item)));
        }
    });
    const auto compare = [](const std::optional<QCollatorSortKey>& a, const std::optional<QCollatorSortKey>& b) {
        if (!a || !b)
            return int(a.has_value()) - int(b.has_value());
        return a->compare(*b);
    };
    return SortKeys(keys, compare, descending, pool);
}

TextOrder OtherWay(const TextOrder& sorted)
{
    TextOrder other;
    const int n = int(sorted.Order.size());
    other.Order.reserve(size_t(n));
    other.RunStarts.reserve(sorted.RunStarts.size());
    for (size_t r = sorted.RunStarts.size(); r-- > 0;) {
        const int begin = sorted.RunStarts[r];
        const int end = r + 1 < sorted.RunStarts.size() ? sorted.RunStarts[r + 1] : n;
        other.RunStarts.push_back(int(other.Order.size()));
        other.Order.insert(other.Order.end(), sorted.Order.begin() + begin, sorted.Order.begin() + end);
    }
    return other;
}

} // namespace ui
