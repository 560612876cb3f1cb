// The list commands of the row menu: delete, crop and delete all with what they keep (records,
// TotalSeconds, BasePath, CurrentIndex, the bold row, the totals and the scroll bar), the
// selection commands, the five sorts and reverse, and playing the selected row.

#include "test_plwin_fixture.h"

#include "shared/modMisc.h"

#include "platform/ui/ControlEvents.h"

using plwin::Song;

namespace {

// The colours of the two totals labels.
struct TotalsColors {
    uint32_t time;
    uint32_t num;
    bool operator==(const TotalsColors& o) const { return time == o.time && num == o.num; }
};

// One command of the menu form, for a table of cases.
struct MenuCommand {
    void (frmMenus::*run)();
};

} // namespace

Q_DECLARE_METATYPE(MenuCommand)

class TestListCommands : public QObject {
    Q_OBJECT

private:
    plwin::Fixture f;

    TotalsColors Colors() { return {f.Pl().lblTotalTime->ForeColor(), f.Pl().lblTotalNum->ForeColor()}; }
    static TotalsColors Enabled()
    {
        return {plwin::Fixture::SkinColor("PlaylistTotalTimeEnabledText"),
                plwin::Fixture::SkinColor("PlaylistTotalNumEnabledText")};
    }
    static TotalsColors Disabled()
    {
        return {plwin::Fixture::SkinColor("PlaylistTotalTimeDisabledText"),
                plwin::Fixture::SkinColor("PlaylistTotalNumDisabledText")};
    }
    // Every record is named by exactly one row, each row's file is its record's, and no record
    // stays marked.
    void VerifyRowsMatchRecords()
    {
        QCOMPARE(PlaylistUpperBound(), f.List().Count());
        QList<int> tags = f.RowTags();
        std::sort(tags.begin(), tags.end());
        for (int i = 0; i < tags.size(); ++i)
            QCOMPARE(tags[i], i + 1);
        QCOMPARE(f.RowPaths(), f.RowFilenames());
        for (size_t i = 1; i < state.PlaylistEntries.size(); ++i)
            QCOMPARE(state.PlaylistEntries[i].Deleted, int16_t(0));
    }
    int32_t SumOfRecords()
    {
        int32_t sum = 0;
        for (size_t i = 1; i < state.PlaylistEntries.size(); ++i)
            sum += state.PlaylistEntries[i].Seconds;
        return sum;
    }

private slots:
    void initTestCase() { QVERIFY(f.Prepare()); }
    void init()
    {
        f.Start();
        f.Pl().Menus();
    }
    void cleanup() { f.Stop(); }

    void deleteAndCrop_data();
    void deleteAndCrop();
    void removingKeepsCurrentIndexAndBoldSong();
    void deleteDropsThePlusMark();
    void deleteScrollValueFollowsCurrentItem();
    void deleteAll();
    void selection();
    void sorts_data();
    void sorts();
    void reverseSortsByTheLastColumn();
    void rowsAddedAfterSortAreAppended();
    void playItem();
    void commandsWithoutWindowDoNothing();
};

// ---- Delete and crop ------------------------------------------------------------------------

void TestListCommands::deleteAndCrop_data()
{
    QTest::addColumn<bool>("crop");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<int>("scrollValue");
    QTest::addColumn<int>("scrollMax");
    const QStringList all{"a/1.mp3", "a/2.mp3", "b/3.mp3", "b/4.mp3", "a/5.mp3"};
    QTest::newRow("delete first and last") << false << QList<int>{1, 5} << QStringList{"a/2.mp3", "b/3.mp3", "b/4.mp3"} << 0 << 3;
    QTest::newRow("delete middle") << false << QList<int>{2, 3, 4} << QStringList{"a/1.mp3", "a/5.mp3"} << 0 << 2;
    QTest::newRow("delete none") << false << QList<int>{} << all << 0 << 5;
    QTest::newRow("delete all but one") << false << QList<int>{1, 2, 4, 5} << QStringList{"b/3.mp3"} << 1 << 2;
    QTest::newRow("delete every row") << false << QList<int>{1, 2, 3, 4, 5} << QStringList{} << 1 << 2;
    QTest::newRow("crop two") << true << QList<int>{2, 4} << QStringList{"a/2.mp3", "b/4.mp3"} << 1 << 2;
    QTest::newRow("crop three") << true << QList<int>{1, 3, 5} << QStringList{"a/1.mp3", "b/3.mp3", "a/5.mp3"} << 1 << 3;
    QTest::newRow("crop every row selected") << true << QList<int>{1, 2, 3, 4, 5} << all << 1 << 5;
    QTest::newRow("crop one") << true << QList<int>{3} << QStringList{"b/3.mp3"} << 1 << 2;
    QTest::newRow("crop none selected") << true << QList<int>{} << QStringList{} << 1 << 2;
}

