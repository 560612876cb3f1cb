// The playlist model without its window: row texts, totals texts, BasePath narrowing, lengths
// and TotalSeconds, and the compaction of the record array after rows were removed.

#include "PlaylistRecords.h"

#include "shared/AppState.h"
#include "playlist/PlaylistModel.h"
#include "playlist/frmMenus.h"
#include "platform/ui/Dialogs.h"

#include <QTest>
#include <QThreadPool>
#include <QTemporaryDir>
#include <QFile>

using namespace PlaylistModel;

using testsupport::Record;

namespace {

// Puts one default entry in front of the given records, because the model counts records from 1:
// slot 0 is a placeholder, and a row's tag is the index of its record. Two records therefore give
// an array of size 3 with valid tags 1 and 2.
RecordArray entriesOf(const RecordArray& records)
{
    RecordArray entries(1);
    entries.insert(entries.end(), records.begin(), records.end());
    return entries;
}

// Rows of a list view as the compaction sees them.
class VectorRows : public RowTags {
public:
    explicit VectorRows(std::vector<int32_t> tags) : tags(std::move(tags)) {}
    int32_t RowCount() const override { return int32_t(tags.size()); }
    // Rows count from 1 as well, so row 1 reads tags[0]. Row 0 wraps to a huge index, and at()
    // throws for it as it does for a row past the end, so a wrong row number in the compaction
    // ends the test instead of reading stray memory.
    int32_t RowTag(int32_t row) const override { return tags.at(size_t(row) - 1); }
    void SetRowTag(int32_t row, int32_t tag) override { tags.at(size_t(row) - 1) = tag; }
    std::vector<int32_t> tags;
};

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test itself: it fills the table for the slot of the same name, which then runs once per row.
// Most tests build their own arrays, while cleanUpPlaylistUsesTheListRows and totalsColorFromSkin
// work through the global state and must set up what they read there.
class TestPlaylistModel : public QObject {
    Q_OBJECT

private slots:
    void rowLayout_data();
    void rowLayout();
    void totalsTexts_data();
    void totalsTexts();
    void rebuildFromRecords();
    void narrowBasePath_data();
    void narrowBasePath();
    void narrowBasePathSequence();
    void folderAndFileName_data();
    void folderAndFileName();
    void fileNameOutlivesItsPath_data();
    void fileNameOutlivesItsPath();
    void storeSecondsKeepsTotal();
    void compactFirstAndLast();
    void compactNothingAndEmpty();
    void compactKeepsRowsOnTheirFiles();
    void deleteSequenceKeepsTotal();
    void cleanUpPlaylistUsesTheListRows();
    void totalsColorFromSkin();
};

void TestPlaylistModel::rowLayout_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<bool>("question");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("length");

    // Both tags are needed for the "artist - title" form; with either one empty the row falls back
    // to the file name. The length is 200 = 3 * 60 + 20, hence 03:20.
    QTest::newRow("artist and title") << "/m/a.mp3" << 200 << "T" << "A" << true << "A - T" << "03:20";
    QTest::newRow("title only: file name") << "/m/rock/b.mp3" << 61 << "T" << "" << true << "b.mp3" << "01:01";
    QTest::newRow("artist only: file name") << "/m/c.mp3" << 59 << "" << "A" << false << "c.mp3" << "00:59";
    // From 3600 seconds on, the text gains an hours part without a leading zero: 3600 gives
    // 1:00:00 and 36000 gives 10:00:00, while 59 stays 00:59.
    QTest::newRow("no tags, no folder: whole path") << "d.mp3" << 3600 << "" << "" << false << "d.mp3" << "1:00:00";
    QTest::newRow("no length, flag set") << "/m/e.mp3" << 0 << "" << "" << true << "e.mp3" << "??:??";
    QTest::newRow("no length, flag clear") << "/m/e.mp3" << 0 << "" << "" << false << "e.mp3" << "00:00";
    // The C++ literal holds a single backslash. Only the slash ends a folder, so the backslash and
    // the x before it stay part of the file name.
    QTest::newRow("backslashes are no separators") << "/m/x\\y.mp3" << 36000 << "" << "" << true << "x\\y.mp3"
                                                    << "10:00:00";
}

