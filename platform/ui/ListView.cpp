#include "platform/ui/ListView.h"

#include "platform/ui/ControlEvents.h"
#include "platform/ui/TextSort.h"
#include "platform/ui/WorkBatches.h"

#include <QAbstractTableModel>
#include <QDropEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <utility>

namespace ui {

// A row as the list keeps it, in 8 bytes (a list of a million rows is made at start-up): its
// marks, and either its tag alone (a tagged row, whose texts the list's ListRowTexts gives) or its
// texts and tag in a block of their own. One word holds both forms: bit 0 set, a tagged row with
// its tag in the upper half; bit 0 clear, the address of the block (whose low three bits are
// free, as a ListRow is aligned to 8). Bits 1 and 2 are the Selected and Bold marks.
class StoredRow {
public:
    StoredRow() = default;
    StoredRow(const StoredRow&) = delete;
    StoredRow& operator=(const StoredRow&) = delete;
    StoredRow(StoredRow&& other) noexcept : bits_(std::exchange(other.bits_, Tagged)) {}
    StoredRow& operator=(StoredRow&& other) noexcept
    {
        if (this != &other) {
            delete Own();
            bits_ = std::exchange(other.bits_, Tagged);
        }
        return *this;
    }
    ~StoredRow() { delete Own(); }

    // The row's own texts and tag (their Selected and Bold are not used); null for a tagged row.
    ListRow* Own() const
    {
        return bits_ & Tagged ? nullptr : reinterpret_cast<ListRow*>(static_cast<uintptr_t>(bits_ & ~Marks));
    }
    void SetOwn(std::unique_ptr<ListRow> own)
    {
        static_assert(alignof(ListRow) >= 8);
        delete Own();
        bits_ = (bits_ & (Selected | Bold)) | static_cast<uint64_t>(reinterpret_cast<uintptr_t>(own.release()));
    }
    // A tagged row's tag.
    int32_t Tag() const { return static_cast<int32_t>(static_cast<uint32_t>(bits_ >> 32)); }
    void SetTag(int32_t tag)
    {
        Q_ASSERT(bits_ & Tagged);
        bits_ = (bits_ & Marks) | (uint64_t(static_cast<uint32_t>(tag)) << 32);
    }
    bool IsSelected() const { return bits_ & Selected; }
    void SetSelected(bool on) { bits_ = on ? bits_ | Selected : bits_ & ~Selected; }
    bool IsBold() const { return bits_ & Bold; }
    void SetBold(bool on) { bits_ = on ? bits_ | Bold : bits_ & ~Bold; }

private:
    static constexpr uint64_t Tagged = 1, Selected = 2, Bold = 4, Marks = Tagged | Selected | Bold;
    uint64_t bits_ = Tagged;
};
static_assert(sizeof(StoredRow) == 8);

// The rows of a list, column 0 the text and columns 1 to 4 the sub-items.
class ListViewModel : public QAbstractTableModel {
public:
    explicit ListViewModel(ListView* view) : view_(view) {}

    std::vector<StoredRow> rows;
    const ListRowTexts* texts = nullptr;
    QStringList headers;
    // One entry for each of the five possible columns, whatever the number of headers, so an
    // alignment can be set before the headers are.
    Qt::Alignment alignments[5] = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft};

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // Only the invisible root has rows. Answering 0 for a real row keeps the tree view from
        // looking for children under it.
        return parent.isValid() ? 0 : static_cast<int>(rows.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(headers.size());
    }

