// Adding a folder and a single file through the Add commands of the menu form: the records and rows
// of real files in the order of the search, their tags and lengths, the progress window's texts
// while the command runs, BasePath, the totals, and playback of a list that was empty.

#include "test_add_fixture.h"

#include "playlist/frmFind.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

using adders::Base;

namespace {

// What the progress window showed at one step of the command.
struct Snapshot {
    QString Caption;
    QString Search;
    QString Info;
    int Value = 0;
    int Max = 0;
    bool OtherEventRan = false;
    bool Hourglass = false;
    bool Shown = false;

    QString Text() const
    {
        return QStringLiteral("%1 / %2 / %3 / %4 of %5").arg(Caption, Search, Info).arg(Value).arg(Max);
    }
};

// Records the progress window at each step of the two passes (its caption changes), and
// the search label's texts as the progress bar moves. Both reach us at once, without the event
// loop, as the command's own calls make them.
class StepRecorder : public QObject {
public:
    StepRecorder(frmFind& find, QWidget& playlist, const bool& otherEventRan)
        : find_(find), playlist_(playlist), otherEventRan_(otherEventRan)
    {
        find_.installEventFilter(this);
        connect(find_.prbProgress, &QProgressBar::valueChanged, this, [this] {
            if (SearchTexts.isEmpty() || SearchTexts.back() != find_.lblSearch->text())
                SearchTexts << find_.lblSearch->text();
        });
    }
    ~StepRecorder() override { find_.removeEventFilter(this); }

    std::vector<Snapshot> Steps;
    QStringList SearchTexts;

    QStringList Texts() const
    {
        QStringList texts;
        for (const Snapshot& s : Steps)
            texts << s.Text();
        return texts;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &find_ && event->type() == QEvent::WindowTitleChange &&
            find_.windowTitle().startsWith(QStringLiteral("Working")))
            Steps.push_back(Snapshot{find_.windowTitle(), find_.lblSearch->text(), find_.lblInfo->text(),
                                     find_.prbProgress->value(), find_.prbProgress->maximum(), otherEventRan_,
                                     playlist_.cursor().shape() == Qt::WaitCursor, find_.isVisible()});
        return false;
    }

private:
    frmFind& find_;
    QWidget& playlist_;
    const bool& otherEventRan_;
};

} // namespace

class TestAdd : public QObject {
    Q_OBJECT

    adders::Fixture f;

    void ChooseFolder(const QString& folder) { f.dialogs.folderAnswers.push_back(folder); }
    void ChooseFile(const QString& file) { f.dialogs.openAnswers.push_back(QStringList{file}); }
    void AddDir() { f.Pl().Menus().menAddDir_Click(); }
    void AddFile() { f.Pl().Menus().menAddFile_Click(); }

    static QString Row(const QString& text, const QString& album, const QString& genre, const QString& length,
                       const QString& path, int tag)
    {
        return QStringList{text, album, genre, length, path, QString::number(tag)}.join('|');
    }
    static QString Record(const QString& path, const QString& title, const QString& artist, const QString& album,
                          const QString& genre, int seconds)
    {
        return QStringList{path, title, artist, album, genre, QString::number(seconds), "0"}.join('|');
    }