void TestPlaylistModel::rowLayout()
{
    QFETCH(QString, path);
    QFETCH(int, seconds);
    QFETCH(QString, title);
    QFETCH(QString, artist);
    QFETCH(bool, question);
    QFETCH(QString, text);
    QFETCH(QString, length);

    const PlaylistEntry record = Record(path, seconds, title, artist, "Alb", "Gen");
    // The 7 is an arbitrary tag. RowOf has to hand it through unchanged, since it cannot know the
    // record's place in the array.
    const PlaylistRow row = RowOf(record, 7, question);
    QCOMPARE(row.Text, text);
    QCOMPARE(row.Album, QString("Alb"));
    QCOMPARE(row.Genre, QString("Gen"));
    QCOMPARE(row.Length, length);
    QCOMPARE(row.Filename, path);
    QCOMPARE(row.Tag, 7);

    // A load builds the same row in the list's own form, always with the flag set.
    if (question) {
        const auto entries = entriesOf({record});
        const Rebuild rebuild = RebuildFromRecords(entries);
        QCOMPARE(rebuild.Rows.size(), size_t(1));
        const ui::ListRow& listRow = rebuild.Rows[0];
        QCOMPARE(listRow.Text, text);
        QCOMPARE(listRow.SubItems[1], QString("Alb"));
        QCOMPARE(listRow.SubItems[2], QString("Gen"));
        QCOMPARE(listRow.SubItems[3], length);
        QCOMPARE(listRow.SubItems[4], path);
        QCOMPARE(listRow.Tag.toInt(), 1);
    }
}

void TestPlaylistModel::totalsTexts_data()
{
    QTest::addColumn<QList<int>>("lengths");
    QTest::addColumn<QString>("counted");
    QTest::addColumn<QString>("running");
    QTest::addColumn<QString>("num");

    QTest::newRow("empty list") << QList<int>{} << "??:??" << "00:00" << "0 files.";
    QTest::newRow("one row says files") << QList<int>{200} << "03:20" << "03:20" << "1 files.";
    QTest::newRow("all lengths known") << QList<int>{3000, 600, 5} << "1:00:05" << "1:00:05" << "3 files.";
    // 200 + 0 + 100 = 300 seconds, so 05:00. The plus says that at least one record had no length
    // and the true total is longer; the running form takes only the seconds and cannot show it.
    QTest::newRow("one length missing") << QList<int>{200, 0, 100} << "05:00+" << "05:00" << "3 files.";
    QTest::newRow("no length at all") << QList<int>{0, 0} << "??:??+" << "00:00" << "2 files.";
}

void TestPlaylistModel::totalsTexts()
{
    QFETCH(QList<int>, lengths);
    QFETCH(QString, counted);
    QFETCH(QString, running);
    QFETCH(QString, num);

    RecordArray entries(1);
    for (int s : lengths)
        entries.push_back(Record("/m/x.mp3", s));
    // SumLengths must pass over the placeholder in slot 0. If that were counted as a record of
    // unknown length, even a fully known list would get the plus sign.
    const LengthSum sum = SumLengths(entries);
    QCOMPARE(CountedTotalTimeText(sum), counted);
    QCOMPARE(RunningTotalTimeText(sum.Seconds), running);

    // The number of files is that of the records without slot 0. FilledTotals uses the texts and
    // enabled colours even for 0 files, which is what sets it apart from EmptyTotals below.
    const TotalsDisplay filled = FilledTotals(counted, int32_t(lengths.size()));
    QVERIFY(filled.Filled);
    QCOMPARE(filled.TotalTime, counted);
    QCOMPARE(filled.TotalNum, num);
    QCOMPARE(filled.TotalTimeColorKey, QString("PlaylistTotalTimeEnabledText"));
    QCOMPARE(filled.TotalNumColorKey, QString("PlaylistTotalNumEnabledText"));

    const TotalsDisplay empty = EmptyTotals();
    QVERIFY(!empty.Filled);
    QCOMPARE(empty.TotalTime, QString("00:00"));
    QCOMPARE(empty.TotalNum, QString("0 files."));
    QCOMPARE(empty.TotalTimeColorKey, QString("PlaylistTotalTimeDisabledText"));
    QCOMPARE(empty.TotalNumColorKey, QString("PlaylistTotalNumDisabledText"));
}