    // The item view asks for every row's index and flags (twice) when it lays out its rows:
    // answered here without the base class's rowCount and columnCount calls for each, which
    // halves the layout of a long list.
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override
    {
        if (parent.isValid() || row < 0 || column < 0 || size_t(row) >= rows.size() || column >= headers.size())
            return QModelIndex();
        return createIndex(row, column);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid() || index.model() != this || size_t(index.row()) >= rows.size()
            || index.column() >= headers.size())
            return Qt::NoItemFlags;
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    }

    // The text of column 0 to 4 of a row with texts of its own.
    static QString& OwnText(ListRow& row, int column) { return column == 0 ? row.Text : row.SubItems[column]; }
    static const QString& OwnText(const ListRow& row, int column)
    {
        return column == 0 ? row.Text : row.SubItems[column];
    }

    // The text of column 0 to 4 of a row.
    QString CellText(const StoredRow& row, int column) const
    {
        if (const ListRow* own = row.Own())
            return OwnText(*own, column);
        return texts ? texts->RowText(row.Tag(), column) : QString();
    }

    // A row's texts and tag (its marks not set): its own, or the source's.
    ListRow TextsOf(const StoredRow& row) const
    {
        if (const ListRow* own = row.Own())
            return *own;
        ListRow texts;
        for (int column = 0; column <= 4; ++column)
            OwnText(texts, column) = CellText(row, column);
        texts.Tag = ListTag(row.Tag());
        return texts;
    }

    // The row with texts of its own, taken from the source when it had none.
    ListRow& OwnRow(StoredRow& row) const
    {
        if (!row.Own())
            row.SetOwn(std::make_unique<ListRow>(TextsOf(row)));
        return *row.Own();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount() || index.column() >= 5)
            return QVariant();
        const StoredRow& row = rows[static_cast<size_t>(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            return CellText(row, index.column());
        case Qt::FontRole:
            if (row.IsBold()) {
                QFont f = view_->font();
                f.setBold(true);
                return f;
            }
            return QVariant();
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(alignments[index.column()] | Qt::AlignVCenter);
        default:
            return QVariant();
        }
    }

    // The list's type-ahead search asks for the first row from `start` on, round to the top, whose
    // text in start's column begins with what was typed: answered as the base class does, with
    // the rows' texts looked at on several threads (made anew for tagged rows).
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override
    {
        if (role != Qt::DisplayRole || hits != 1 || flags != (Qt::MatchStartsWith | Qt::MatchWrap)
            || start.model() != this || !start.isValid())
            return QAbstractTableModel::match(start, role, value, hits, flags);
        const QString text = value.toString();
        const int column = start.column();
        const int64_t count = int64_t(rows.size());
        const int64_t from = start.row();
        // The first place, counted from `from`, of a row that begins with the text.
        std::atomic<int64_t> found{count};
        constexpr int64_t SearchBatch = 8192;
        RunBatches(*QThreadPool::globalInstance(), count, SearchBatch, [&](int64_t, int64_t first, int64_t last) {
            for (int64_t place = first - 1; place < last && place < found.load(std::memory_order_relaxed); ++place) {
                if (!CellText(rows[size_t((from + place) % count)], column).startsWith(text, Qt::CaseInsensitive))
                    continue;
                int64_t earlier = found.load();
                while (place < earlier && !found.compare_exchange_weak(earlier, place)) {
                }
                return;
            }
        });
        if (found.load() >= count)
            return {};
        return {index(int((from + found.load()) % count), column)};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers.size())
            return headers[section];
        return QVariant();
    }

    void RowChanged(int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); }

    // Reorders the rows by a permutation (order[new] = old), keeping the view's persistent indexes.
    // The rows move along the permutation's cycles within their own storage.
    void Reorder(const std::vector<int>& order)
    {
        emit layoutAboutToBeChanged();
        const size_t n = order.size();
        std::vector<int> newOfOld(n);
        for (size_t i = 0; i < n; ++i)
            newOfOld[static_cast<size_t>(order[i])] = static_cast<int>(i);
        std::vector<bool> placed(n, false);
        for (size_t start = 0; start < n; ++start) {
            if (placed[start] || size_t(order[start]) == start)
                continue;
            StoredRow held = std::move(rows[start]);
            size_t at = start;
            for (;;) {
                placed[at] = true;
                const size_t from = static_cast<size_t>(order[at]);
                if (from == start) {
                    rows[at] = std::move(held);
                    break;
                }
                rows[at] = std::move(rows[from]);
                at = from;
            }
        }
        const QModelIndexList persistent = persistentIndexList();
        QModelIndexList moved;
        moved.reserve(persistent.size());
        for (const QModelIndex& old : persistent)
            moved.append(index(newOfOld[static_cast<size_t>(old.row())], old.column()));
        changePersistentIndexList(persistent, moved);
        emit layoutChanged();
    }

    // These pairs open the model's protected notifications to ListView, which changes rows between
    // the Begin and the End. Both first and last are zero-based and inclusive.
    void BeginInsert(int first, int last) { beginInsertRows(QModelIndex(), first, last); }
    void EndInsert() { endInsertRows(); }
    void BeginRemove(int first, int last) { beginRemoveRows(QModelIndex(), first, last); }
    void EndRemove() { endRemoveRows(); }
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }

private:
    ListView* view_;
};

namespace {

// Cells draw no focus of their own: the list frames the whole focused row (ListView::paintEvent).
class RowFocusDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
    }
};

StoredRow StoredOf(ListRow row)
{
    StoredRow stored;
    stored.SetSelected(row.Selected);
    stored.SetBold(row.Bold);
    stored.SetOwn(std::make_unique<ListRow>(std::move(row)));
    return stored;
}

} // namespace

// --- ListTag ----------------------------------------------------------------------------------

ListTag::ListTag(const ListTag& other)
    : text_(other.text_ ? std::make_unique<QString>(*other.text_) : nullptr), number_(other.number_),
      isNumber_(other.isNumber_)
{
}

ListTag& ListTag::operator=(const ListTag& other)
{
    // The copy is complete before it is moved in, so a failed allocation leaves this tag as it
    // was.
    if (this != &other)
        *this = ListTag(other);
    return *this;
}

void ListTag::Assign(const QString& text)
{
    // "12" and "-3" become numbers. "2147483648" does not fit 32 bits, so toInt fails and it stays
    // a text; "-0" parses, but reads back as "0" and therefore stays a text too.
    bool ok = false;
    const int32_t number = text.toInt(&ok);
    // Only the one text that QString::number gives back is kept as a number ("+5", "05" and
    // " 5" stay texts), so that the tag always reads as it was written.
    isNumber_ = ok && QString::number(number) == text;
    number_ = isNumber_ ? number : 0;
    // Neither a number nor an empty text needs a string of its own, so a null text_ with isNumber_
    // false means the empty tag.
    if (isNumber_ || text.isEmpty())
        text_.reset();
    else
        text_ = std::make_unique<QString>(text);
}

QString ListTag::toString() const
{
    return isNumber_ ? QString::number(number_) : text_ ? *text_ : QString();
}

int ListTag::toInt(bool* ok, int base) const
{
    // The stored number answers base 10 only. Other bases parse the digits again: a tag of "10"
    // read in base 16 gives 16.
    if (isNumber_ && base == 10) {
        if (ok)
            *ok = true;
        return number_;
    }
    return toString().toInt(ok, base);
}

bool operator==(const ListTag& a, const ListTag& b)
{
    // Assign keeps every text that is a plain number as a number, so a number and a text never
    // spell the same tag and differing kinds are unequal.
    if (a.isNumber_ || b.isNumber_)
        return a.isNumber_ == b.isNumber_ && a.number_ == b.number_;
    // A null text_ stands for the empty text and is compared as such.
    return (a.text_ ? *a.text_ : QString()) == (b.text_ ? *b.text_ : QString());
}

// --- ListItem ---------------------------------------------------------------------------------

QString ListItem::Text() const { return list_->RowText(index_, 0); }
void ListItem::SetText(const QString& text) { list_->SetRowText(index_, 0, text); }
QString ListItem::SubItems(int column) const
{
    return column >= 1 && column <= 4 ? list_->RowText(index_, column) : QString();
}
void ListItem::SetSubItems(int column, const QString& text)
{
    if (column >= 1 && column <= 4)
        list_->SetRowText(index_, column, text);
}
QString ListItem::Tag() const { return list_->RowTag(index_).toString(); }
void ListItem::SetTag(const QString& tag) { list_->SetRowTag(index_, tag); }
bool ListItem::Selected() const { return list_->RowSelected(index_); }
void ListItem::SetSelected(bool on) { list_->SetRowSelected(index_, on); }
bool ListItem::Bold() const { return list_->RowBold(index_); }
void ListItem::SetBold(bool on) { list_->SetRowBold(index_, on); }
void ListItem::EnsureVisible() { list_->ScrollToRow(index_); }