// Records and rows go together; TotalSeconds loses exactly the removed lengths; BasePath stays
// unless the list is emptied; totals and scroll bar are refreshed. A scroll value of 0 stands for
// the list's current item.
void TestListCommands::deleteAndCrop()
{
    QFETCH(bool, crop);
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, remaining);
    QFETCH(int, scrollValue);
    QFETCH(int, scrollMax);
    f.Add({{"a/1.mp3", 61}, {"a/2.mp3", 62}, {"b/3.mp3", 63}, {"b/4.mp3", 64}, {"a/5.mp3", 65}});
    QCOMPARE(state.BasePath, f.Music());
    f.Pl().Scroll->SetValue(4);
    f.Select(selected);

    if (crop)
        f.Pl().Menus().menCrop_Click();
    else
        f.Pl().Menus().menDeleteFile_Click();

    QCOMPARE(f.RowPaths(), remaining);
    VerifyRowsMatchRecords();
    QCOMPARE(state.TotalSeconds, SumOfRecords());
    QCOMPARE(f.dialogs.calls.size(), size_t(0)); // the scroll bar's maximum never refused
    if (remaining.isEmpty()) {
        QCOMPARE(state.BasePath, QString());
        QCOMPARE(state.TotalSeconds, 0);
        QCOMPARE(f.Pl().lblTotalTime->Caption(), QString("00:00"));
        QCOMPARE(f.Pl().lblTotalNum->Caption(), QString("0 files."));
        QVERIFY(Colors() == Disabled());
    } else {
        QCOMPARE(state.BasePath, f.Music());
        QCOMPARE(f.Pl().lblTotalTime->Caption(), modMisc::FormatTime(state.TotalSeconds, false));
        QCOMPARE(f.Pl().lblTotalNum->Caption(), QString::number(remaining.size()) + " files.");
        QVERIFY(Colors() == Enabled());
    }
    QCOMPARE(f.Pl().Scroll->Value(), scrollValue ? scrollValue : std::max(1, f.List().SelectedItem()));
    QCOMPARE(f.Pl().Scroll->Max(), scrollMax);
}

// The current row number stays; it then names whatever row stands there. The playing song's
// row keeps its bold mark while it exists.
void TestListCommands::removingKeepsCurrentIndexAndBoldSong()
{
    f.Add(plwin::Fixture::Numbered(5));
    state.CurrentIndex = 4;
    f.List().SetRowBold(4, true);
    f.Select({1, 2});
    f.Pl().Menus().menDeleteFile_Click();
    QCOMPARE(state.CurrentIndex, 4);
    QCOMPARE(f.BoldRows(), QList<int>{2});
    QCOMPARE(f.RowPaths().at(1), QString("4.mp3"));

    f.Select({2});
    f.Pl().Menus().menDeleteFile_Click(); // the playing song's row
    QCOMPARE(f.BoldRows(), QList<int>{});
    QCOMPARE(state.CurrentIndex, 4); // now beyond the two rows left

    f.Select({});
    f.Pl().Menus().menCrop_Click();
    QCOMPARE(f.List().Count(), 0);
    QCOMPARE(state.CurrentIndex, 4);
}

// A total with "+" (some record without a length) is shown again without it.
void TestListCommands::deleteDropsThePlusMark()
{
    f.Add({{"1.mp3", 100}, {"2.mp3", 0}, {"3.mp3", 3600 + 125}});
    f.Pl().ShowTotals(PlaylistModel::FilledTotals(PlaylistModel::CountedTotalTimeText(PlaylistModel::SumLengths(state.PlaylistEntries)), 3));
    QCOMPARE(f.Pl().lblTotalTime->Caption(), QString("1:03:45+"));
    f.Select({});
    f.Pl().Menus().menDeleteFile_Click();
    QCOMPARE(f.List().Count(), 3);
    QCOMPARE(f.Pl().lblTotalTime->Caption(), QString("1:03:45"));
    QCOMPARE(f.Pl().lblTotalNum->Caption(), QString("3 files."));
    f.Select({1});
    f.Pl().Menus().menDeleteFile_Click();
    QCOMPARE(f.Pl().lblTotalTime->Caption(), QString("1:02:05"));
    QCOMPARE(state.TotalSeconds, 3725);
}

