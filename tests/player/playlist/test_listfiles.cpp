// Loading and saving playlist files from the list menu: the dialog, the name rule (the file name
// lower-cased, its folder kept, ".playlist" forced), the rebuild of rows and totals after a load,
// and the messages of a refused load and a failed save.

#include "test_plwin_fixture.h"

#include "ReplacementFaults.h"

#include <QFileInfo>

using plwin::Song;
using Kind = ui::FakeDialogService::Kind;

class TestListFiles : public QObject {
    Q_OBJECT

private:
    plwin::Fixture f;

    QString Lists() const { return f.Home() + "/Lists/"; }
    void Save(const QString& typed)
    {
        f.dialogs.saveAnswers.push_back(typed);
        f.Pl().Menus().menListSave_Click();
    }
    void Load(const QString& typed)
    {
        f.dialogs.saveAnswers.push_back(typed);
        f.Pl().Menus().menListLoad_Click();
    }
    static std::vector<Song> Songs()
    {
        return {{"rock/b.mp3", 200, "Song", "Band", "Album", "Rock"},
                {"rock/a.mp3", 0, "Title only", "", "", ""},
                {"jazz/c.mp3", 3600, "Blue", "Trio", "Nights", "Jazz"}};
    }
    void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // What the list shows, row by row.
    QStringList Shown()
    {
        QStringList rows;
        for (int row = 1; row <= f.List().Count(); ++row) {
            const ui::ListRow& r = f.List().Row(row);
            rows << QStringList{r.Text, r.SubItems[1], r.SubItems[2], r.SubItems[3], r.SubItems[4], r.Tag}.join('|');
        }
        return rows;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(f.Prepare());
        QVERIFY(QDir().mkpath(Lists()));
    }
    void init()
    {
        f.Start();
        f.Pl().Menus();
        QDir(Lists()).removeRecursively();
        QDir().mkpath(Lists());
    }
    void cleanup() { f.Stop(); }

    void saveAndLoadBackInRecordOrder();
    void loadWithAllLengthsShowsPlainTotal();
    void nameRule_data();
    void nameRule();
    void dialog();
    void loadCancelledOrMissingChangesNothing();
    void refusedLoadKeepsTheList();
    void emptyPlaylistFile();
    void saveEmptyListAsksNothing();
    void failedSave_data();
    void failedSave();
};

// The file keeps the records' order, not the rows'; the load rebuilds one row per record with
// "??:??" for a missing length, sums the total anew with "+", and leaves CurrentIndex and
// playback alone (no row is bold until the next song starts).
void TestListFiles::saveAndLoadBackInRecordOrder()
{
    f.Add(Songs());
    const QString base = state.BasePath;
    QCOMPARE(base, f.Music());
    f.Pl().Menus().menSortFilename_Click();
    QCOMPARE(f.RowPaths(), (QStringList{"jazz/c.mp3", "rock/a.mp3", "rock/b.mp3"}));
    Save(Lists() + "Mine");
    QVERIFY(f.Messages().empty());
    QVERIFY(QFile::exists(Lists() + "mine.playlist"));

    f.Pl().Menus().menDeleteAll_Click();
    state.CurrentIndex = 2;
    f.Add({{"other/z.mp3", 5}});
    f.List().SetRowBold(1, true);
    f.Pl().Scroll->SetValue(1);
    Load(Lists() + "MINE");
    QVERIFY(f.Messages().empty());

    const QString m = f.Music();
    QCOMPARE(Shown(), (QStringList{"Band - Song|Album|Rock|03:20|" + m + "rock/b.mp3|1",
                                   "a.mp3|||??:??|" + m + "rock/a.mp3|2",
                                   "Trio - Blue|Nights|Jazz|1:00:00|" + m + "jazz/c.mp3|3"}));
    QCOMPARE(PlaylistUpperBound(), 3);
    QCOMPARE(state.BasePath, base);
    QCOMPARE(state.TotalSeconds, 3800);
    QCOMPARE(f.Pl().lblTotalTime->Caption(), QString("1:03:20+"));
    QCOMPARE(f.Pl().lblTotalNum->Caption(), QString("3 files."));
    QCOMPARE(f.Pl().lblTotalTime->ForeColor(), f.SkinColor("PlaylistTotalTimeEnabledText"));
    QCOMPARE(f.Pl().lblTotalNum->ForeColor(), f.SkinColor("PlaylistTotalNumEnabledText"));
    QCOMPARE(state.CurrentIndex, 2);
    QCOMPARE(f.BoldRows(), QList<int>{});
    QCOMPARE(f.Pl().Scroll->Value(), 1);
    QCOMPARE(f.Pl().Scroll->Max(), 3);
}

