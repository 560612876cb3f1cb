#include "playlist/PlaylistModel.h"

#include "shared/AppState.h"
#include "shared/modMisc.h"

#include "platform/fs/NativePath.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace PlaylistModel {

namespace {

// The characters of `text` from `from` to its end. A text that holds its characters in a block of
// its own shares that block with the tail (both end at the same terminating null); a text over
// static or raw data is copied from.
QString TailOf(const QString& text, qsizetype from)
{
    if (from <= 0)
        return text;
    if (from >= text.size())
        return text.sliced(text.size());
    QString::DataPointer tail = text.data_ptr(); // one more reference to the block
    if (!tail.isMutable())
        return text.sliced(from);
    tail.setBegin(tail.data() + from);
    tail.size -= from;
    return QString(std::move(tail));
}

// "Artist - Title", made at its final size in one allocation.
QString ArtistAndTitle(const QString& artist, const QString& title)
{
    QString text(artist.size() + 3 + title.size(), Qt::Uninitialized);
    QChar* out = std::copy(artist.cbegin(), artist.cend(), text.data());
    *out++ = u' ';
    *out++ = u'-';
    *out++ = u' ';
    std::copy(title.cbegin(), title.cend(), out);
    return text;
}

} // namespace

QString FileNameOf(const QString& path)
{
    return TailOf(path, path.lastIndexOf('/') + 1);
}

QString RowText(const PlaylistEntry& record)
{
    if (!record.Artist.isEmpty() && !record.Title.isEmpty())
        return ArtistAndTitle(record.Artist, record.Title);
    return winfs::DisplayPath(FileNameOf(record.Path));
}

PlaylistRow RowOf(const PlaylistEntry& record, int32_t index, bool questionFlag)
{
    PlaylistRow row;
    row.Text = RowText(record);
    row.Album = record.Album;
    row.Genre = record.Genre;
    row.Length = modMisc::FormatTime(record.Seconds, questionFlag);
    row.Filename = winfs::DisplayPath(record.Path);
    row.Tag = index;
    return row;
}

TotalsDisplay FilledTotals(const QString& timeText, int32_t rowCount)
{
    TotalsDisplay totals;
    totals.TotalTime = timeText;
    totals.TotalNum = QString::number(rowCount) + " files.";
    totals.Filled = true;
    totals.TotalTimeColorKey = "PlaylistTotalTimeEnabledText";
    totals.TotalNumColorKey = "PlaylistTotalNumEnabledText";
    return totals;
}

TotalsDisplay EmptyTotals()
{
    TotalsDisplay totals;
    totals.TotalTime = "00:00";
    totals.TotalNum = "0 files.";
    totals.Filled = false;
    totals.TotalTimeColorKey = "PlaylistTotalTimeDisabledText";
    totals.TotalNumColorKey = "PlaylistTotalNumDisabledText";
    return totals;
}

LengthSum SumLengths(const RecordArray& entries)
{
    // Summed wide: damaged files can hold lengths up to 538,984,575 each.
    int64_t seconds = 0;
    LengthSum sum;
    for (size_t i = 1; i < entries.size(); ++i) {
        const int32_t length = entries.SecondsOf(i); // without making a loaded list's records
        seconds += length;
        if (length > 0)
            ++sum.WithLength;
        ++sum.Records;
    }
    sum.Seconds = int32_t(std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max()));
    return sum;
}

QString CountedTotalTimeText(const LengthSum& sum)
{
    QString text = modMisc::FormatTime(sum.Seconds, true);
    if (sum.WithLength < sum.Records)
        text += "+";
    return text;
}

QString RunningTotalTimeText(int32_t totalSeconds)
{
    return modMisc::FormatTime(totalSeconds, false);
}

bool TotalsColor(const QString& colorKey, uint32_t& color)
{
    const QString text = modMisc::ReadINI("Colors", colorKey, CurrentSkinFile());
    return modMisc::ColorValue(modMisc::HexToColor(text), color);
}

QString LoadedRowText(const PlaylistEntry& record, int column)
{
    switch (column) {
    case 0:
        return RowText(record);
    case 1:
        return record.Album;
    case 2:
        return record.Genre;
    case 3:
        return modMisc::FormatTime(record.Seconds, true);
    case 4:
        return winfs::DisplayPath(record.Path);
    default:
        return QString();
    }
}