void TestListCommands::deleteScrollValueFollowsCurrentItem()
{
    f.Add(plwin::Fixture::Numbered(8));
    f.List().SetSelectedItem(6);
    f.Select({2, 3});
    f.Pl().Menus().menDeleteFile_Click();
    QCOMPARE(f.List().SelectedItem(), 4); // the focused row moved up with its song
    QCOMPARE(f.RowPaths().at(3), QString("6.mp3"));
    QCOMPARE(f.Pl().Scroll->Value(), 4);
    QCOMPARE(f.Pl().Scroll->Max(), 6);
}

void TestListCommands::deleteAll()
{
    f.Add(plwin::Fixture::Numbered(4));
    state.CurrentIndex = 3;
    f.List().SetRowBold(3, true);
    f.Pl().Scroll->SetValue(3);
    f.Pl().Menus().menDeleteAll_Click();
    QCOMPARE(state.PlaylistEntries.size(), size_t(1));
    QCOMPARE(f.List().Count(), 0);
    QCOMPARE(state.TotalSeconds, 0);
    QCOMPARE(state.BasePath, QString());
    QCOMPARE(state.CurrentIndex, 3);
    QCOMPARE(f.Pl().Scroll->Value(), 1);
    QCOMPARE(f.Pl().Scroll->Max(), 2);
    QCOMPARE(f.Pl().Scroll->Min(), 1);
    QCOMPARE(f.Pl().lblTotalTime->Caption(), QString("00:00"));
    QCOMPARE(f.Pl().lblTotalNum->Caption(), QString("0 files."));
    QVERIFY(Colors() == Disabled());
    // An empty list is emptied again without harm; a later add starts BasePath afresh.
    f.Pl().Menus().menDeleteAll_Click();
    f.Add({{"x/9.mp3", 9}});
    QCOMPARE(state.BasePath, f.Music() + "x/");
    QVERIFY(Colors() == Enabled());
}

// ---- Selection ------------------------------------------------------------------------------

void TestListCommands::selection()
{
    f.Add(plwin::Fixture::Numbered(5));
    f.Select({2, 5});
    f.Pl().Menus().menSelectInvert_Click();
    QCOMPARE(f.SelectedRows(), (QList<int>{1, 3, 4}));
    f.Pl().Menus().menSelectAll_Click();
    QCOMPARE(f.SelectedRows(), (QList<int>{1, 2, 3, 4, 5}));
    f.Pl().Menus().menSelectInvert_Click();
    QCOMPARE(f.SelectedRows(), QList<int>{});
    f.Select({3});
    f.Pl().Menus().menSelectNone_Click();
    QCOMPARE(f.SelectedRows(), QList<int>{});
    // The list's own view follows the marks.
    QCoreApplication::processEvents();
    f.Pl().Menus().menSelectAll_Click();
    QCoreApplication::processEvents();
    QCOMPARE(f.List().selectionModel()->selectedRows().size(), 5);
    // The commands work on the rows alone.
    QCOMPARE(f.RowPaths(), (QStringList{"1.mp3", "2.mp3", "3.mp3", "4.mp3", "5.mp3"}));
}

// ---- Sorting --------------------------------------------------------------------------------

void TestListCommands::sorts_data()
{
    QTest::addColumn<MenuCommand>("command");
    QTest::addColumn<QStringList>("order");
    // Files: a/x.mp3 "Zed - Song" album Beta genre Rock 3725 s ("1:02:05")
    //        b/y.mp3 title only (shows y.mp3) album alpha genre Jazz 0 s ("00:00")
    //        a/w.mp3 "Abba - Hit" album Gamma genre blues 59 s ("00:59")
    //        c/v.mp3 "Moby - Go" album (none) genre Pop 1200 s ("20:00")
    QTest::newRow("Artist & Title") << MenuCommand{&frmMenus::menSortArtistTitle_Click} << QStringList{"a/w.mp3", "c/v.mp3", "b/y.mp3", "a/x.mp3"};
    QTest::newRow("Album") << MenuCommand{&frmMenus::menSortAlbum_Click} << QStringList{"c/v.mp3", "b/y.mp3", "a/x.mp3", "a/w.mp3"};
    QTest::newRow("Genre") << MenuCommand{&frmMenus::menSortGenre_Click} << QStringList{"a/w.mp3", "b/y.mp3", "c/v.mp3", "a/x.mp3"};
    // By text, not by duration: "1:02:05" comes before "20:00".
    QTest::newRow("Time") << MenuCommand{&frmMenus::menSortTime_Click} << QStringList{"b/y.mp3", "a/w.mp3", "a/x.mp3", "c/v.mp3"};
    // By the whole path: folder first.
    QTest::newRow("Filename") << MenuCommand{&frmMenus::menSortFilename_Click} << QStringList{"a/w.mp3", "a/x.mp3", "b/y.mp3", "c/v.mp3"};
}