// --- ListView ---------------------------------------------------------------------------------

ListView::ListView(QWidget* parent) : QTableView(parent), model_(std::make_unique<ListViewModel>(this))
{
    setModel(model_.get());
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false); // the tab key goes on to the next control, not to the next cell
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(0);
    setItemDelegate(new RowFocusDelegate(this));
    FitRowHeight();
    // The rows' height follows the first row whenever the rows or the first row change.
    const auto refit = [this] { FitRowHeight(); };
    connect(model_.get(), &QAbstractItemModel::rowsInserted, this, refit);
    connect(model_.get(), &QAbstractItemModel::rowsRemoved, this, refit);
    connect(model_.get(), &QAbstractItemModel::modelReset, this, refit);
    connect(model_.get(), &QAbstractItemModel::layoutChanged, this, refit);
    connect(model_.get(), &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& topLeft) {
        if (topLeft.row() == 0)
            FitRowHeight();
    });
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setVisible(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ListView::TakeSelectionFromView);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit ItemClick(index.row() + 1);
    });
}

ListView::~ListView()
{
    // The model is a member and is destroyed before the QTreeView base, so the view lets go of it
    // first.
    setModel(nullptr);
}

void ListView::SetColumnHeaders(const QStringList& captions)
{
    ForgetSortedOrder();
    model_->BeginReset();
    // Captions past the fifth are dropped, because a row has one text and four sub-items. The
    // reset around it tells the view that the number of columns changed.
    model_->headers = captions.mid(0, 5);
    model_->EndReset();
}

int ListView::ColumnCount() const { return static_cast<int>(model_->headers.size()); }

int ListView::ColumnWidth(int column) const { return horizontalHeader()->sectionSize(column - 1); }

void ListView::SetColumnWidth(int column, int pixels)
{
    if (column < 1 || column > ColumnCount())
        return;
    // A column of width 0 shows nothing; hidden, it is also neither measured nor drawn (the
    // playlist's full paths).
    const int section = column - 1;
    if (pixels <= 0) {
        horizontalHeader()->setSectionHidden(section, true);
        return;
    }
    horizontalHeader()->setSectionHidden(section, false);
    horizontalHeader()->resizeSection(section, pixels);
}

void ListView::SetColumnAlignment(int column, int alignment)
{
    if (column < 1 || column > 5)
        return;
    // 1 means right, 2 means centred, and every other value left. No repaint is requested here.
    model_->alignments[column - 1] = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
}

void ListView::SetHeaderVisible(bool on) { horizontalHeader()->setVisible(on); }

int ListView::Count() const { return static_cast<int>(model_->rows.size()); }

ListRow ListView::Row(int index) const
{
    const StoredRow& stored = model_->rows.at(static_cast<size_t>(index - 1));
    ListRow row = model_->TextsOf(stored);
    row.Selected = stored.IsSelected();
    row.Bold = stored.IsBold();
    return row;
}

bool ListView::RowSelected(int index) const { return model_->rows.at(static_cast<size_t>(index - 1)).IsSelected(); }

bool ListView::RowBold(int index) const { return model_->rows.at(static_cast<size_t>(index - 1)).IsBold(); }

ListTag ListView::RowTag(int index) const
{
    const StoredRow& stored = model_->rows.at(static_cast<size_t>(index - 1));
    return stored.Own() ? stored.Own()->Tag : ListTag(stored.Tag());
}

QString ListView::RowText(int index, int column) const
{
    const StoredRow& stored = model_->rows.at(static_cast<size_t>(index - 1));
    return column >= 0 && column <= 4 ? model_->CellText(stored, column) : QString();
}

int ListView::Add(ListRow row)
{
    // Taken by value: a row of this list itself is copied before the list grows into new storage.
    ForgetSortedOrder();
    const int n = Count();
    const bool selected = row.Selected;
    model_->BeginInsert(n, n);
    model_->rows.push_back(StoredOf(std::move(row)));
    model_->EndInsert();
    if (selected)
        ScheduleSelectionSync();
    return n + 1;
}

