#pragma once
// A list view in report form: rows of a text and sub-items under column headers, numbered from 1
// in the order shown. Each row carries a Tag text, a Selected mark (several rows may be selected)
// and a Bold mark; the list keeps one focused row, SelectedItem. Sorting reorders the rows once by
// the texts of one column, case-insensitively, keeping equal rows in their order. Built on a
// table model over a vector of rows, shown by a table view whose layout does not walk the rows
// (every row as high as the first), so that lists of a million rows stay quick and small.
//
// A row holds its texts itself, or (a tagged row, AddTaggedRows) takes them from the list's
// ListRowTexts by its tag whenever they are drawn or read, as a list in virtual mode asks its
// owner; then a row costs its marks and its tag alone. A tagged row gets texts of its own once a
// text or its tag is set, or HoldRowTexts asks for it.
//
// Events (handlers' form, ControlEvents.h): ItemClick with the clicked row, DblClick anywhere in
// the list, KeyDown before the list's own key handling, MouseDown in the rows' area, OLEDragDrop
// when OLEDropMode is 1.

#include <QString>
#include <QStringList>
#include <QTableView>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QMimeData;

namespace ui {

class ListView;
class ListViewModel;

// A row's Tag: a text. A tag that is a 32-bit number in plain decimal form (the usual one, such
// as "12" or "-3") is kept as that number; any other text is kept as text.
class ListTag {
public:
    ListTag() = default;
    ListTag(const QString& text) { Assign(text); }
    ListTag(const char* text) { Assign(QString::fromUtf8(text)); }
    explicit ListTag(int32_t number) : number_(number), isNumber_(true) {}
    ListTag(const ListTag& other);
    ListTag& operator=(const ListTag& other);
    ListTag(ListTag&&) noexcept = default;
    ListTag& operator=(ListTag&&) noexcept = default;
    ListTag& operator=(const QString& text)
    {
        Assign(text);
        return *this;
    }

    QString toString() const;
    operator QString() const { return toString(); }
    // As QString::toInt of the text.
    int toInt(bool* ok = nullptr, int base = 10) const;

    friend bool operator==(const ListTag& a, const ListTag& b);
    friend bool operator==(const ListTag& a, const QString& b) { return a == ListTag(b); }

private:
    void Assign(const QString& text);

    std::unique_ptr<QString> text_; // the text of a tag that is no such number; null for ""
    int32_t number_ = 0;
    bool isNumber_ = false;
};

// Sub-items 1 to 4, numbered as the columns after the first.
class ListSubItems {
public:
    QString& operator[](int column) { return texts_[Slot(column)]; }
    const QString& operator[](int column) const { return texts_[Slot(column)]; }

private:
    static size_t Slot(int column)
    {
        Q_ASSERT(column >= 1 && column <= 4);
        return static_cast<size_t>(column - 1);
    }
    QString texts_[4];
};

// One row's data.
struct ListRow {
    QString Text;
    ListSubItems SubItems; // 1..4
    ListTag Tag;
    bool Selected = false;
    bool Bold = false;
};

// The owner's texts of tagged rows (ListView::AddTaggedRows), asked for when they are drawn or read
// and when the list sorts (then from several threads at once).
class ListRowTexts {
public:
    // The text (column 0) or sub-item 1 to 4 of a row whose tag is `tag`.
    virtual QString RowText(int32_t tag, int column) const = 0;

protected:
    ~ListRowTexts() = default;
};

// A handle on row Index (1-based) of a list; valid while that row exists.
class ListItem {
public:
    ListItem(ListView* list, int index) : list_(list), index_(index) {}
    int Index() const { return index_; }

    QString Text() const;
    void SetText(const QString& text);
    // Sub-item 1 to 4 (the columns after the first); others read "" and are not set.
    QString SubItems(int column) const;
    void SetSubItems(int column, const QString& text);
    QString Tag() const;
    void SetTag(const QString& tag);
    bool Selected() const;
    void SetSelected(bool on);
    bool Bold() const;
    void SetBold(bool on);
    // Scrolls the list only as far as needed to show the row.
    void EnsureVisible();

private:
    ListView* list_;
    int index_;
};

class ListView : public QTableView {
    Q_OBJECT
public:
    enum SortOrderKind { lvwAscending = 0, lvwDescending = 1 };

    explicit ListView(QWidget* parent = nullptr);
    ~ListView() override;