void TestListFiles::loadWithAllLengthsShowsPlainTotal()
{
    f.Add({{"1.mp3", 61}, {"2.mp3", 59}});
    Save(Lists() + "two");
    f.Pl().Menus().menDeleteAll_Click();
    Load(Lists() + "two");
    QCOMPARE(f.Pl().lblTotalTime->Caption(), QString("02:00"));
    QCOMPARE(f.Pl().lblTotalNum->Caption(), QString("2 files."));
}

void TestListFiles::nameRule_data()
{
    QTest::addColumn<QString>("typed");    // below the lists folder
    QTest::addColumn<QString>("expected"); // the file that is written and read
    QTest::newRow("plain") << "My List" << "my list.playlist";
    QTest::newRow("folder keeps its case") << "Sub Folder/LIST" << "Sub Folder/list.playlist";
    QTest::newRow("other suffix kept") << "Songs.TXT" << "songs.txt.playlist";
    QTest::newRow("suffix in capitals") << "Keep.PLAYLIST" << "keep.playlist";
    QTest::newRow("suffix already there") << "a.playlist" << "a.playlist";
}

// Save and load agree on the name whatever case is typed.
void TestListFiles::nameRule()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QVERIFY(QDir().mkpath(Lists() + "Sub Folder"));
    f.Add({{"1.mp3", 1}, {"2.mp3", 2}});
    Save(Lists() + typed);
    QVERIFY(f.Messages().empty());
    QVERIFY(QFileInfo(Lists() + expected).isFile());
    QCOMPARE(QDir(QFileInfo(Lists() + expected).path()).entryList(QDir::Files), QStringList{QFileInfo(expected).fileName()});
    QCOMPARE(f.Pl().ListSaveLoadFileName, Lists() + expected);

    f.Pl().Menus().menDeleteAll_Click();
    Load(Lists() + typed.toUpper().replace("SUB FOLDER", "Sub Folder"));
    QVERIFY(f.Messages().empty());
    QCOMPARE(f.List().Count(), 2);
}

// Both commands ask in the save dialog "Select File", which starts from the name chosen last.
void TestListFiles::dialog()
{
    f.Add({{"1.mp3", 1}});
    Save(Lists() + "First");
    Load(Lists() + "Second");
    const auto asked = f.dialogs.CallsOf(Kind::SaveFile);
    QCOMPARE(asked.size(), size_t(2));
    for (const auto& call : asked) {
        QCOMPARE(call.title, QString("Select File"));
        QCOMPARE(call.nameFilters, QStringList{"Tav Player Playlist (*.playlist)"});
        QCOMPARE(call.owner, static_cast<QWidget*>(&f.Pl()));
    }
    QCOMPARE(asked[0].initialDir, QString());
    QCOMPARE(asked[1].initialDir, Lists() + "first.playlist");
    QVERIFY(f.dialogs.CallsOf(Kind::OpenFiles).empty());
}

// A cancelled dialog or a name of no file: the list, its totals and TotalSeconds stay.
void TestListFiles::loadCancelledOrMissingChangesNothing()
{
    f.Add({{"1.mp3", 30}, {"2.mp3", 0}});
    const QStringList before = Shown();
    const QString time = f.Pl().lblTotalTime->Caption();
    for (const QString& typed : {QString(), Lists() + "nothing", Lists()}) {
        Load(typed);
        QCOMPARE(Shown(), before);
        QCOMPARE(state.TotalSeconds, 30);
        QCOMPARE(f.Pl().lblTotalTime->Caption(), time);
        QCOMPARE(PlaylistUpperBound(), 2);
    }
    QVERIFY(f.Messages().empty());
    QCOMPARE(f.Pl().ListSaveLoadFileName, Lists() + ".playlist");
}

