#pragma once
// The playlist model's rules that need no window: the texts of a row built from a record, the
// totals display, the common leading path BasePath, keeping TotalSeconds in step with the
// records' lengths, and the compaction of PlaylistEntries after rows were removed.
//
// The program's playlist (PlaylistEntries, CurrentIndex, TotalSeconds, BasePath) is in
// shared/AppState.h; the functions here take it as arguments so that they can be used and tested
// on any array.

#include "shared/PlaylistEntry.h"
#include "shared/RecordArray.h"

#include "platform/ui/ListView.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

namespace PlaylistModel {

// ---------------------------------------------------------------------------------------------
// Rows
// ---------------------------------------------------------------------------------------------

// The texts of one row of frmPlaylist::lvwList and its tag.
struct PlaylistRow {
    QString Text;     // column 0, "Artist & Title"
    QString Album;    // sub-item 1
    QString Genre;    // sub-item 2
    QString Length;   // sub-item 3
    QString Filename; // sub-item 4, the whole path
    int32_t Tag = 0;  // the record's index in PlaylistEntries
};

// The part of the path after its last "/", or the whole path when it holds none. The name shares
// the path's characters (it is their tail) instead of copying them.
QString FileNameOf(const QString& path);

// The text of a record's row: "Artist - Title" when both are non-empty, else the file's name.
QString RowText(const PlaylistEntry& record);

// The row of record `index`: RowText, and the length by modMisc::FormatTime with `questionFlag`
// ("??:??" for a length of 0 when set).
PlaylistRow RowOf(const PlaylistEntry& record, int32_t index, bool questionFlag);

// ---------------------------------------------------------------------------------------------
// Totals display (frmPlaylist::lblTotalTime and frmPlaylist::lblTotalNum)
// ---------------------------------------------------------------------------------------------

struct TotalsDisplay {
    QString TotalTime;        // caption of lblTotalTime
    QString TotalNum;         // caption of lblTotalNum
    bool Filled = false;      // filled form (enabled colours) or empty form (disabled colours)
    QString TotalTimeColorKey; // key in section "Colors" of the current skin file
    QString TotalNumColorKey;
};

// Filled form: the time text and the row count followed by " files." (also for one row).
TotalsDisplay FilledTotals(const QString& timeText, int32_t rowCount);
// Empty form: "00:00" and "0 files." in the disabled colours.
TotalsDisplay EmptyTotals();

// The summed lengths of records 1..N and how many of them have a length (Seconds > 0).
struct LengthSum {
    int32_t Seconds = 0;
    int32_t WithLength = 0;
    int32_t Records = 0;
};
LengthSum SumLengths(const RecordArray& entries);

// Time text after a load or a recount: FormatTime(total, true), followed by "+" when some record
// has no length.
QString CountedTotalTimeText(const LengthSum& sum);
// Time text after adding or removing: FormatTime(total, false), never "+".
QString RunningTotalTimeText(int32_t totalSeconds);

// The colour values (0x00BBGGRR) of the two labels, read now from the current skin file.
// False for a label whose skin text is no colour; that label keeps its colour.
bool TotalsColor(const QString& colorKey, uint32_t& color);

// The text (column 0) or sub-item 1 to 4 of a loaded record's row: RowText, the album, the genre,
// the length by FormatTime with the "??:??" flag set, the whole path.
QString LoadedRowText(const PlaylistEntry& record, int column);

// The texts of the list's tagged rows, each row's tag the index of its record in `entries`:
// LoadedRowText of that record, made when the list draws or reads them; "" for a tag that is no
// record's. Reading from several threads at once is safe while nobody changes the records.
class RecordRowTexts : public ui::ListRowTexts {
public:
    explicit RecordRowTexts(const RecordArray& entries) : entries_(entries) {}
    QString RowText(int32_t tag, int column) const override;

private:
    const RecordArray& entries_;
};

// The rows of a load: one row per record 1..N in record order, tagged with the record's index,
// whose texts the list takes from the records when it shows them (RecordRowTexts). Reading row i
// (0 for record 1) makes it as the list shows it, the rows of equal length sharing their length
// text. Valid while the records stay where they are (an array that is moved or swapped keeps them).
class RecordRows {
public:
    RecordRows() = default;
    explicit RecordRows(const RecordArray& entries);
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    ui::ListRow operator[](size_t row) const;

private:
    RecordArray::View records_; // records_[1] is record 1
    size_t count_ = 0;
    mutable QHash<int32_t, QString> lengths_;
};

// Everything that a load rebuilds from the records (start-up and the list menu): the rows of all
// records (RecordRows, so that nothing of them is made before they are shown), TotalSeconds summed
// anew, and the totals in their filled form with the counted time text.
struct Rebuild {
    RecordRows Rows;
    int32_t TotalSeconds = 0;
    TotalsDisplay Totals;
};
Rebuild RebuildFromRecords(const RecordArray& entries);

// ---------------------------------------------------------------------------------------------
// BasePath
// ---------------------------------------------------------------------------------------------

// The path up to and including its last "/" ("" when it holds none).
QString FolderOf(const QString& path);

// BasePath narrowed with the folder of a file being added: the folder whole when the base is ""
// and the list had no rows before; otherwise the longest leading text that the base shares with
// the folder, compared character by character and case-sensitively (never ending inside a
// surrogate pair, so that the base stays whole characters in the file).
QString NarrowBasePath(const QString& basePath, const QString& folder, bool listHadRows);

// ---------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------

// Stores a new length in record `index` and moves `totalSeconds` by the difference, so that the
// total always equals what the records' lengths add up to.
void StoreSeconds(RecordArray& entries, int32_t& totalSeconds, int32_t index, int32_t seconds);

// What the compaction needs of the list's rows (rows 1..RowCount).
class RowTags {
public:
    virtual ~RowTags() = default;
    virtual int32_t RowCount() const = 0;
    virtual int32_t RowTag(int32_t row) const = 0;
    virtual void SetRowTag(int32_t row, int32_t tag) = 0;
};

// Drops the records marked Deleted, scanning from the top down until `count` of them were found,
// keeps the others in their order, lowers each row's tag by the number of dropped records below
// it, and cuts the array to the upper bound N - count (the count passed in). On return `count`
// has been lowered by the number of marked records dropped. `rows` may be null (no rows).
void CompactRecords(RecordArray& entries, int32_t& count, RowTags* rows);

} // namespace PlaylistModel