void TestPlaylistModel::rebuildFromRecords()
{
    const auto entries = entriesOf({Record("/m/z.mp3", 0, "Zed", "Zak"), Record("/m/a.mp3", 120),
                                    Record("/n/b.mp3", 30, "", "", "Alb"), Record("/n/c.mp3", 120)});
    const Rebuild rebuild = RebuildFromRecords(entries);
    QCOMPARE(rebuild.Rows.size(), size_t(4));
    QCOMPARE(rebuild.Rows[0].Text, QString("Zak - Zed"));
    QCOMPARE(rebuild.Rows[0].SubItems[3], QString("??:??")); // loads mark missing lengths
    QCOMPARE(rebuild.Rows[1].Text, QString("a.mp3"));
    QCOMPARE(rebuild.Rows[1].SubItems[3], QString("02:00"));
    QCOMPARE(rebuild.Rows[2].SubItems[1], QString("Alb"));
    QCOMPARE(rebuild.Rows[3].SubItems[3], QString("02:00"));
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(rebuild.Rows[size_t(i)].Tag.toInt(), i + 1);
        QVERIFY(!rebuild.Rows[size_t(i)].Selected && !rebuild.Rows[size_t(i)].Bold);
    }
    // Rows of equal length share one text.
    QCOMPARE(rebuild.Rows[3].SubItems[3].constData(), rebuild.Rows[1].SubItems[3].constData());
    // 0 + 120 + 30 + 120 = 270 seconds, which is 04:30; the plus comes from the first record,
    // whose length is 0.
    QCOMPARE(rebuild.TotalSeconds, 270);
    QCOMPARE(rebuild.Totals.TotalTime, QString("04:30+"));
    QCOMPARE(rebuild.Totals.TotalNum, QString("4 files."));
    QVERIFY(rebuild.Totals.Filled);

    const Rebuild none = RebuildFromRecords(RecordArray(1));
    QVERIFY(none.Rows.empty());
    QCOMPARE(none.TotalSeconds, 0);
    QCOMPARE(none.Totals.TotalTime, QString("??:??"));
    QCOMPARE(none.Totals.TotalNum, QString("0 files."));
    QVERIFY(none.Totals.Filled);
}