// Each sort orders the rows once by the text its column shows; records and tags' files stay.
void TestListCommands::sorts()
{
    QFETCH(MenuCommand, command);
    QFETCH(QStringList, order);
    f.Add({{"a/x.mp3", 3725, "Song", "Zed", "Beta", "Rock"},
           {"b/y.mp3", 0, "Only title", "", "alpha", "Jazz"},
           {"a/w.mp3", 59, "Hit", "Abba", "Gamma", "blues"},
           {"c/v.mp3", 1200, "Go", "Moby", "", "Pop"}});
    state.CurrentIndex = 2;
    (f.Pl().Menus().*command.run)();
    QCOMPARE(f.RowPaths(), order);
    QCOMPARE(f.RowFilenames(), order);
    QStringList records;
    for (size_t i = 1; i < state.PlaylistEntries.size(); ++i)
        records << state.PlaylistEntries[i].Path.mid(f.Music().size());
    QCOMPARE(records, (QStringList{"a/x.mp3", "b/y.mp3", "a/w.mp3", "c/v.mp3"}));
    QCOMPARE(state.CurrentIndex, 2);
    QVERIFY(!f.List().Sorted());
}

// Reverse sorts by the column of the last sort in the other order, not by inverting the rows;
// before any sort it uses the list's first column, ascending until then.
void TestListCommands::reverseSortsByTheLastColumn()
{
    f.Add({{"3.mp3", 30, "C", "Art", "Beta"}, {"1.mp3", 10, "A", "Art", "Gamma"}, {"2.mp3", 20, "B", "Art", "Alpha"}});
    frmMenus& menus = f.Pl().Menus();
    menus.menReverse_Click();
    QCOMPARE(f.RowPaths(), (QStringList{"3.mp3", "2.mp3", "1.mp3"}));
    menus.menSortAlbum_Click();
    QCOMPARE(f.RowPaths(), (QStringList{"2.mp3", "3.mp3", "1.mp3"}));
    menus.menReverse_Click();
    QCOMPARE(f.RowPaths(), (QStringList{"1.mp3", "3.mp3", "2.mp3"}));
    menus.menReverse_Click();
    QCOMPARE(f.RowPaths(), (QStringList{"2.mp3", "3.mp3", "1.mp3"}));
    // A row appended out of order is put in its album place, not inverted with the rest.
    f.Add({{"4.mp3", 40, "D", "Art", "Delta"}});
    menus.menReverse_Click();
    QCOMPARE(f.List().SortOrder(), int(ui::ListView::lvwDescending));
    QCOMPARE(f.RowPaths(), (QStringList{"1.mp3", "4.mp3", "3.mp3", "2.mp3"}));
}

void TestListCommands::rowsAddedAfterSortAreAppended()
{
    f.Add({{"b.mp3", 2}, {"c.mp3", 3}});
    f.Pl().Menus().menSortFilename_Click();
    f.Add({{"a.mp3", 1}});
    QCOMPARE(f.RowPaths(), (QStringList{"b.mp3", "c.mp3", "a.mp3"}));
}

// ---- Play item ------------------------------------------------------------------------------

void TestListCommands::playItem()
{
    f.Add(plwin::Fixture::Numbered(5));
    state.CurrentIndex = 1;
    f.Select({});
    f.Pl().Menus().menPlay_Click();
    QCOMPARE(state.CurrentIndex, 1);
    f.Select({4, 2, 5});
    f.Pl().Menus().menPlay_Click();
    QCOMPARE(state.CurrentIndex, 2);
    QCOMPARE(f.BoldRows(), QList<int>{2}); // played: the row is marked and the knob on it
    QCOMPARE(f.Pl().Scroll->Value(), 2);
}

// Before a playlist window is attached the menu form has nothing to work on.
void TestListCommands::commandsWithoutWindowDoNothing()
{
    f.Add(plwin::Fixture::Numbered(2));
    f.Select({1});
    frmMenus menus(f.dialogs);
    menus.menDeleteFile_Click();
    menus.menDeleteAll_Click();
    menus.menListSave_Click();
    QCOMPARE(f.List().Count(), 2);
    QCOMPARE(f.dialogs.calls.size(), size_t(0));
    // The window attaches itself again when it starts a command.
    f.Pl().lvwList_KeyDown(ui::vbKeyDelete, 0);
    QCOMPARE(f.List().Count(), 1);
}

QTEST_MAIN(TestListCommands)
#include "test_listcmd.moc"
