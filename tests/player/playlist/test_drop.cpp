// Files dropped on the main window replace the playlist; dropped on the playlist window they are
// appended. Drops arrive as real drop events on the six targets; only existing regular files whose
// names end in ".mp3" are taken.

#include "test_add_fixture.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <cstdio>
#include <sys/stat.h>

using adders::Base;

class TestDrop : public QObject {
    Q_OBJECT

    adders::Fixture f;
    QString music_; // songs 1.mp3 .. 7.mp3, 1 s each

    // The six drop targets, by name.
    QWidget* Target(const QString& name)
    {
        frmMain& m = *f.main;
        frmPlaylist& pl = f.Pl();
        if (name == "main imgDropdown") return m.imgDropdown;
        if (name == "main imgDropdown2") return m.imgDropdown2;
        if (name == "main lblComments") return m.lblComments;
        if (name == "main PicSpectrum1") return m.PicSpectrum1;
        if (name == "playlist imgDropdown") return pl.imgDropdown;
        if (name == "playlist lvwList") return pl.lvwList->viewport();
        qFatal("no target %s", qPrintable(name));
    }

    // Drags the data onto the control and drops it there, as the window system would: the drop
    // reaches only the control that accepted the drag.
    static void DropData(QWidget* target, QMimeData& data)
    {
        QDragEnterEvent enter(QPoint(3, 3), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(3, 3), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }

    static void DropPaths(QWidget* target, const QStringList& paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << (p.contains("://") ? QUrl(p) : QUrl::fromLocalFile(p));
        data.setUrls(urls);
        DropData(target, data);
    }

    void DropOnMain(const QStringList& paths) { DropPaths(f.main->imgDropdown, paths); }
    void DropOnPlaylist(const QStringList& paths) { DropPaths(f.Pl().imgDropdown, paths); }

    QStringList Songs(int count) const
    {
        QStringList paths;
        for (int i = 1; i <= count; ++i)
            paths << music_ + QString::number(i) + ".mp3";
        return paths;
    }

    QStringList RowNames()
    {
        QStringList names;
        for (int row = 1; row <= f.List().Count(); ++row)
            names << f.List().Row(row).Text;
        return names;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(f.Prepare());
        music_ = f.Path("Drop/");
        for (int i = 1; i <= 7; ++i)
            f.Song(QStringLiteral("Drop/%1.mp3").arg(i), Base::One);
        const QString v2 = f.Song("Tags/v2.mp3", Base::Three);
        f.Song("Tags/v1.mp3", Base::Five);
        f.Song("Tags/SONG.MP3", Base::One);
        f.Song("Tags/song.mp2", Base::Layer2);
        QFile notes(f.Path("Tags/notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("text") > 0);
        notes.close();
        QVERIFY(QDir().mkpath(f.Path("Tags/folder.mp3")));
        QVERIFY(QFile::link(f.Path("Tags/v1.mp3"), f.Path("Tags/link.mp3")));
        QVERIFY(mkfifo(QFile::encodeName(f.Path("Tags/pipe.mp3")).constData(), 0600) == 0);
        f.TagV2(v2, "V2 title", "V2 artist", "V2 album", "(13)Pop");
        QVERIFY(f.WriteTags());
        adders::Fixture::TagV1(f.Path("Tags/v1.mp3"), "V1 title", "V1 artist   ", "V1 album", 21);
        // A name of an old Latin-1 archive: the bytes of "été.mp3", which are no UTF-8.
        const QString latin = f.Song("Latin/ete.mp3", Base::One);
        QCOMPARE(rename(QFile::encodeName(latin).constData(), (QFile::encodeName(f.Path("Latin/")) + "\xE9t\xE9.mp3").constData()), 0);
    }

    void init() { f.Start(); }
    void cleanup() { f.Stop(); }

    // Every target handles a drop: the four of the main window replace, the two of the playlist
    // window append.
    void targets_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("rows");
        QTest::newRow("main imgDropdown") << "main imgDropdown" << 2;
        QTest::newRow("main imgDropdown2") << "main imgDropdown2" << 2;
        QTest::newRow("main lblComments") << "main lblComments" << 2;
        QTest::newRow("main PicSpectrum1") << "main PicSpectrum1" << 2;
        QTest::newRow("playlist imgDropdown") << "playlist imgDropdown" << 5;
        QTest::newRow("playlist lvwList") << "playlist lvwList" << 5;
    }

    void targets()
    {
        QFETCH(QString, target);
        QFETCH(int, rows);
        f.Prefill("Old", 3);
        DropPaths(Target(target), Songs(2));
        QCOMPARE(f.List().Count(), rows);
        QCOMPARE(PlaylistUpperBound(), rows);
        QCOMPARE(RowNames().mid(rows - 2), QStringList({"1.mp3", "2.mp3"}));
        for (int row = 1; row <= rows; ++row)
            QCOMPARE(f.List().Row(row).Tag, QString::number(row));
        QCOMPARE(state.TotalSeconds, rows);
        QCOMPARE(f.Pl().lblTotalNum->Caption(), QString::number(rows) + " files.");
        QCOMPARE(f.Pl().Scroll->Max(), rows);
    }

    // The main window's drop replaces the list and moves playback on from the unchanged current
    // row: from 3, five files start the fourth, two files start nothing.
    void mainWindowPlayback_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("dropped");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<int>("playing");   // CurrentIndex afterwards
        QTest::addColumn<QList<int>>("bold");
        QTest::newRow("five files from row 3") << 3 << 5 << false << 4 << QList<int>{4};
        QTest::newRow("two files from row 3") << 3 << 2 << false << 3 << QList<int>{};
        QTest::newRow("two files from row 3, repeat") << 3 << 2 << true << 1 << QList<int>{1};
        QTest::newRow("from no row") << 0 << 2 << false << 1 << QList<int>{1};
    }

    void mainWindowPlayback()
    {
        QFETCH(int, current);
        QFETCH(int, dropped);
        QFETCH(bool, repeat);
        QFETCH(int, playing);
        QFETCH(QList<int>, bold);
        f.Prefill("Old", 4);
        state.TotalSeconds = 100; // emptied by the drop, whatever it was
        state.CurrentIndex = current;
        state.RepeatEnabled = repeat;
        DropOnMain(Songs(dropped));
        QCOMPARE(RowNames(), Songs(dropped).replaceInStrings(music_, QString()));
        QCOMPARE(state.TotalSeconds, dropped);
        QCOMPARE(state.CurrentIndex, playing);
        QCOMPARE(f.BoldRows(), bold);
    }

    // The playlist window's drop appends, and starts playback from the unchanged current row only
    // when the list was empty: after delete all with row 5 current, three files start nothing,
    // seven start the sixth.
    void playlistWindowPlayback_data()
    {
        QTest::addColumn<int>("rowsBefore");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("dropped");
        QTest::addColumn<int>("playing");
        QTest::addColumn<QList<int>>("bold");
        QTest::newRow("rows present") << 2 << 1 << 3 << 1 << QList<int>{};
        QTest::newRow("empty, current 5, three files") << 0 << 5 << 3 << 5 << QList<int>{};
        QTest::newRow("empty, current 5, seven files") << 0 << 5 << 7 << 6 << QList<int>{6};
        QTest::newRow("empty, no current row") << 0 << 0 << 2 << 1 << QList<int>{1};
    }

    void playlistWindowPlayback()
    {
        QFETCH(int, rowsBefore);
        QFETCH(int, current);
        QFETCH(int, dropped);
        QFETCH(int, playing);
        QFETCH(QList<int>, bold);
        f.Prefill("Old", rowsBefore);
        state.CurrentIndex = current;
        DropOnPlaylist(Songs(dropped));
        QCOMPARE(f.List().Count(), rowsBefore + dropped);
        QCOMPARE(state.TotalSeconds, rowsBefore + dropped);
        QCOMPARE(state.CurrentIndex, playing);
        QCOMPARE(f.BoldRows(), bold);
    }

    // Only existing regular files ending in ".mp3" (any case) are taken; the same file twice gives
    // two rows; a link to a file counts as that file.
    void takenPaths()
    {
        const QString t = f.Path("Tags/");
        DropOnPlaylist({t + "SONG.MP3", t + "song.mp2", t + "notes.txt", t + "folder.mp3", t + "ghost.mp3",
                        t + "pipe.mp3", "http://example.org/remote.mp3", t + "link.mp3", t + "SONG.MP3"});
        QCOMPARE(RowNames(), QStringList({"SONG.MP3", "V1 artist - V1 title", "SONG.MP3"}));
        QCOMPARE(adders::Fixture::Records(),
                 QStringList({t + "SONG.MP3|||||1|0", t + "link.mp3|V1 title|V1 artist|V1 album|Ska|5|0",
                              t + "SONG.MP3|||||1|0"}));
    }

    // A file manager percent-encodes a name's bytes in its URL; bytes that are no UTF-8 stay the
    // name's own, and the row shows them as Latin-1.
    void nameThatIsNoUtf8()
    {
        const QString folder = f.Path("Latin/");
        const QString url = QStringLiteral("file://") + QString::fromLatin1(QFile::encodeName(folder).toPercentEncoding("/")) +
                            QStringLiteral("%E9t%E9.mp3");
        DropOnPlaylist({url});
        QCOMPARE(RowNames(), QStringList({QString::fromUtf8("été.mp3")}));
        QCOMPARE(adders::Fixture::Records(),
                 QStringList({folder + QChar(0xDCE9) + "t" + QChar(0xDCE9) + ".mp3|||||1|0"}));
    }

    // Data without a file list changes nothing, on either window.
    void noFileList()
    {
        f.Prefill("Old", 2);
        state.CurrentIndex = 2;
        QMimeData text;
        text.setText(f.Path("Drop/1.mp3"));
        DropData(f.main->imgDropdown, text);
        DropData(f.Pl().imgDropdown, text);
        QMimeData remote;
        remote.setUrls({QUrl("http://example.org/a.mp3")});
        DropData(f.main->imgDropdown, remote);
        QCOMPARE(f.List().Count(), 2);
        QCOMPARE(PlaylistUpperBound(), 2);
        QCOMPARE(state.TotalSeconds, 2);
        QCOMPARE(state.CurrentIndex, 2);
    }

    // A main-window drop of nothing that is taken still empties the list.
    void mainWindowNothingTaken()
    {
        f.Prefill("Old", 3);
        const QString base = state.BasePath;
        state.CurrentIndex = 2;
        DropOnMain({f.Path("Tags/notes.txt")});
        QCOMPARE(f.List().Count(), 0);
        QCOMPARE(PlaylistUpperBound(), 0);
        QCOMPARE(state.TotalSeconds, 0);
        QCOMPARE(f.Pl().lblTotalTime->Caption(), QStringLiteral("00:00"));
        QCOMPARE(f.Pl().lblTotalNum->Caption(), QStringLiteral("0 files."));
        QCOMPARE(f.Pl().Scroll->Value(), 1);
        QCOMPARE(f.Pl().Scroll->Min(), 1);
        QCOMPARE(f.Pl().Scroll->Max(), 2);
        QCOMPARE(state.BasePath, base);
        QCOMPARE(state.CurrentIndex, 2);
    }

    // Tags are read unless NoID3 is on; the length always, shown with "00:00" for none.
    void tagsAndNoID3_data()
    {
        QTest::addColumn<bool>("noID3");
        QTest::addColumn<QStringList>("rows");
        const QString t = f.Path("Tags/");
        QTest::newRow("tags read") << false
                                   << QStringList{"V2 artist - V2 title|V2 album|Pop|00:03|" + t + "v2.mp3|2",
                                                  "V1 artist - V1 title|V1 album|Ska|00:05|" + t + "v1.mp3|3",
                                                  "SONG.MP3|||00:01|" + t + "SONG.MP3|4"};
        QTest::newRow("NoID3") << true
                               << QStringList{"v2.mp3|||00:03|" + t + "v2.mp3|2", "v1.mp3|||00:05|" + t + "v1.mp3|3",
                                              "SONG.MP3|||00:01|" + t + "SONG.MP3|4"};
    }

    void tagsAndNoID3()
    {
        QFETCH(bool, noID3);
        QFETCH(QStringList, rows);
        state.NoID3 = noID3;
        f.Prefill("Old", 1);
        const QString t = f.Path("Tags/");
        DropOnPlaylist({t + "v2.mp3", t + "v1.mp3", t + "SONG.MP3"});
        QCOMPARE(f.Rows().mid(1), rows);
        QCOMPARE(state.TotalSeconds, 1 + 3 + 5 + 1);
    }

    // BasePath narrows with each dropped file's folder.
    void basePath()
    {
        f.Prefill("Old", 2);
        QCOMPARE(state.BasePath, f.Path("Old/"));
        DropOnPlaylist(Songs(1));
        QCOMPARE(state.BasePath, f.Home() + "/");

        // The main window's drop keeps the old base and narrows it further.
        state.BasePath = f.Path("Drop/");
        DropOnMain({f.Path("Tags/v2.mp3")});
        QCOMPARE(state.BasePath, f.Home() + "/");
        state.BasePath.clear();
        DropOnMain({f.Path("Tags/v2.mp3"), f.Path("Tags/v1.mp3")});
        QCOMPARE(state.BasePath, f.Path("Tags/"));
    }
};

QTEST_MAIN(TestDrop)
#include "test_drop.moc"