void ListView::AddRows(std::vector<ListRow> rows)
{
    if (rows.empty())
        return;
    ForgetSortedOrder();
    const int n = Count();
    const bool anySelected = std::any_of(rows.begin(), rows.end(), [](const ListRow& r) { return r.Selected; });
    model_->BeginInsert(n, n + static_cast<int>(rows.size()) - 1);
    model_->rows.reserve(model_->rows.size() + rows.size());
    for (ListRow& row : rows)
        model_->rows.push_back(StoredOf(std::move(row)));
    model_->EndInsert();
    if (anySelected)
        ScheduleSelectionSync();
}

void ListView::SetRowTexts(const ListRowTexts* source) { model_->texts = source; }

void ListView::AddTaggedRows(int32_t firstTag, int32_t count)
{
    if (count <= 0)
        return;
    ForgetSortedOrder();
    const int n = Count();
    model_->BeginInsert(n, n + count - 1);
    model_->rows.resize(model_->rows.size() + size_t(count));
    for (int32_t i = 0; i < count; ++i)
        model_->rows[size_t(n) + size_t(i)].SetTag(firstTag + i);
    model_->EndInsert();
}

void ListView::HoldRowTexts(int index)
{
    if (index >= 1 && index <= Count())
        model_->OwnRow(model_->rows[static_cast<size_t>(index - 1)]);
}

void ListView::RenumberRow(int index, int32_t tag)
{
    if (index < 1 || index > Count())
        return;
    StoredRow& stored = model_->rows[static_cast<size_t>(index - 1)];
    if (ListRow* own = stored.Own())
        own->Tag = ListTag(tag);
    else
        stored.SetTag(tag);
}

void ListView::Remove(int index)
{
    if (index < 1 || index > Count())
        return;
    ForgetSortedOrder();
    model_->BeginRemove(index - 1, index - 1);
    model_->rows.erase(model_->rows.begin() + (index - 1));
    model_->EndRemove();
}

int ListView::RemoveIf(const std::function<bool(const ListRow&)>& drop)
{
    return RemoveWhere([&](int row) { return drop(Row(row + 1)); });
}

int ListView::RemoveMarked(bool selected)
{
    return RemoveWhere([&](int row) { return model_->rows[static_cast<size_t>(row)].IsSelected() == selected; });
}

int ListView::RemoveWhere(const std::function<bool(int row)>& drop)
{
    std::vector<StoredRow>& rows = model_->rows;
    const int count = static_cast<int>(rows.size());
    std::vector<char> dropped(rows.size(), 0);
    for (int i = 0; i < count; ++i)
        dropped[static_cast<size_t>(i)] = drop(i) ? 1 : 0;
    // Runs of rows to drop, last first, so that each removal leaves the earlier places alone.
    std::vector<std::pair<int, int>> runs;
    for (int i = 0; i < count;) {
        if (!dropped[static_cast<size_t>(i)]) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < count && dropped[static_cast<size_t>(j + 1)])
            ++j;
        runs.emplace_back(i, j);
        i = j + 1;
    }
    int removed = 0;
    for (const auto& run : runs)
        removed += run.second - run.first + 1;
    if (runs.empty())
        return 0;
    ForgetSortedOrder();
    if (runs.size() <= 16) {
        for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
            model_->BeginRemove(it->first, it->second);
            rows.erase(rows.begin() + it->first, rows.begin() + it->second + 1);
            model_->EndRemove();
        }
        return removed;
    }
    // Many scattered rows: one compaction and a reset, keeping the focused row where it survives.
    const int current = selectionModel()->currentIndex().isValid() ? selectionModel()->currentIndex().row() : -1;
    int newCurrent = -1;
    std::vector<StoredRow> kept;
    kept.reserve(rows.size() - static_cast<size_t>(removed));
    for (int i = 0; i < count; ++i) {
        if (dropped[static_cast<size_t>(i)])
            continue;
        if (i == current)
            newCurrent = static_cast<int>(kept.size());
        kept.push_back(std::move(rows[static_cast<size_t>(i)]));
    }
    model_->BeginReset();
    rows = std::move(kept);
    model_->EndReset();
    if (newCurrent >= 0)
        selectionModel()->setCurrentIndex(model_->index(newCurrent, 0), QItemSelectionModel::NoUpdate);
    ScheduleSelectionSync();
    return removed;
}