    uint32_t SkinColor(const QString& key)
    {
        uint32_t color = 0;
        if (!PlaylistModel::TotalsColor(key, color))
            qFatal("no colour %s", qPrintable(key));
        return color;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(f.Prepare());

        // The tree: its own files a, b and C, a text file, a folder whose name matches the pattern,
        // a link back to the tree itself, and two levels of subfolders.
        const QString a = f.Song("Tree/a.mp3", Base::Three);
        const QString b = f.Song("Tree/b.mp3", Base::One);
        f.Song("Tree/C.MP3", Base::Five);
        const QString x = f.Song("Tree/sub/x.mp3", Base::Three);
        const QString y = f.Song("Tree/sub/deeper/y.mp3", Base::One);
        QFile notes(f.Path("Tree/notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("not a song") > 0);
        notes.close();
        QVERIFY(QDir().mkpath(f.Path("Tree/dir.mp3")));
        QVERIFY(QFile::link(f.Path("Tree"), f.Path("Tree/loop")));
        f.TagV2(b, "Title B", "Artist B", " Spaced ", "(13)Pop");
        f.TagV2(x, "Only a title", "", "Album X", "Rock");
        f.TagV2(y, QString::fromUtf8("Zoë"), QString::fromUtf8("Ærtist"), "", "(13)", true);

        // Folders for the progress texts and for BasePath.
        for (int i = 1; i <= 3; ++i)
            f.Song(QStringLiteral("Three/%1.mp3").arg(i), Base::One);
        for (const char* folder : {"Music", "Music/Rock", "Music/Rap", "music", "Other"})
            f.Song(QString::fromLatin1(folder) + "/song.mp3", Base::One);
        QVERIFY(QDir().mkpath(f.Path("Empty")));
        // Two folders whose names differ only in a character outside the Basic Multilingual
        // Plane: U+1F600 and U+1F601 share their first UTF-16 unit.
        for (const char* folder : {"Emoji/a\U0001F600", "Emoji/a\U0001F601"})
            f.Song(QString::fromUtf8(folder) + "/song.mp3", Base::One);

        // Names of an old Latin-1 archive, whose bytes are no UTF-8: tagged, then renamed to
        // the raw bytes of "café.mp3", "naïve.mp3" and "Été.mp3".
        const QString latinPlain = f.Song("Latin/plain.mp3", Base::One);
        const QString latinV1 = f.Song("Latin/v1.mp3", Base::Five);
        const QString latinV2 = f.Song("Latin/v2.mp3", Base::Three);
        f.TagV2(latinV2, "Song", "Band", "", "");

        // Single files.
        const QString tagged = f.Song("Single/tagged.mp3", Base::Three);
        f.TagV2(tagged, "Single title", "Single artist", "Single album", "(17)Rock");
        f.Song("Single/plain.mp3", Base::Five);
        f.Song("Single/layer2.mp2", Base::Layer2);
        QVERIFY(f.WriteTags());

        // ID3v1 tags after the ID3v2 ones: b carries both, and its ID3v2 tag wins.
        adders::Fixture::TagV1(a, "Song", "Band      ", "  Record  ", 13);
        adders::Fixture::TagV1(b, "V1 title", "V1 artist", "V1 album", 0);
        adders::Fixture::TagV1(latinV1, "V1 song", "V1 band", "", 13);
        const QByteArray latin = QFile::encodeName(f.Path("Latin/"));
        for (const auto& [from, to] : {std::pair{latinPlain, "caf\xE9.mp3"}, std::pair{latinV1, "na\xEFve.mp3"},
                                       std::pair{latinV2, "\xC9t\xE9.mp3"}})
            QCOMPARE(rename(QFile::encodeName(from).constData(), (latin + to).constData()), 0);
    }

    void init() { f.Start(); }
    void cleanup() { f.Stop(); }

    // A tree with subfolders: every file's tags and length, subfolders first, names in order.
    void folderTree()
    {
        const QString t = f.Path("Tree/");
        state.SubdirsEnabled = true;
        ChooseFolder(f.Path("Tree"));
        AddDir();

        const auto browse = f.dialogs.CallsOf(ui::FakeDialogService::Kind::BrowseFolder);
        QCOMPARE(browse.size(), size_t(1));
        QCOMPARE(browse[0].title, QStringLiteral("Select an folder to search in:"));

        QCOMPARE(adders::Fixture::Records(),
                 QStringList({Record(t + "sub/deeper/y.mp3", QString::fromUtf8("Zoë"), QString::fromUtf8("Ærtist"),
                                     "", "", 1),
                              Record(t + "sub/x.mp3", "Only a title", "", "Album X", "Rock", 3),
                              Record(t + "a.mp3", "Song", "Band", "Record", "Pop", 3),
                              Record(t + "b.mp3", "Title B", "Artist B", " Spaced ", "Pop", 1),
                              Record(t + "C.MP3", "", "", "", "", 5)}));
        QCOMPARE(f.Rows(),
                 QStringList({Row(QString::fromUtf8("Ærtist - Zoë"), "", "", "00:01", t + "sub/deeper/y.mp3", 1),
                              Row("x.mp3", "Album X", "Rock", "00:03", t + "sub/x.mp3", 2),
                              Row("Band - Song", "Record", "Pop", "00:03", t + "a.mp3", 3),
                              Row("Artist B - Title B", " Spaced ", "Pop", "00:01", t + "b.mp3", 4),
                              Row("C.MP3", "", "", "00:05", t + "C.MP3", 5)}));
        QCOMPARE(state.TotalSeconds, 13);
        QCOMPARE(state.BasePath, t);
        QCOMPARE(f.Pl().lblTotalTime->Caption(), QStringLiteral("00:13"));
        QCOMPARE(f.Pl().lblTotalNum->Caption(), QStringLiteral("5 files."));
        QCOMPARE(f.Pl().lblTotalNum->ForeColor(), SkinColor("PlaylistTotalNumEnabledText"));
        QCOMPARE(f.Pl().Scroll->Max(), 5);

        // The list was empty: playback started at its first row.
        QCOMPARE(state.CurrentIndex, 1);
        QCOMPARE(f.BoldRows(), QList<int>{1});

        QVERIFY(!f.Pl().FindDialog().isVisible());
        QCOMPARE(f.Pl().cursor().shape(), Qt::ArrowCursor);
    }

    // Without subfolders only the folder's own ".mp3" files, in any letter case.
    void folderWithoutSubfolders()
    {
        state.SubdirsEnabled = false;
        ChooseFolder(f.Path("Tree"));
        AddDir();
        QStringList names;
        for (const PlaylistEntry& e : state.PlaylistEntries)
            names << PlaylistModel::FileNameOf(e.Path);
        QCOMPARE(names, QStringList({"", "a.mp3", "b.mp3", "C.MP3"}));
        QCOMPARE(f.Pl().lblTotalNum->Caption(), QStringLiteral("3 files."));
    }

    // The progress window's texts move step by step, while nothing else runs.
    void progressTexts()
    {
        bool otherEventRan = false;
        QTimer::singleShot(0, [&otherEventRan] { otherEventRan = true; });
        frmFind& find = f.Pl().FindDialog();
        find.setWindowTitle("left over");
        find.lblInfo->setText("left over");
        find.prbProgress->setRange(0, 9);
        find.prbProgress->setValue(7);
        StepRecorder recorder(find, f.Pl(), otherEventRan);

        ChooseFolder(f.Path("Three"));
        AddDir();

        QCOMPARE(recorder.SearchTexts,
                 QStringList({"Searching for files...", "Found 1 files...", "Found 2 files...", "Found 3 files."}));
        QStringList expected;
        const int percent[] = {0, 33, 66, 100};
        for (int i = 1; i <= 3; ++i)
            expected << QStringLiteral("Working... [%1%] / Found 3 files. / Getting data from %2.mp3. / %2 of 3")
                            .arg(percent[i])
                            .arg(i);
        for (int i = 1; i <= 3; ++i)
            expected << QStringLiteral("Working... [%1%] / Found 3 files. / Adding %2.mp3 to list... / %2 of 3")
                            .arg(percent[i])
                            .arg(i);
        QCOMPARE(recorder.Texts(), expected);
        for (const Snapshot& s : recorder.Steps) {
            QVERIFY(!s.OtherEventRan);
            QVERIFY(s.Hourglass);
            QVERIFY(s.Shown);
        }

        // Hidden at the end, its last caption left as it was; the other event runs afterwards.
        QVERIFY(!find.isVisible());
        QCOMPARE(find.windowTitle(), QStringLiteral("Working... [100%]"));
        QCOMPARE(f.List().Count(), 3);
        QTRY_VERIFY(otherEventRan);
    }

    // BasePath after a sequence of folders, each with one song.
    void basePathNarrowing_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("base");
        const QString h = f.Home();
        QTest::newRow("first folder") << QStringList{"Music"} << h + "/Music/";
        QTest::newRow("its subfolder keeps it") << QStringList{"Music", "Music/Rock"} << h + "/Music/";
        QTest::newRow("by characters, not folder names") << QStringList{"Music/Rap", "Music/Rock"} << h + "/Music/R";
        QTest::newRow("letter case counts") << QStringList{"Music", "music"} << h + "/";
        QTest::newRow("stays narrowed while the list has rows")
            << QStringList{"Music", "Other", "Music"} << h + "/";
        QTest::newRow("the root") << QStringList{"/"} << "/";
    }

    void basePathNarrowing()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, base);
        for (const QString& folder : folders) {
            ChooseFolder(folder == "/" ? folder : f.Path(folder));
            AddDir();
        }
        QCOMPARE(state.BasePath, base);
        for (size_t i = 1; i < state.PlaylistEntries.size(); ++i)
            QVERIFY(state.PlaylistEntries[i].Path.startsWith(state.BasePath));
    }

    // Two folders that differ only in an emoji: the base path ends before that character, not
    // in the middle of it, and a playlist saved and loaded again names both files.
    void emojiFoldersSavedAndReloaded()
    {
        const QString first = f.Path(QString::fromUtf8("Emoji/a\U0001F600/song.mp3"));
        const QString second = f.Path(QString::fromUtf8("Emoji/a\U0001F601/song.mp3"));
        for (const QString& song : {first, second}) {
            ChooseFolder(QFileInfo(song).path());
            AddDir();
        }
        QCOMPARE(state.BasePath, f.Path("Emoji/a"));
        QCOMPARE(state.PlaylistEntries.size(), size_t(3));

        const QString list = f.Path("emoji.playlist");
        QVERIFY(f.Pl().Menus().SavePlaylist(list));
        state.PlaylistEntries.assign(1, PlaylistEntry());
        state.BasePath.clear();
        QVERIFY(f.Pl().Menus().LoadPlaylist(list));
        QCOMPARE(state.BasePath, f.Path("Emoji/a"));
        QCOMPARE(state.PlaylistEntries.size(), size_t(3));
        QCOMPARE(state.PlaylistEntries[1].Path, first);
        QCOMPARE(state.PlaylistEntries[2].Path, second);
        for (const QString& path : {first, second})
            QVERIFY(modMisc::FileExists(path));
    }

    // A folder without songs: nothing added, but BasePath narrowed and the totals refreshed filled.
    void folderWithoutSongs()
    {
        state.CurrentIndex = 5; // as after deleting every row
        state.BasePath = f.Path("Music/");
        f.Pl().ShowTotals(PlaylistModel::EmptyTotals());
        ChooseFolder(f.Path("Empty"));
        AddDir();
        QCOMPARE(f.List().Count(), 0);
        QCOMPARE(PlaylistUpperBound(), 0);
        QCOMPARE(f.Pl().FindDialog().lblSearch->text(), QStringLiteral("Found 0 files."));
        QCOMPARE(f.Pl().FindDialog().windowTitle(), QStringLiteral("Adding Files..."));
        QVERIFY(!f.Pl().FindDialog().isVisible());
        QCOMPARE(state.BasePath, f.Home() + "/");
        QCOMPARE(f.Pl().lblTotalTime->Caption(), QStringLiteral("00:00"));
        QCOMPARE(f.Pl().lblTotalNum->Caption(), QStringLiteral("0 files."));
        QCOMPARE(f.Pl().lblTotalNum->ForeColor(), SkinColor("PlaylistTotalNumEnabledText"));
        QCOMPARE(f.Pl().lblTotalTime->ForeColor(), SkinColor("PlaylistTotalTimeEnabledText"));
        QCOMPARE(state.CurrentIndex, 0);
    }

    // A cancelled folder picker changes nothing and shows no progress window.
    void cancelledFolder()
    {
        f.Prefill("Music", 2);
        const QString base = state.BasePath;
        state.CurrentIndex = 2;
        AddDir(); // no answer queued: cancelled
        QCOMPARE(f.List().Count(), 2);
        QCOMPARE(state.BasePath, base);
        QCOMPARE(state.CurrentIndex, 2);
        QVERIFY(!f.Pl().FindDialogIfLoaded() || !f.Pl().FindDialogIfLoaded()->isVisible());
        QCOMPARE(f.Pl().cursor().shape(), Qt::ArrowCursor);
    }

    // With NoID3 on a folder reads neither tags nor lengths.
    void folderWithNoID3()
    {
        state.NoID3 = true;
        f.Prefill("Music", 1); // playback is left alone: the list has rows
        state.TotalSeconds = 7;
        ChooseFolder(f.Path("Tree"));
        AddDir();
        QCOMPARE(f.Rows().mid(1),
                 QStringList({Row("a.mp3", "", "", "??:??", f.Path("Tree/a.mp3"), 2),
                              Row("b.mp3", "", "", "??:??", f.Path("Tree/b.mp3"), 3),
                              Row("C.MP3", "", "", "??:??", f.Path("Tree/C.MP3"), 4)}));
        QCOMPARE(adders::Fixture::Records().mid(1),
                 QStringList({Record(f.Path("Tree/a.mp3"), "", "", "", "", 0),
                              Record(f.Path("Tree/b.mp3"), "", "", "", "", 0),
                              Record(f.Path("Tree/C.MP3"), "", "", "", "", 0)}));
        QCOMPARE(state.TotalSeconds, 7);
        QCOMPARE(f.Pl().lblTotalTime->Caption(), QStringLiteral("00:07"));
    }

    // One file through the Open dialog, always with its tags and length.
    void singleFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("noID3");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("row");
        const QString t = f.Path("Single/tagged.mp3");
        const QString p = f.Path("Single/plain.mp3");
        const QString l = f.Path("Single/layer2.mp2");
        QTest::newRow("ID3v2 tag") << t << false << Record(t, "Single title", "Single artist", "Single album", "Rock", 3)
                                   << Row("Single artist - Single title", "Single album", "Rock", "00:03", t, 1);
        QTest::newRow("NoID3 does not matter")
            << t << true << Record(t, "Single title", "Single artist", "Single album", "Rock", 3)
            << Row("Single artist - Single title", "Single album", "Rock", "00:03", t, 1);
        QTest::newRow("no tag") << p << false << Record(p, "", "", "", "", 5) << Row("plain.mp3", "", "", "00:05", p, 1);
        QTest::newRow("layer II file") << l << false << Record(l, "", "", "", "", 3)
                                       << Row("layer2.mp2", "", "", "00:03", l, 1);
    }

    void singleFile()
    {
        QFETCH(QString, file);
        QFETCH(bool, noID3);
        QFETCH(QString, record);
        QFETCH(QString, row);
        state.NoID3 = noID3;
        f.Prefill("Music", 0);
        ChooseFile(file);
        state.RepeatEnabled = false;
        AddFile();

        const auto open = f.dialogs.CallsOf(ui::FakeDialogService::Kind::OpenFiles);
        QCOMPARE(open.size(), size_t(1));
        QCOMPARE(open[0].title, QStringLiteral("Add file..."));
        QCOMPARE(open[0].nameFilters, QStringList{"Supported files (*.mp3 *.mp2 *.mp1)"});
        QVERIFY(!open[0].multi);

        QCOMPARE(adders::Fixture::Records(), QStringList{record});
        // Playback has rewritten the length column of the row it started.
        QCOMPARE(f.Rows(), QStringList{row});
        QCOMPARE(state.BasePath, f.Path("Single/"));
        QCOMPARE(f.Pl().lblTotalNum->Caption(), QStringLiteral("1 files."));
        QCOMPARE(state.CurrentIndex, 1);
        QCOMPARE(f.BoldRows(), QList<int>{1});
        QVERIFY(!f.Pl().FindDialogIfLoaded() || !f.Pl().FindDialogIfLoaded()->isVisible());
    }

    // A cancelled dialog, and a name of no existing file, change nothing.
    void singleFileRefused_data()
    {
        QTest::addColumn<QStringList>("answer");
        QTest::newRow("cancelled") << QStringList();
        QTest::newRow("missing file") << QStringList{"/nonexistent/ghost.mp3"};
    }

    void singleFileRefused()
    {
        QFETCH(QStringList, answer);
        f.Prefill("Music", 1);
        const QString base = state.BasePath;
        f.dialogs.openAnswers.push_back(answer);
        AddFile();
        QCOMPARE(PlaylistUpperBound(), 1);
        QCOMPARE(f.List().Count(), 1);
        QCOMPARE(state.BasePath, base);
        QCOMPARE(state.CurrentIndex, 0);
    }

    // Adding to a list with rows leaves the current row and playback alone; the same file twice
    // gives two records and two rows; the base narrows with each file's folder.
    void fileAfterFile()
    {
        ChooseFile(f.Path("Single/plain.mp3"));
        AddFile();
        QCOMPARE(state.CurrentIndex, 1);
        ChooseFile(f.Path("Single/plain.mp3"));
        AddFile();
        ChooseFile(f.Path("Music/song.mp3"));
        AddFile();
        QCOMPARE(f.List().Count(), 3);
        QCOMPARE(state.PlaylistEntries[1].Path, state.PlaylistEntries[2].Path);
        QCOMPARE(f.List().Row(2).Tag, QStringLiteral("2"));
        QCOMPARE(state.CurrentIndex, 1);
        QCOMPARE(f.BoldRows(), QList<int>{1});
        QCOMPARE(state.TotalSeconds, 11);
        QCOMPARE(f.Pl().lblTotalTime->Caption(), QStringLiteral("00:11"));
        QCOMPARE(f.Pl().Scroll->Max(), 3);
        QCOMPARE(state.BasePath, f.Home() + "/");
    }

    // Names whose bytes are no UTF-8 are found, read, played and saved as the same bytes, and
    // their rows show them as Latin-1.
    void namesThatAreNoUtf8()
    {
        const QString t = f.Path("Latin/");
        // Each byte that is no part of UTF-8 is kept as U+DC00 + the byte.
        const QString cafe = QStringLiteral("caf") + QChar(0xDCE9) + QStringLiteral(".mp3");
        const QString naive = QStringLiteral("na") + QChar(0xDCEF) + QStringLiteral("ve.mp3");
        const QString ete = QString(QChar(0xDCC9)) + QStringLiteral("t") + QChar(0xDCE9) + QStringLiteral(".mp3");
        ChooseFolder(f.Path("Latin"));
        AddDir();

        const QStringList records{Record(t + cafe, "", "", "", "", 1), Record(t + naive, "V1 song", "V1 band", "", "Pop", 5),
                                  Record(t + ete, "Song", "Band", "", "", 3)};
        QCOMPARE(adders::Fixture::Records(), records);
        QCOMPARE(f.Rows(), QStringList({Row(QString::fromUtf8("café.mp3"), "", "", "00:01", t + QString::fromUtf8("café.mp3"), 1),
                                        Row("V1 band - V1 song", "", "Pop", "00:05", t + QString::fromUtf8("naïve.mp3"), 2),
                                        Row("Band - Song", "", "", "00:03", t + QString::fromUtf8("Été.mp3"), 3)}));
        QCOMPARE(f.Pl().FindDialog().lblInfo->text(), QString::fromUtf8("Adding Été.mp3 to list..."));
        // The first one plays.
        QCOMPARE(state.CurrentIndex, 1);
        QVERIFY(f.main->DMC.IsPlaying());
        QCOMPARE(f.main->DMC.LengthSeconds(), 1);

        // A playlist holds the names' own bytes and gives back the same records.
        const QString list = f.Path("latin.playlist");
        QVERIFY(f.Pl().Menus().SavePlaylist(list));
        QFile saved(list);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        QVERIFY(bytes.contains("\x08" "caf\xE9.mp3"));
        QVERIFY(bytes.contains("\x07\xC9t\xE9.mp3"));
        state.PlaylistEntries.assign(1, PlaylistEntry());
        state.BasePath.clear();
        QVERIFY(f.Pl().Menus().LoadPlaylist(list));
        QCOMPARE(adders::Fixture::Records(), records);
        QCOMPARE(state.BasePath, t);
    }

    // After every row was deleted while row 5 was current, a folder starts its first file.
    void folderAfterDeleteAll()
    {
        state.CurrentIndex = 5;
        ChooseFolder(f.Path("Three"));
        AddDir();
        QCOMPARE(state.CurrentIndex, 1);
        QCOMPARE(f.BoldRows(), QList<int>{1});
    }
};

QTEST_MAIN(TestAdd)
#include "test_add.moc"