void TestPlaylistModel::narrowBasePath_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("hadRows");
    QTest::addColumn<QString>("narrowed");

    // With no rows and no base, nothing restricts the path yet, so the folder is taken whole. The
    // next row has the same texts but a filled list: there an empty base means that the files
    // share no start, and it must stay empty.
    QTest::newRow("empty list takes the folder") << "" << "/Music/" << false << "/Music/";
    QTest::newRow("empty base of a filled list stays") << "" << "/Music/" << true << "";
    // The cut falls after the last equal character, even inside a folder name: Rap and Rock share
    // the R, so the base is no longer a folder path and has no closing slash.
    QTest::newRow("by characters, not folder names") << "/Music/Rap/" << "/Music/Rock/" << true << "/Music/R";
    QTest::newRow("base of an empty list narrows too") << "/Music/Rap/" << "/Music/Rock/" << false << "/Music/R";
    QTest::newRow("subfolder keeps the base") << "/Music/" << "/Music/Rock/" << true << "/Music/";
    QTest::newRow("same folder keeps the base") << "/Music/" << "/Music/" << true << "/Music/";
    QTest::newRow("shorter folder cuts the base") << "/Music/Rock/" << "/Music/" << true << "/Music/";
    QTest::newRow("case counts") << "/Music/" << "/music/" << true << "/";
    QTest::newRow("nothing shared") << "/Music/" << "data/" << true << "";
    // These two characters lie outside the 16-bit range and take two code units each in a QString,
    // the first of which is equal. A plain unit-by-unit comparison would keep that half, so the
    // cut has to step back to /m/.
    QTest::newRow("no half character")
        << QString::fromUtf8("/m/\xF0\x9F\x98\x80/") << QString::fromUtf8("/m/\xF0\x9F\x98\x81/") << true << "/m/";
    // The literals are split after \x80 because a hex escape takes every hex digit that follows,
    // and the a or b would otherwise become part of it.
    QTest::newRow("shared whole character")
        << QString::fromUtf8("/m/\xF0\x9F\x98\x80" "a/") << QString::fromUtf8("/m/\xF0\x9F\x98\x80" "b/") << true
        << QString::fromUtf8("/m/\xF0\x9F\x98\x80");
}

void TestPlaylistModel::narrowBasePath()
{
    QFETCH(QString, base);
    QFETCH(QString, folder);
    QFETCH(bool, hadRows);
    QFETCH(QString, narrowed);

    const QString result = NarrowBasePath(base, folder, hadRows);
    QCOMPARE(result, narrowed);
    QVERIFY(folder.startsWith(result));
    QVERIFY(base.startsWith(result) || base.isEmpty());
    // Half of a surrogate pair cannot be written as UTF-8 and is replaced on the way, so the round
    // trip returns the same text only if the cut left whole characters.
    QCOMPARE(QString::fromUtf8(result.toUtf8()), result); // whole characters only
}

void TestPlaylistModel::narrowBasePathSequence()
{
    // A folder added to an empty list, then a subfolder, a foreign folder and the first again.
    QString base;
    base = NarrowBasePath(base, "/Music/", false);
    QCOMPARE(base, QString("/Music/"));
    base = NarrowBasePath(base, "/Music/Rock/", true);
    QCOMPARE(base, QString("/Music/"));
    base = NarrowBasePath(base, "/Other/", true);
    QCOMPARE(base, QString("/"));
    base = NarrowBasePath(base, "data/", true);
    QCOMPARE(base, QString(""));
    // Once empty, the base of a filled list cannot grow again. Taking /Music/ here would give a
    // base that the files under data/ do not start with.
    base = NarrowBasePath(base, "/Music/", true);
    QCOMPARE(base, QString(""));
}

void TestPlaylistModel::folderAndFileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");

    // The folder keeps its closing slash, so folder and name joined give the path again, also for
    // a bare name or a path that ends in a slash.
    QTest::newRow("file in folder") << "/music/rock/song.mp3" << "/music/rock/" << "song.mp3";
    QTest::newRow("file at root") << "/song.mp3" << "/" << "song.mp3";
    QTest::newRow("bare name") << "song.mp3" << "" << "song.mp3";
    QTest::newRow("folder path") << "/music/" << "/music/" << "";
}

void TestPlaylistModel::folderAndFileName()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QCOMPARE(FolderOf(path), folder);
    QCOMPARE(FileNameOf(path), name);
}

void TestPlaylistModel::fileNameOutlivesItsPath_data()
{
    // The number picks who owns the characters: 0 is a heap copy with a reference count, 1 is
    // constant data in the program, 2 is a QString laid over the local buffer without copying.
    QTest::addColumn<int>("source");
    QTest::newRow("path of its own") << 0;
    QTest::newRow("static path") << 1;
    QTest::newRow("path over a caller's buffer") << 2;
}