void ListView::Clear()
{
    ForgetSortedOrder();
    model_->BeginReset();
    model_->rows.clear();
    model_->EndReset();
}

int ListView::SelectedItem() const
{
    // This is the row with the focus, or 0 for none; it need not be marked, and other rows may be
    // marked beside it.
    const QModelIndex current = selectionModel()->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void ListView::SetSelectedItem(int index)
{
    if (index < 1 || index > Count())
        return;
    // NoUpdate moves the focus alone. The mark is then added to those already set, so rows
    // selected before stay selected.
    selectionModel()->setCurrentIndex(model_->index(index - 1, 0), QItemSelectionModel::NoUpdate);
    SetRowSelected(index, true);
}

void ListView::SetSorted(bool on)
{
    sorted_ = on;
    if (!on || Count() < 2)
        return;
    const int column = std::clamp(sortKey_, 0, 4);
    const bool descending = sortOrder_ == lvwDescending;
    if (order_.Valid && order_.Column == column) {
        // Sorted by this column before, and unchanged since: the same order again keeps every
        // row in place, and the other order is the runs of equal texts in the other sequence,
        // each run keeping its own order, as a stable sort gives it.
        if (order_.Descending != descending)
            ReverseSortedRuns();
        order_.Descending = descending;
        return;
    }
    // The texts of tagged rows are made once for the sort, beside each other on the pool.
    const std::vector<StoredRow>& rows = model_->rows;
    QThreadPool& pool = *QThreadPool::globalInstance();
    constexpr int64_t TextBatch = 8192;
    std::vector<QString> made(rows.size());
    RunBatches(pool, Count(), TextBatch, [&](int64_t, int64_t first, int64_t last) {
        for (int64_t i = first - 1; i < last; ++i)
            if (!rows[size_t(i)].Own())
                made[size_t(i)] = model_->CellText(rows[size_t(i)], column);
    });
    TextOrder sorted = SortTexts(
        Count(),
        [&](int i) -> const QString& {
            const StoredRow& row = rows[size_t(i)];
            const ListRow* own = row.Own();
            return own ? ListViewModel::OwnText(*own, column) : made[size_t(i)];
        },
        descending, pool);
    RunBatches(pool, Count(), TextBatch, [&](int64_t, int64_t first, int64_t last) {
        for (int64_t i = first - 1; i < last; ++i)
            made[size_t(i)] = QString();
    });
    // Where each run of equal texts begins, for a later sort of the same column.
    order_.RunStarts = std::move(sorted.RunStarts);
    model_->Reorder(sorted.Order);
    order_.Valid = true;
    order_.Column = column;
    order_.Descending = descending;
    ScheduleSelectionSync();
}

void ListView::ReverseSortedRuns()
{
    TextOrder sorted;
    sorted.Order.resize(size_t(Count()));
    std::iota(sorted.Order.begin(), sorted.Order.end(), 0);
    sorted.RunStarts = std::move(order_.RunStarts);
    TextOrder other = OtherWay(sorted);
    order_.RunStarts = std::move(other.RunStarts);
    model_->Reorder(other.Order);
    ScheduleSelectionSync();
}

void ListView::ForgetSortedOrder()
{
    // Needed before rows are added or removed or a sorted text changes: ReverseSortedRuns trusts
    // the starts to cover exactly the present rows. Marks, tags and bold do not affect the order
    // and leave it valid.
    order_.Valid = false;
    order_.RunStarts.clear();
}

void ListView::SetBackColor(uint32_t color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, ColorFromValue(color));
    p.setColor(QPalette::Window, ColorFromValue(color));
    setPalette(p);
}

void ListView::SetForeColor(uint32_t color)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, ColorFromValue(color));
    p.setColor(QPalette::WindowText, ColorFromValue(color));
    setPalette(p);
}