// A file that is no playlist is refused with the message; the list, its records and BasePath
// stay as they were, so every row keeps its record.
void TestListFiles::refusedLoadKeepsTheList()
{
    f.Add(Songs());
    const QStringList before = Shown();
    const QString base = state.BasePath;
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {{"lower.playlist", QByteArray("sampext\0\0\0\0\0", 12)},
                 {"short.playlist", QByteArray("SAMP")},
                 {"empty.playlist", QByteArray()},
                 {"huge.playlist", QByteArray("SAMPEXT\x7f\x7f\x7f\x7f\0", 12)}};
    for (const auto& file : files) {
        f.dialogs.Clear();
        WriteFile(Lists() + file.name, file.bytes);
        Load(Lists() + file.name);
        const auto messages = f.Messages();
        QCOMPARE(messages.size(), size_t(1));
        QCOMPARE(messages[0].text, "Loading " + Lists() + file.name + " was unsuccessful. The king relinquish his throne!");
        QCOMPARE(messages[0].title, QString("Load Error"));
        QCOMPARE(messages[0].icon, ui::MsgIcon::Critical);
        QCOMPARE(messages[0].buttons, ui::MsgButtons::Ok);
        QCOMPARE(Shown(), before);
        QCOMPARE(PlaylistUpperBound(), 3);
        QCOMPARE(state.BasePath, base);
        QCOMPARE(state.TotalSeconds, 3800);
    }
}

// A file of no records gives an empty list whose totals are in the filled form.
void TestListFiles::emptyPlaylistFile()
{
    f.Add({{"1.mp3", 30}, {"2.mp3", 40}});
    WriteFile(Lists() + "none.playlist", QByteArray("SAMPEXT\0\0\0\0\0", 12));
    f.Pl().Scroll->SetValue(2);
    Load(Lists() + "none");
    QVERIFY(f.Messages().empty());
    QCOMPARE(f.List().Count(), 0);
    QCOMPARE(PlaylistUpperBound(), 0);
    QCOMPARE(state.BasePath, QString());
    QCOMPARE(state.TotalSeconds, 0);
    QCOMPARE(f.Pl().lblTotalTime->Caption(), QString("??:??"));
    QCOMPARE(f.Pl().lblTotalNum->Caption(), QString("0 files."));
    QCOMPARE(f.Pl().lblTotalTime->ForeColor(), f.SkinColor("PlaylistTotalTimeEnabledText"));
    QCOMPARE(f.Pl().Scroll->Value(), 1);
    QCOMPARE(f.Pl().Scroll->Max(), 2); // left as it was with fewer than two rows
}

void TestListFiles::saveEmptyListAsksNothing()
{
    Save(Lists() + "empty");
    QVERIFY(f.dialogs.calls.empty());
    QVERIFY(QDir(Lists()).entryList(QDir::Files).isEmpty());
    f.dialogs.saveAnswers.clear();
    // A cancelled dialog saves nothing either.
    f.Add({{"1.mp3", 1}});
    Save(QString());
    QCOMPARE(f.dialogs.calls.size(), size_t(1));
    QVERIFY(QDir(Lists()).entryList(QDir::Files).isEmpty());
}

void TestListFiles::failedSave_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("no such folder") << "Gone/List" << "Gone/list.playlist" << false;
    QTest::newRow("full disk") << "Long" << "long.playlist" << true;
}

// A failed save names the file in its message; an earlier file of that name stays whole.
void TestListFiles::failedSave()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(bool, fullDisk);
    WriteFile(Lists() + "long.playlist", "earlier");
    f.Add({{"1.mp3", 1, "T", "A"}});
    testsupport::FaultyCalls disk = testsupport::FaultyCalls::FullDisk();
    {
        testsupport::FaultyCalls healthy;
        testsupport::ScopedReplacementCalls use(fullDisk ? disk : healthy);
        Save(Lists() + typed);
    }
    const auto messages = f.Messages();
    QCOMPARE(messages.size(), size_t(1));
    QCOMPARE(messages[0].text, "The save in " + Lists() + expected + " was unsuccessful. The snake rattles in the darkness.");
    QCOMPARE(messages[0].title, QString("Saving Error"));
    QCOMPARE(messages[0].icon, ui::MsgIcon::Critical);
    QCOMPARE(messages[0].buttons, ui::MsgButtons::Ok);
    QFile earlier(Lists() + "long.playlist");
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("earlier"));
    QCOMPARE(f.List().Count(), 1);
}

QTEST_MAIN(TestListFiles)
#include "test_listfiles.moc"