// The file name shares the characters of a path that holds them itself. Whatever then happens to
// the path, the name keeps its text and its terminating null, and changing the name leaves the
// path alone.
void TestPlaylistModel::fileNameOutlivesItsPath()
{
    QFETCH(int, source);
    char16_t buffer[] = u"/music/rock/song.mp3";
    QString name;
    {
        // The path lives in this inner scope so that it is destroyed before the last checks on the
        // name.
        QString path;
        if (source == 0)
            path = QString::fromUtf16(buffer);
        else if (source == 1)
            path = QStringLiteral("/music/rock/song.mp3");
        else
            path = QString::fromRawData(reinterpret_cast<const QChar*>(buffer), qsizetype(std::size(buffer)) - 1);
        name = FileNameOf(path);
        QCOMPARE(name, QString("song.mp3"));
        if (source == 0)
            QVERIFY(!path.isDetached()); // the name holds a reference to the path's characters

        // The name is changed in its first character and at its end, the two places where a write
        // into shared characters would show up in the path.
        const QString kept = path;
        QString changed = FileNameOf(kept);
        changed[0] = u'S';
        changed.append(u"!");
        QCOMPARE(kept, QString("/music/rock/song.mp3"));
        QCOMPARE(changed, QString("Song.mp3!"));

        path.chop(4);
        path.append(u".ogg and more");
        // Index 12 is the s of song.mp3, the first character of the name. If the name still looked
        // into the path or into the buffer, it would now read Xong or Yong.
        path[12] = u'X';
        buffer[12] = u'Y';
    }
    QCOMPARE(name, QString("song.mp3"));
    QCOMPARE(name.utf16()[name.size()], u'\0');
    name.append(u".bak");
    QCOMPARE(name, QString("song.mp3.bak"));
}

void TestPlaylistModel::storeSecondsKeepsTotal()
{
    auto entries = entriesOf({Record("/m/a.mp3", 200), Record("/m/b.mp3", 0), Record("/m/c.mp3", 100)});
    int32_t total = 300;
    // The total moves by the difference between new and old length: 300 - 200 + 180 = 280, then
    // 280 - 0 + 45 = 325, and storing 45 a second time adds 0.
    StoreSeconds(entries, total, 1, 180); // playback found a shorter length
    StoreSeconds(entries, total, 2, 45);  // and one where none was known
    StoreSeconds(entries, total, 2, 45);  // playing it again changes nothing
    QCOMPARE(entries[1].Seconds, 180);
    QCOMPARE(entries[2].Seconds, 45);
    QCOMPARE(total, 325);
    QCOMPARE(total, SumLengths(entries).Seconds);

    // Valid indexes are 1 to 3. Index 4 lies past the end and 0 is the placeholder; both must
    // leave the array and the total as they are.
    StoreSeconds(entries, total, 4, 999); // no such record
    StoreSeconds(entries, total, 0, 999);
    QCOMPARE(total, 325);
    QCOMPARE(entries[0].Seconds, 0);
}

void TestPlaylistModel::compactFirstAndLast()
{
    auto entries = entriesOf({Record("/1", 1), Record("/2", 2), Record("/3", 3), Record("/4", 4), Record("/5", 5)});
    // A Deleted of -1 marks a record for removal, and count tells CompactRecords how many are
    // marked, so the two have to agree. It sets count back to 0 when done.
    entries[1].Deleted = -1;
    entries[5].Deleted = -1;
    VectorRows rows({3, 2, 4}); // the rows left, in some play order
    int32_t count = 2;
    CompactRecords(entries, count, &rows);

    QCOMPARE(count, 0);
    QCOMPARE(entries.size(), size_t(4));
    QCOMPARE(entries[1].Path, QString("/2"));
    QCOMPARE(entries[2].Path, QString("/3"));
    QCOMPARE(entries[3].Path, QString("/4"));
    QCOMPARE(entries[3].Seconds, 4);
    for (size_t i = 1; i < entries.size(); ++i)
        QCOMPARE(entries[i].Deleted, int16_t(0));
    // Each tag drops by the number of removed records before it: 3, 2 and 4 lose one for record 1,
    // and removing record 5 moves nothing. The extra parentheses keep the commas in the braces
    // from splitting the macro's arguments.
    QCOMPARE(rows.tags, (std::vector<int32_t>{2, 1, 3}));
}