void ListView::SetFontName(const QString& name)
{
    QFont f = font();
    // Only the family is replaced; size and style stay as they were.
    f.setFamilies({name});
    setFont(f);
}

void ListView::FitRowHeight()
{
    // As a tree view of uniform rows measures them: the first row, in the columns shown; a line
    // of the font while there is none.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int height = -1;
    if (Count() > 0)
        for (int column = 0; column < ColumnCount(); ++column)
            if (!horizontalHeader()->isSectionHidden(column))
                height = std::max(height, itemDelegate()->sizeHint(option, model_->index(0, column)).height());
    if (height < 0) {
        option.features |= QStyleOptionViewItem::HasDisplay;
        option.text = QStringLiteral("X");
        height = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height();
    }
    // Each change of the height goes through every row's section: only a real change is made.
    if (height != verticalHeader()->defaultSectionSize())
        verticalHeader()->setDefaultSectionSize(height);
}

void ListView::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FitRowHeight();
}

void ListView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !(hasFocus() || viewport()->hasFocus()))
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(option);
    focus.state |= QStyle::State_KeyboardFocusChange;
    const QPalette::ColorGroup group = (option.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    focus.backgroundColor = option.palette.color(
        group, selectionModel()->isSelected(current) ? QPalette::Highlight : QPalette::Window);
    focus.rect = QRect(-horizontalHeader()->offset(), rowViewportPosition(current.row()), horizontalHeader()->length(),
                       rowHeight(current.row()));
    QPainter painter(viewport());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

void ListView::UpdateRow(const QModelIndex& index)
{
    if (index.isValid())
        viewport()->update(QRect(0, rowViewportPosition(index.row()), viewport()->width(), rowHeight(index.row())));
}

void ListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // The focus frames the whole row: both rows are drawn anew, not only the cells.
    UpdateRow(previous);
    UpdateRow(current);
}

void ListView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    UpdateRow(currentIndex());
}

void ListView::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    UpdateRow(currentIndex());
}

void ListView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Scrolled to the end, the top row still starts at the top, as at every other place.
    if (dy != 0 && verticalScrollBar()->value() == verticalScrollBar()->maximum()
        && verticalScrollMode() == ScrollPerItem) {
        verticalHeader()->setOffsetToSectionPosition(verticalScrollBar()->value());
        viewport()->update();
    }
}

QModelIndex ListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || Count() == 0)
        return QTableView::moveCursor(action, modifiers);
    // Home and End go to the first and the last row, as in a list, in the focused column.
    if (action == MoveHome || action == MoveEnd)
        return model_->index(action == MoveHome ? 0 : Count() - 1, current.column());
    // A page goes to the row one viewport's height above or below the top of the focused row
    // (the first or the last row past the ends).
    if (action == MovePageUp || action == MovePageDown) {
        const int height = viewport()->height();
        int row = rowAt(rowViewportPosition(current.row()) + (action == MovePageUp ? -height : height));
        if (row < 0)
            row = action == MovePageUp ? 0 : Count() - 1;
        return model_->index(row, current.column());
    }
    return QTableView::moveCursor(action, modifiers);
}

void ListView::SetOLEDropMode(int mode)
{
    dropMode_ = mode;
    // Mode 1 alone lets drags in. The viewport needs the setting too, since it lies over the list
    // and is what the mouse is above during a drag.
    setAcceptDrops(mode == 1);
    viewport()->setAcceptDrops(mode == 1);
}

void ListView::SetRowText(int index, int column, const QString& text)
{
    if (index < 1 || index > Count() || column < 0 || column > 4)
        return;
    ListRow& row = model_->OwnRow(model_->rows[static_cast<size_t>(index - 1)]);
    if (order_.Valid && column == order_.Column)
        ForgetSortedOrder();
    ListViewModel::OwnText(row, column) = text;
    model_->RowChanged(index - 1);
}

void ListView::SetRowTag(int index, const QString& tag)
{
    if (index >= 1 && index <= Count())
        model_->OwnRow(model_->rows[static_cast<size_t>(index - 1)]).Tag = tag;
}