    // Columns, numbered from 1; set once when the list is built.
    void SetColumnHeaders(const QStringList& captions);
    int ColumnCount() const;
    // Column width in pixels; 0 hides the column's text.
    int ColumnWidth(int column) const;
    void SetColumnWidth(int column, int pixels);
    // 0 left, 1 right, 2 centred.
    void SetColumnAlignment(int column, int alignment);
    // Whether the header row is shown (it is not, by default).
    void SetHeaderVisible(bool on);

    // Rows.
    int Count() const;
    ListItem ListItems(int index) { return ListItem(this, index); }
    // The row's texts, tag and marks; std::out_of_range for no such row.
    ListRow Row(int index) const;
    // Parts of a row, read without making its texts; std::out_of_range for no such row.
    bool RowSelected(int index) const;
    bool RowBold(int index) const;
    ListTag RowTag(int index) const;
    // The text (column 0) or sub-item 1 to 4 (others read ""); std::out_of_range for no such row.
    QString RowText(int index, int column) const;
    // Appends a row (also one of this list's own) and returns its index.
    int Add(ListRow row);
    // Appends rows in one step.
    void AddRows(std::vector<ListRow> rows);
    // Where tagged rows take their texts from; the source outlives the list.
    void SetRowTexts(const ListRowTexts* source);
    // Appends `count` tagged rows, tagged firstTag, firstTag + 1, and so on, in one step.
    void AddTaggedRows(int32_t firstTag, int32_t count);
    // A tagged row takes its texts from the source now and keeps them from here on, as a row of
    // its own texts: for a change of the source's texts of that tag that the row is not to show.
    void HoldRowTexts(int index);
    // Gives the row the tag `tag`; a tagged row goes on reading the source's texts under it, for
    // a source whose items were renumbered (its texts moved to the new tag with it).
    void RenumberRow(int index, int32_t tag);
    void Remove(int index);
    // Removes every row for which drop(row) is true, in one step; returns how many went.
    int RemoveIf(const std::function<bool(const ListRow&)>& drop);
    // Removes every row whose Selected mark is `selected`, as RemoveIf does.
    int RemoveMarked(bool selected);
    void Clear();

    // The focused row (0 when there is none). Setting it focuses and selects that row.
    int SelectedItem() const;
    void SetSelectedItem(int index);

    // Sorting: SetSorted(true) sorts once by SortKey (0 the text, 1 to 4 the sub-items) in
    // SortOrder; false leaves the rows as they are. Rows added later are appended unsorted.
    int SortKey() const { return sortKey_; }
    void SetSortKey(int column) { sortKey_ = column; }
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }
    bool Sorted() const { return sorted_; }
    void SetSorted(bool on);

    // Colours as colour values (red in the low byte); the name of the list's font, which keeps its
    // size and style.
    void SetBackColor(uint32_t color);
    void SetForeColor(uint32_t color);
    QString FontName() const { return font().family(); }
    void SetFontName(const QString& name);

    int OLEDropMode() const { return dropMode_; }
    void SetOLEDropMode(int mode);

    // Row access for ListItem.
    void SetRowText(int index, int column, const QString& text);
    void SetRowTag(int index, const QString& tag);
    void SetRowSelected(int index, bool on);
    void SetRowBold(int index, bool on);
    void ScrollToRow(int index);

signals:
    void ItemClick(int Index);
    void DblClick();
    void KeyDown(int KeyCode, int Shift);
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void OLEDragDrop(const QMimeData* Data, int Effect, int Button, int Shift, float X, float Y);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    // Every row is as high as the first (one line of the font while there is none).
    void FitRowHeight();
    // Draws a row anew across the whole width.
    void UpdateRow(const QModelIndex& index);
    // The other order of the last sort's column, from the runs of equal texts it found.
    void ReverseSortedRuns();
    // A change of rows or of the sorted column's texts: the next sort sorts anew.
    void ForgetSortedOrder();
    void SyncSelectionToView();
    void TakeSelectionFromView(const QItemSelection& selected, const QItemSelection& deselected);
    void ScheduleSelectionSync();

    // Removes the rows for which drop(row number from 0) is true.
    int RemoveWhere(const std::function<bool(int row)>& drop);

    std::unique_ptr<ListViewModel> model_;
    int sortKey_ = 0;
    int sortOrder_ = lvwAscending;
    bool sorted_ = false;
    // The rows as the last sort left them, while nothing has changed them since: its column and
    // order, and where each run of equal texts (compared as the sort compares them) begins.
    struct SortedOrder {
        bool Valid = false;
        int Column = 0;
        bool Descending = false;
        std::vector<int> RunStarts;
    } order_;
    int dropMode_ = 0;
    bool syncingSelection_ = false;
    bool selectionSyncPending_ = false;
};

} // namespace ui