void TestPlaylistModel::compactNothingAndEmpty()
{
    auto entries = entriesOf({Record("/1", 1), Record("/2", 2)});
    VectorRows rows({2, 1});
    int32_t count = 0;
    CompactRecords(entries, count, &rows);
    QCOMPARE(count, 0);
    QCOMPARE(entries.size(), size_t(3));
    QCOMPARE(entries[2].Path, QString("/2"));
    QCOMPARE(rows.tags, (std::vector<int32_t>{2, 1}));

    // With the placeholder alone there is nothing to compact, so the null rows are not touched and
    // count keeps its 3.
    RecordArray empty(1);
    count = 3;
    CompactRecords(empty, count, nullptr);
    QCOMPARE(count, 3); // returns at once
    QCOMPARE(empty.size(), size_t(1));

    // The last row removed: no rows left to renumber.
    auto one = entriesOf({Record("/1", 1)});
    one[1].Deleted = -1;
    count = 1;
    VectorRows none({});
    CompactRecords(one, count, &none);
    QCOMPARE(count, 0);
    QCOMPARE(one.size(), size_t(1));
}

void TestPlaylistModel::compactKeepsRowsOnTheirFiles()
{
    // Many records, every third one removed, the remaining rows in reverse play order: every row's
    // tag must still name the file it named before.
    const int n = 600;
    RecordArray entries(1);
    for (int i = 1; i <= n; ++i)
        entries.push_back(Record("/m/" + QString::number(i) + ".mp3", i));
    std::vector<int32_t> tags;
    // Paths are copied before the compaction, since afterwards the old indexes no longer name the
    // same records.
    std::vector<QString> pathOfRow;
    int32_t count = 0;
    for (int i = n; i >= 1; --i) {
        if (i % 3 == 0) {
            entries[size_t(i)].Deleted = -1;
            ++count;
        } else {
            tags.push_back(i);
            pathOfRow.push_back(entries[size_t(i)].Path);
        }
    }
    VectorRows rows(tags);
    CompactRecords(entries, count, &rows);

    QCOMPARE(count, 0);
    // 200 of the 600 records go, leaving 400 and the placeholder. Tag 4 becomes 3, for example,
    // and tag 599 becomes 400.
    QCOMPARE(entries.size(), size_t(n - n / 3 + 1));
    std::vector<int> seen(entries.size(), 0);
    for (size_t r = 0; r < rows.tags.size(); ++r) {
        const int32_t tag = rows.tags[r];
        // The range is checked first because a failed QVERIFY leaves the function, so a bad tag
        // never reaches the indexing below.
        QVERIFY(tag >= 1 && size_t(tag) < entries.size());
        QCOMPARE(entries[size_t(tag)].Path, pathOfRow[r]);
        ++seen[size_t(tag)];
    }
    for (size_t i = 1; i < entries.size(); ++i) {
        QCOMPARE(seen[i], 1); // tags are exactly 1..N, each once
        QCOMPARE(entries[i].Deleted, int16_t(0));
        // Each record's seconds were set to its original number, so rising seconds prove that the
        // order was kept.
        if (i > 1)
            QVERIFY(entries[i - 1].Seconds < entries[i].Seconds); // record order kept
    }
}