QString RecordRowTexts::RowText(int32_t tag, int column) const
{
    if (tag < 1 || size_t(tag) >= entries_.size())
        return QString();
    return LoadedRowText(entries_[size_t(tag)], column);
}

RecordRows::RecordRows(const RecordArray& entries)
    : records_(entries.view()), count_(entries.empty() ? 0 : entries.size() - 1)
{
}

ui::ListRow RecordRows::operator[](size_t row) const
{
    const PlaylistEntry& record = records_[row + 1];
    ui::ListRow made;
    made.Text = LoadedRowText(record, 0);
    made.SubItems[1] = LoadedRowText(record, 1);
    made.SubItems[2] = LoadedRowText(record, 2);
    auto length = lengths_.constFind(record.Seconds);
    if (length == lengths_.cend())
        length = lengths_.insert(record.Seconds, LoadedRowText(record, 3));
    made.SubItems[3] = length.value();
    made.SubItems[4] = LoadedRowText(record, 4);
    made.Tag = ui::ListTag(int32_t(row) + 1);
    return made;
}

Rebuild RebuildFromRecords(const RecordArray& entries)
{
    Rebuild rebuild;
    rebuild.Rows = RecordRows(entries);
    const LengthSum sum = SumLengths(entries);
    rebuild.TotalSeconds = sum.Seconds;
    rebuild.Totals = FilledTotals(CountedTotalTimeText(sum), int32_t(rebuild.Rows.size()));
    return rebuild;
}

QString FolderOf(const QString& path)
{
    return path.left(path.lastIndexOf('/') + 1);
}

QString NarrowBasePath(const QString& basePath, const QString& folder, bool listHadRows)
{
    if (basePath.isEmpty() && !listHadRows)
        return folder;
    const qsizetype limit = std::min(basePath.size(), folder.size());
    qsizetype same = 0;
    while (same < limit && basePath[same] == folder[same])
        ++same;
    if (same == basePath.size())
        return basePath;
    // Two characters outside the Basic Multilingual Plane may share their first half; cutting
    // there would leave half a character, which UTF-8 cannot store.
    if (same > 0 && basePath[same - 1].isHighSurrogate())
        --same;
    return basePath.left(same);
}

void StoreSeconds(RecordArray& entries, int32_t& totalSeconds, int32_t index, int32_t seconds)
{
    if (index < 1 || size_t(index) >= entries.size())
        return;
    PlaylistEntry& record = entries[size_t(index)];
    const int64_t total = int64_t(totalSeconds) + seconds - record.Seconds;
    totalSeconds = int32_t(std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max()));
    record.Seconds = seconds;
}

void CompactRecords(RecordArray& entries, int32_t& count, RowTags* rows)
{
    const int32_t n = entries.empty() ? 0 : int32_t(entries.size()) - 1;
    if (n <= 0)
        return;
    const int32_t k = count;

    // Which records go: from the top down, each marked record until the count runs out.
    std::vector<char> dropped(size_t(n) + 1, 0);
    for (int32_t u = n; u >= 1; --u) {
        if (entries[size_t(u)].Deleted) {
            dropped[size_t(u)] = 1;
            --count;
        }
        if (count == 0)
            break;
    }

    // below[t]: dropped records with an index lower than t (t = 1..n+1); dropped[0] is 0.
    std::vector<int32_t> below(size_t(n) + 2, 0);
    for (size_t t = 1; t <= size_t(n) + 1; ++t)
        below[t] = below[t - 1] + dropped[t - 1];

    // The kept records move down in their order; the tail holds what is cut below.
    size_t write = 1;
    for (size_t i = 1; i <= size_t(n); ++i) {
        if (dropped[i])
            continue;
        if (write != i)
            entries[write] = entries[i];
        ++write;
    }

    if (rows) {
        const int32_t rowCount = rows->RowCount();
        for (int32_t r = 1; r <= rowCount; ++r) {
            const int32_t tag = rows->RowTag(r);
            if (tag <= 1)
                continue;
            const int32_t lower = below[size_t(std::min(tag, n + 1))];
            if (lower > 0)
                rows->SetRowTag(r, tag - lower);
        }
    }

    entries.resize(size_t(std::max(0, n - k)) + 1);
}

} // namespace PlaylistModel