void ListView::SetRowSelected(int index, bool on)
{
    if (index < 1 || index > Count())
        return;
    StoredRow& row = model_->rows[static_cast<size_t>(index - 1)];
    if (row.IsSelected() == on)
        return;
    row.SetSelected(on);
    ScheduleSelectionSync();
}

void ListView::SetRowBold(int index, bool on)
{
    if (index < 1 || index > Count())
        return;
    StoredRow& row = model_->rows[static_cast<size_t>(index - 1)];
    if (row.IsBold() == on)
        return;
    row.SetBold(on);
    model_->RowChanged(index - 1);
}

void ListView::ScrollToRow(int index)
{
    if (index >= 1 && index <= Count())
        scrollTo(model_->index(index - 1, 0), QAbstractItemView::EnsureVisible);
}

// The rows' marks are what counts; the view's selection follows them in one step, at the next
// turn of the event loop or before the next paint, so that marking thousands of rows stays quick.
void ListView::ScheduleSelectionSync()
{
    // However many marks change before the sync runs, one timer is started for all of them.
    if (selectionSyncPending_)
        return;
    selectionSyncPending_ = true;
    // With the list as context, Qt drops the call if the list is destroyed first.
    QTimer::singleShot(0, this, [this] { SyncSelectionToView(); });
    viewport()->update();
}

void ListView::SyncSelectionToView()
{
    if (!selectionSyncPending_)
        return;
    selectionSyncPending_ = false;
    QItemSelection selection;
    const std::vector<StoredRow>& rows = model_->rows;
    const int lastColumn = std::max(0, ColumnCount() - 1);
    for (int i = 0; i < static_cast<int>(rows.size());) {
        if (!rows[static_cast<size_t>(i)].IsSelected()) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < static_cast<int>(rows.size()) && rows[static_cast<size_t>(j + 1)].IsSelected())
            ++j;
        selection.select(model_->index(i, 0), model_->index(j, lastColumn));
        i = j + 1;
    }
    syncingSelection_ = true;
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    syncingSelection_ = false;
}

void ListView::TakeSelectionFromView(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (syncingSelection_)
        return;
    std::vector<StoredRow>& rows = model_->rows;
    for (const QItemSelectionRange& range : deselected)
        for (int r = range.top(); r <= range.bottom() && r < static_cast<int>(rows.size()); ++r)
            rows[static_cast<size_t>(r)].SetSelected(false);
    for (const QItemSelectionRange& range : selected)
        for (int r = range.top(); r <= range.bottom() && r < static_cast<int>(rows.size()); ++r)
            rows[static_cast<size_t>(r)].SetSelected(true);
}

void ListView::keyPressEvent(QKeyEvent* event)
{
    SyncSelectionToView();
    emit KeyDown(VirtualKeyCode(event), ShiftState(event->modifiers()));
    QTableView::keyPressEvent(event);
    event->accept(); // handled here alone, not again by the window
}

void ListView::mousePressEvent(QMouseEvent* event)
{
    SyncSelectionToView();
    QTableView::mousePressEvent(event);
    const MouseArgs a = PressArgs(event);
    emit MouseDown(a.Button, a.Shift, a.X, a.Y);
}

void ListView::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    const MouseArgs a = ReleaseArgs(event);
    emit MouseUp(a.Button, a.Shift, a.X, a.Y);
}

void ListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

// These two and dropEvent replace the tree view's own drag handling and do not call it, so
// acceptance is left to the helper and the drop mode.
void ListView::dragEnterEvent(QDragEnterEvent* event) { AcceptFileDrag(event, dropMode_); }
void ListView::dragMoveEvent(QDragMoveEvent* event) { AcceptFileDrag(event, dropMode_); }

void ListView::dropEvent(QDropEvent* event)
{
    DropArgs a;
    // The event is emitted only when TakeFileDrop returns true, with the values it filled into a.
    if (TakeFileDrop(event, dropMode_, a))
        emit OLEDragDrop(event->mimeData(), a.Effect, a.Button, a.Shift, a.X, a.Y);
}

} // namespace ui