void TestPlaylistModel::deleteSequenceKeepsTotal()
{
    // Records added, a length stored by playback, two rows deleted as the delete command does:
    // the running total stays the sum of the records that remain.
    auto entries = entriesOf({Record("/a", 100), Record("/b", 0), Record("/c", 300), Record("/d", 50)});
    int32_t total = SumLengths(entries).Seconds;
    StoreSeconds(entries, total, 2, 70);
    for (int32_t index : {4, 2}) {
        entries[size_t(index)].Deleted = -1;
        // The length has to be taken off while the marked record is still in the array. Marking
        // moves nothing, so index 2 still names /b here. The total runs 450, 520 after the stored
        // 70, 470 and then 400, which is 100 + 300.
        total -= entries[size_t(index)].Seconds;
    }
    VectorRows rows({3, 1});
    int32_t count = 2;
    CompactRecords(entries, count, &rows);
    QCOMPARE(total, 400);
    QCOMPARE(total, SumLengths(entries).Seconds);
    QCOMPARE(rows.tags, (std::vector<int32_t>{2, 1}));
}

void TestPlaylistModel::cleanUpPlaylistUsesTheListRows()
{
    state.PlaylistEntries = entriesOf({Record("/a", 1), Record("/b", 2), Record("/c", 3)});
    state.PlaylistEntries[2].Deleted = -1;
    VectorRows rows({3, 1});
    ui::FakeDialogService dialogs;
    frmMenus menus(dialogs);
    QVERIFY(!menus.isVisible());
    QCOMPARE(menus.windowTitle(), QString("Stores menus"));
    // The form is given the rows by pointer, and CleanUpPlaylist renumbers them through it while
    // taking the records from the global state. The rows are local to this test, so they are
    // detached again after the call.
    menus.AttachListRows(&rows);
    int32_t count = 1;
    menus.CleanUpPlaylist(count);
    menus.AttachListRows(nullptr);
    QCOMPARE(count, 0);
    // The upper bound is the last valid index, not the size: two records and the placeholder give
    // 2.
    QCOMPARE(PlaylistUpperBound(), 2);
    QCOMPARE(state.PlaylistEntries[2].Path, QString("/c"));
    QCOMPARE(rows.tags, (std::vector<int32_t>{2, 1}));
    // The global array outlives this test, so it goes back to the placeholder alone, the form of
    // an empty list.
    state.PlaylistEntries.assign(1, PlaylistEntry());
}

void TestPlaylistModel::totalsColorFromSkin()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkpath("skins"));
    QFile skin(home.path() + "/skins/Test.ini");
    QVERIFY(skin.open(QIODevice::WriteOnly));
    // One key has a proper colour, one has text that is no hex number, and
    // PlaylistTotalNumEnabledText is absent, which gives the three cases checked below.
    skin.write("[Colors]\nPlaylistTotalTimeEnabledText=FFAA00\nPlaylistTotalNumDisabledText=zz\n");
    skin.close();
    // The variable leads the skin lookup to the temporary folder, and CurrentSkin names the file
    // Test.ini in it; both must be set before the first TotalsColor call.
    qputenv("TAVPLAYER_HOME", home.path().toLocal8Bit());
    state.CurrentSkin = "Test";

    uint32_t color = 0;
    QVERIFY(TotalsColor(FilledTotals("00:00", 0).TotalTimeColorKey, color));
    // The skin writes red, green, blue, while the result holds red in its lowest byte: FF, AA, 00
    // becomes 0x0000AAFF.
    QCOMPARE(color, 0x0000AAFFu);
    QVERIFY(TotalsColor("PlaylistTotalNumEnabledText", color)); // missing key reads "1"
    QCOMPARE(color, 17u);
    QVERIFY(!TotalsColor(EmptyTotals().TotalNumColorKey, color)); // no colour text
    qunsetenv("TAVPLAYER_HOME");
}

// The macro supplies main and creates the application object that has to exist before frmMenus is
// constructed.
QTEST_MAIN(TestPlaylistModel)
#include "test_playlist_model.moc"
