// File search and file properties (colFiles, clsFile, ts), the progress window and the folder
// picker, over trees the test makes in a scratch folder.

#include "shared/clsFile.h"
#include "playlist/colFiles.h"
#include "playlist/frmFind.h"
#include "playlist/modBrowseForFolder.h"
#include "shared/ts.h"

#include "platform/ui/Dialogs.h"

#include <QtTest>
#include <memory>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTemporaryDir>

#include <stdexcept>
#include <sys/stat.h>

namespace {

// The parent folders are made first, so a test can name a deep path at once. Opening write-only
// empties an existing file, so a second call replaces the content. The file is closed on return,
// so its bytes are on view for the next check. A failed open is reported here and ends only this
// helper, not the calling test.
void Touch(const QString& path, const QByteArray& content = QByteArray())
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(content);
}

// Cuts root and the slash after it from each name and keeps the collection's order, so one
// comparison checks both content and order. The root must be given without a closing slash and
// must be a prefix of every file found.
QStringList Paths(const colFiles& files, const QString& root)
{
    QStringList out;
    for (const auto& f : files)
        out << f->sFilename().mid(root.size() + 1);
    return out;
}

} // namespace

// Qt Test runs the private slots in declared order, and a slot ending in _data supplies the rows
// for its namesake. As init() runs before each test and each row, no files carry over from one to
// the next.
class TestFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void subfoldersFirstInSearchOrder();
    void withoutSubfolders();
    void symlinkLoopEnds();
    void patternWithoutDotInSubfolders();
    void progressBarAndLabel();
    void missingFolderGivesNothing();
    void searchesReplaceEachOther();
    void searchRunsNoOtherEvents();
    void collectionKeysAndPositions();
    void splitPath_data();
    void splitPath();
    void ensureSuffix_data();
    void ensureSuffix();
    void pathRoots_data();
    void pathRoots();
    void fileProperties();
    void missingFileProperties();
    void findWindowLayoutAndReset();
    void browseForFolder_data();
    void browseForFolder();
    void specialFolders();

private:
    // Valid only once init() has run, because dir_ is null before that.
    QString P(const QString& rel) const { return dir_->path() + u'/' + rel; }
    // Owns the scratch folder. Replacing or destroying the object deletes the folder with all its
    // content.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestFiles::init()
{
    // The new folder is made before the assignment drops the old one.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestFiles::subfoldersFirstInSearchOrder()
{
    // Nine files, eight of them matching: notes.txt falls out, while a2.MP3 stays in because the
    // pattern ignores letter case.
    for (const char* f : {"A/a2.MP3", "A/a1.mp3", "A/notes.txt", "A/B/b1.mp3", "A/B/C/c1.mp3", "A/d/d1.mp3",
                          "A/x.mp3/x1.mp3", "A/zz/z.mp3", "A/.hidden/h.mp3"})
        Touch(P(f));
    colFiles files;
    QCOMPARE(files.LoadFiles(P("A/*.mp3"), true), 8);
    // Every subfolder's files, depth first, before the folder's own; the folder named x.mp3 is
    // searched but not added; folders whose names do not match are searched too.
    QCOMPARE(Paths(files, P("A")), (QStringList{".hidden/h.mp3", "B/C/c1.mp3", "B/b1.mp3", "d/d1.mp3",
                                                "x.mp3/x1.mp3", "zz/z.mp3", "a1.mp3", "a2.MP3"}));
    // Positions start at 1, so 1 is the deepest-first result and 8 the last of the folder's own
    // files.
    QCOMPARE(files.Item(1).sNameAndExtension(), QStringLiteral("h.mp3"));
    QCOMPARE(files.Item(8).sName(), QStringLiteral("a2"));
}

void TestFiles::withoutSubfolders()
{
    for (const char* f : {"A/a1.mp3", "A/B/b1.mp3", "A/Song.Mp3"})
        Touch(P(f));
    // A folder whose name fits the pattern must not be counted, so the result is 2: a1.mp3 and
    // Song.Mp3.
    QDir().mkpath(P("A/dir.mp3"));
    colFiles files;
    QCOMPARE(files.LoadFiles(P("A/*.mp3"), false), 2);
    // The order ignores letter case: by character code the capital S would come before the small
    // a.
    QCOMPARE(Paths(files, P("A")), (QStringList{"a1.mp3", "Song.Mp3"}));
}

void TestFiles::symlinkLoopEnds()
{
    Touch(P("A/a.mp3"));
    Touch(P("A/B/b.mp3"));
    Touch(P("elsewhere/e.mp3"));
    // If links to folders were followed, this one would lead from A to B and back to A without
    // end.
    QVERIFY(QFile::link(P("A"), P("A/B/loop")));         // back up the tree
    // Following this link would add e.mp3 and make the count 4.
    QVERIFY(QFile::link(P("elsewhere"), P("A/linked"))); // a folder reached only through a link
    QVERIFY(QFile::link(P("A/a.mp3"), P("A/B/alias.mp3")));
    // The name fits the pattern but the target does not exist, so there is no file to add.
    QVERIFY(QFile::link(P("gone.mp3"), P("A/dangling.mp3")));
    QCOMPARE(mkfifo(QFile::encodeName(P("A/pipe.mp3")).constData(), 0600), 0);
    colFiles files;
    QCOMPARE(files.LoadFiles(P("A/*.mp3"), true), 3);
    // Linked folders are not descended; a link to a file is a file; special files are none.
    QCOMPARE(Paths(files, P("A")), (QStringList{"B/alias.mp3", "B/b.mp3", "a.mp3"}));
}

void TestFiles::patternWithoutDotInSubfolders()
{
    for (const char* f : {"R/top.mp3", "R/README", "R/S/s.mp3", "R/S/NOEXT"})
        Touch(P(f));
    colFiles files;
    // "*" at the top, but the subfolder pattern is rebuilt from name and extension: "*." there.
    QCOMPARE(files.LoadFiles(P("R/*"), true), 3);
    // The top folder gives README and top.mp3. In S the pattern "*." accepts only names without an
    // extension, so NOEXT is found and s.mp3 is left out: three in all.
    QCOMPARE(Paths(files, P("R")), (QStringList{"S/NOEXT", "README", "top.mp3"}));
}

void TestFiles::progressBarAndLabel()
{
    Touch(P("A/a1.mp3"));
    Touch(P("A/a2.mp3"));
    Touch(P("A/B/b1.mp3"));
    // This entry plays two parts: it fits the pattern, so it counts towards the bar's range, and
    // it is a subfolder, so the second search enters it.
    QDir().mkpath(P("A/x.mp3"));
    frmFind find;
    find.Form_Activate();
    QProgressBar bar;

    colFiles files;
    QCOMPARE(files.LoadFiles(P("A/*.mp3"), false, &bar, &find), 2);
    // Two more than the matching entries (the folder x.mp3 counts); every entry steps the bar.
    QCOMPARE(bar.minimum(), 0);
    // The matching entries are a1.mp3, a2.mp3 and the folder x.mp3. B does not match and adds
    // nothing, so the maximum is 3 + 2 = 5 and the value stops at 3, short of the end.
    QCOMPARE(bar.maximum(), 3 + 2);
    QCOMPARE(bar.value(), 3);
    QCOMPARE(find.lblSearch->text(), QStringLiteral("Found 2 files..."));

    // With subfolders the bar keeps the range of the last folder entered (the empty x.mp3: 0 + 2);
    // the parent's three entries push it to its end, where the third step is refused.
    QCOMPARE(files.LoadFiles(P("A/*.mp3"), true, &bar, &find), 3);
    QCOMPARE(bar.maximum(), 2);
    QCOMPARE(bar.value(), 2);
    QCOMPARE(find.lblSearch->text(), QStringLiteral("Found 3 files..."));
    QVERIFY(!find.isVisible()); // a search reports on the window but does not show it
}

void TestFiles::missingFolderGivesNothing()
{
    frmFind find;
    find.Form_Activate();
    // A marker text: if it is still there afterwards, the search wrote nothing to the label.
    find.lblSearch->setText(QStringLiteral("left as it was"));
    QProgressBar bar;
    colFiles files;
    // An entry from before, to show that a search that finds nothing still empties the collection.
    files.Add(P("old.mp3"));
    QCOMPARE(files.LoadFiles(P("none/*.mp3"), true, &bar, &find), 0);
    QCOMPARE(files.Count(), 0);
    QCOMPARE(bar.value(), 0);
    // The range is set even without a folder: no matches plus two. A new QProgressBar would have a
    // maximum of 100.
    QCOMPARE(bar.maximum(), 2);
    QCOMPARE(find.lblSearch->text(), QStringLiteral("left as it was"));
    QCOMPARE(files.LoadFiles(QString(), true), 0);
    // A name far longer than file systems usually accept also ends in 0, not in an exception.
    QCOMPARE(files.LoadFiles(P("none/") + QString(3000, u'x'), false), 0);
}

void TestFiles::searchesReplaceEachOther()
{
    Touch(P("songs/s.mp3"));
    Touch(P("skins/Platinum.ini"));
    Touch(P("skins/Dark.INI"));
    colFiles shared;
    QCOMPARE(shared.LoadFiles(P("songs/*.mp3"), true), 1);
    // The same collection is searched again: the result is 2, not 3, because the song of the first
    // search is gone.
    QCOMPARE(shared.LoadFiles(P("skins/*.ini"), false), 2);
    QCOMPARE(Paths(shared, P("skins")), (QStringList{"Dark.INI", "Platinum.ini"}));
    QCOMPARE(shared.Item(2).sName(), QStringLiteral("Platinum"));
}

void TestFiles::searchRunsNoOtherEvents()
{
    for (int i = 0; i < 5; ++i)
        Touch(P(QStringLiteral("A/%1.mp3").arg(i)));
    frmFind find;
    find.show();
    bool timerRan = false;
    // A zero timer fires as soon as an event loop runs, so it would show up any event processing
    // inside the search.
    QTimer::singleShot(0, this, [&] { timerRan = true; });
    colFiles files;
    QCOMPARE(files.LoadFiles(P("A/*.mp3"), true, find.prbProgress, &find), 5);
    QVERIFY(!timerRan); // the window was redrawn, but no event loop ran
    QCOMPARE(find.prbProgress->value(), 5);
    // Now the event loop does run. Waiting here also makes sure the timer fires while the variable
    // it refers to still exists.
    QTRY_VERIFY(timerRan);
    find.hide();
}

void TestFiles::collectionKeysAndPositions()
{
    colFiles files;
    const auto first = files.Add("/m/a.mp3");
    QCOMPARE(first->sFilename(), QStringLiteral("/m/a.mp3"));
    // The same path in other letters and no key: not stored, no error, a new object returned.
    const auto again = files.Add("/M/A.MP3");
    QCOMPARE(again->sFilename(), QStringLiteral("/M/A.MP3"));
    QCOMPARE(files.Count(), 1);
    files.Add("/m/b.mp3", "Key");
    // A key given explicitly is treated more strictly than a repeated path: a clash, here in other
    // letters, throws, and the count below shows that nothing was stored.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, files.Add("/m/c.mp3", "KEY"));
    QCOMPARE(files.Count(), 2);
    QCOMPARE(files.Item("key").sFilename(), QStringLiteral("/m/b.mp3"));
    // A file added without a key is found by its path, in any letter case.
    QCOMPARE(files.Item("/M/a.mp3").sFilename(), QStringLiteral("/m/a.mp3"));
    QCOMPARE(files.Item(2).sFilename(), QStringLiteral("/m/b.mp3"));
    // Positions run from 1 to Count(), so with two files both 0 and 3 are out of range.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, files.Item(0));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, files.Item(3));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, files.Item("nope"));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, files.Remove(3));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, files.Remove("nope"));
    // Removing an entry closes the gap: the file at position 2 moves to 1.
    files.Remove(1);
    QCOMPARE(files.Item(1).sFilename(), QStringLiteral("/m/b.mp3"));
    files.Add("/m/a.mp3"); // its key went with it
    files.Remove("KEY");
    QCOMPARE(files.Count(), 1);
    QCOMPARE(files.Item(1).sFilename(), QStringLiteral("/m/a.mp3"));
    files.Clear();
    QCOMPARE(files.Count(), 0);
    QVERIFY(files.begin() == files.end());
}

void TestFiles::splitPath_data()
{
    QTest::addColumn<QString>("path");
    // The flags are bits that can be added: 1 for the name, 2 for the extension, 4 for the folder
    // with its closing slash. So 3 asks for name and extension, and 7 for the whole path.
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("result");
    QTest::newRow("name") << "/music/song.mp3" << 1 << "song";
    QTest::newRow("extension") << "/music/song.mp3" << 2 << "mp3";
    QTest::newRow("name and extension") << "/music/song.mp3" << 3 << "song.mp3";
    QTest::newRow("folder") << "/music/song.mp3" << 4 << "/music/";
    QTest::newRow("everything") << "/music/song.mp3" << 7 << "/music/song.mp3";
    QTest::newRow("last dot") << "/m/a.b.mp3" << 1 << "a.b";
    QTest::newRow("dot file: no name") << "/dir/.profile" << 1 << "";
    QTest::newRow("dot file: extension") << "/dir/.profile" << 2 << "profile";
    // In these rows the dot is written before the extension only when some text already stands in
    // front of it. A dot file has an empty name, so flags 3 give "profile" and not ".profile".
    QTest::newRow("dot file: no dot before it") << "/dir/.profile" << 3 << "profile";
    // Only a dot after the last slash separates an extension. The name is not empty, so the dot is
    // added even though no extension follows; the result is not the name as it was.
    QTest::newRow("dot in the folder only") << "/my.dir/file" << 3 << "file.";
    QTest::newRow("dot in the folder: no extension") << "/my.dir/file" << 2 << "";
    QTest::newRow("no folder") << "README" << 3 << "README.";
    QTest::newRow("no folder, folder part") << "README" << 4 << "";
    QTest::newRow("folder only") << "/music/" << 3 << "";
    // The folder part counts as text in front of the extension, so a lone dot is added here too.
    QTest::newRow("folder with extension part") << "/music/" << 6 << "/music/.";
    QTest::newRow("empty") << "" << 7 << "";
}

void TestFiles::splitPath()
{
    QFETCH(QString, path);
    QFETCH(int, flags);
    QFETCH(QString, result);
    QCOMPARE(ts::SplitPath(path, flags), result);
}

void TestFiles::ensureSuffix_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("result");
    QTest::newRow("appended") << "list" << ".playlist" << "list.playlist";
    QTest::newRow("present") << "list.playlist" << ".playlist" << "list.playlist";
    // Unlike the file search and the collection's keys, this comparison respects letter case, so
    // the suffix is added a second time.
    QTest::newRow("case counts") << "song.PLAYLIST" << ".playlist" << "song.PLAYLIST.playlist";
    // Every text ends with the empty text, so nothing is added.
    QTest::newRow("empty suffix") << "x" << "" << "x";
    QTest::newRow("closing slash") << "/music" << "/" << "/music/";
    QTest::newRow("closing slash present") << "/music/" << "/" << "/music/";
    QTest::newRow("empty text") << "" << "/" << "/";
}

void TestFiles::ensureSuffix()
{
    QFETCH(QString, text);
    QFETCH(QString, suffix);
    QFETCH(QString, result);
    QCOMPARE(ts::EnsureSuffix(text, suffix), result);
}

void TestFiles::pathRoots_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("root");
    QTest::addColumn<bool>("unc");
    QTest::addColumn<bool>("server");
    QTest::addColumn<bool>("serverShare");
    // The root of a network path is server and share with a closing slash. The two narrower flags
    // are true only when the path ends exactly there, so a file below the share has neither.
    QTest::newRow("network file") << "//server/share/dir/a.mp3" << "//server/share/" << true << false << false;
    QTest::newRow("server and share") << "//server/share" << "//server/share/" << true << false << true;
    // With no share named, the root is the server alone. The server flag and the server-and-share
    // flag are not true together in any row.
    QTest::newRow("server") << "//server" << "//server/" << true << true << false;
    QTest::newRow("local") << "/music/a.mp3" << "/" << false << false << false;
    QTest::newRow("relative") << "music/a.mp3" << "" << false << false << false;
    QTest::newRow("empty") << "" << "" << false << false << false;
}

void TestFiles::pathRoots()
{
    QFETCH(QString, path);
    QFETCH(QString, root);
    QFETCH(bool, unc);
    QFETCH(bool, server);
    QFETCH(bool, serverShare);
    clsFile f;
    f.sFilename(path);
    QCOMPARE(f.sPathRoot(), root);
    QCOMPARE(f.bUNC(), unc);
    QCOMPARE(f.bUNCServer(), server);
    QCOMPARE(f.bUNCServerShare(), serverShare);
    QCOMPARE(f.bNetworkPath(), unc);
    // The drive letter is empty in every row, for network paths as well.
    QCOMPARE(f.sDriveLetter(), QString());
}

void TestFiles::fileProperties()
{
    Touch(P("dir/Song.Name.mp3"), QByteArray(4321, 'x'));
    const QDateTime written(QDate(2004, 7, 1), QTime(12, 30, 15), QTimeZone::utc());
    {
        // QFile can set times only on an open file. The inner block closes it again before the
        // properties are read.
        QFile f(P("dir/Song.Name.mp3"));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(written, QFileDevice::FileModificationTime));
        QVERIFY(f.setFileTime(written.addSecs(60), QFileDevice::FileAccessTime));
    }
    clsFile f(P("dir/Song.Name.mp3"));
    QCOMPARE(f.sName(), QStringLiteral("Song.Name"));
    QCOMPARE(f.sNameAndExtension(), QStringLiteral("Song.Name.mp3"));
    QCOMPARE(f.sExtension(), QStringLiteral("mp3"));
    QCOMPARE(f.sPath(), P("dir/"));
    QCOMPARE(f.lSize(), int64_t(4321));
    QCOMPARE(f.eAttributes(), 32);
    QCOMPARE(f.sShortName(), f.sFilename());
    QCOMPARE(f.sExpandedName(), f.sFilename());
    // Dates are shown in local time, to the second.
    QCOMPARE(f.dLastModified(), written.toLocalTime());
    // Comparing two QDateTime values compares moments, whatever their time zones, so the
    // local-time rule needs a check of its own.
    QCOMPARE(f.dLastModified().timeSpec(), Qt::LocalTime);
    QCOMPARE(f.dLastAccessed(), written.addSecs(60).toLocalTime());
    // The test cannot set the creation time, so it only checks that the date is plausible.
    QVERIFY(f.dCreated().isValid() && f.dCreated().date().year() > 2000);
    QVERIFY(f.lVolumeSerialNo() != 0);
    // The type depends on where the scratch folder lies, so a range is accepted. A missing file
    // gives 1, which is outside it.
    QVERIFY(f.eVolumeType() >= 2 && f.eVolumeType() <= 6);
    QCOMPARE(f.sVolumeName(), QString());

    f.eAttributes(32 | 1); // read-only
    QCOMPARE(f.eAttributes(), 33);
    // Write permission has to come back, because the same file is written again further down.
    f.eAttributes(32);
    QCOMPARE(f.eAttributes(), 32);

    clsFile folder(P("dir"));
    QCOMPARE(folder.eAttributes(), 16);
    QCOMPARE(folder.lSize(), int64_t(0));
    // The object is made before its file exists, which works because the attributes are read at
    // the call. Only bit 2 is compared, as other bits may be set too.
    clsFile hidden(P(".x"));
    Touch(P(".x"));
    QCOMPARE(hidden.eAttributes() & 2, 2);

    // The file system at the moment of the call, nothing cached.
    Touch(P("dir/Song.Name.mp3"), "12");
    QCOMPARE(f.lSize(), int64_t(2));
    // Unlike LoadFiles, this count includes the two dot entries, so a folder with a single file
    // gives 3.
    QCOMPARE(ts::CountFiles(P("dir/*")), 3); // the file, "." and ".."
}

void TestFiles::missingFileProperties()
{
    clsFile f(P("missing.mp3"));
    // Windows file times count from the start of 1601. A date that cannot be read comes back as
    // that zero point, taken as local midnight, and not as an invalid date.
    const QDateTime zero(QDate(1601, 1, 1), QTime(0, 0, 0), Qt::LocalTime);
    // The value -1 marks a missing file. The size cannot do so, since a folder also reports 0.
    QCOMPARE(f.eAttributes(), -1);
    QCOMPARE(f.lSize(), int64_t(0));
    QCOMPARE(f.dCreated(), zero);
    QCOMPARE(f.dLastModified(), zero);
    QCOMPARE(f.dLastAccessed(), zero);
    QCOMPARE(f.lVolumeSerialNo(), 0);
    QCOMPARE(f.sShortName(), QString());
    QVERIFY(!f.bFixedDisk());
    QCOMPARE(f.eVolumeType(), 1);
    // The name comes from the path text alone, so it is there without a file.
    QCOMPARE(f.sName(), QStringLiteral("missing"));
    clsFile empty;
    QCOMPARE(empty.eAttributes(), -1);
    QCOMPARE(empty.lSize(), int64_t(0));
}

void TestFiles::findWindowLayoutAndReset()
{
    // Held by pointer so that the test can destroy the window before its own end.
    auto window = std::make_unique<frmFind>();
    frmFind& find = *window;
    QCOMPARE(find.size(), QSize(312, 118));
    QCOMPARE(find.lblStat->geometry(), QRect(8, 8, 73, 17));
    QCOMPARE(find.lblSearch->geometry(), QRect(8, 24, 297, 17));
    QCOMPARE(find.lblInfo->geometry(), QRect(8, 48, 297, 33));
    QCOMPARE(find.prbProgress->geometry(), QRect(8, 88, 297, 25));
    QVERIFY(find.lblStat->font().bold());
    QCOMPARE(find.lblStat->text(), QStringLiteral("Status:"));
    QVERIFY(find.windowFlags() & Qt::Tool);
    QVERIFY(!(find.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(find.cursor().shape(), Qt::WaitCursor);

    QWidget owner;
    // The owner must be shown first: a top-level widget has no window handle until its native
    // window is made, and the owner check below would then compare with null.
    owner.show();
    find.ShowOwned(&owner);
    QVERIFY(find.isVisible());
    QCOMPARE(find.windowHandle()->transientParent(), owner.windowHandle());
    QCOMPARE(find.windowTitle(), QStringLiteral("Adding Files..."));
    QCOMPARE(find.lblSearch->text(), QStringLiteral("Not Started."));
    // The texts are all changed here so that the second ShowOwned has something to reset.
    find.setWindowTitle(QStringLiteral("Reading tags..."));
    find.lblSearch->setText(QStringLiteral("Found 12 files..."));
    find.lblInfo->setText(QStringLiteral("Tom & Jerry <b>live</b>.mp3"));
    // File names go into this label. With automatic format detection, a name containing tags would
    // be shown as rich text.
    QCOMPARE(find.lblInfo->textFormat(), Qt::PlainText);
    find.hide();

    find.ShowOwned(&owner);
    QCOMPARE(find.windowTitle(), QStringLiteral("Adding Files..."));
    QCOMPARE(find.lblSearch->text(), QStringLiteral("Not Started."));
    QCOMPARE(find.lblInfo->text(), QString());
    // Centred on the screen (give or take the frame the window system adds).
    const QPoint offCentre = find.geometry().center() - QGuiApplication::primaryScreen()->geometry().center();
    QVERIFY2(offCentre.manhattanLength() <= 12, qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
    find.hide();

    // From here on the reference find is dangling, so the rest uses a new window.
    window.reset();
    frmFind again; // made again, hidden, on the next use
    QVERIFY(!again.isVisible());
    QCOMPARE(again.lblSearch->text(), QStringLiteral("Not Started."));
}

void TestFiles::browseForFolder_data()
{
    // The rows are built before init() makes the folder for them, so they hold <tmp> as a
    // placeholder and the test puts in the real path.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("result");
    QTest::newRow("cancelled") << "" << "";
    QTest::newRow("root keeps its slash") << "/" << "/";
    QTest::newRow("folder without closing slash") << "<tmp>/music/" << "<tmp>/music";
    QTest::newRow("folder as chosen") << "<tmp>/music" << "<tmp>/music";
    // An answer that is no existing folder gives the same empty text as cancelling, so callers
    // cannot tell the two apart.
    QTest::newRow("not a folder of the file system") << "<tmp>/nowhere" << "";
    QTest::newRow("a file is no folder") << "<tmp>/music/a.mp3" << "";
}

void TestFiles::browseForFolder()
{
    QFETCH(QString, answer);
    QFETCH(QString, result);
    Touch(P("music/a.mp3"));
    answer.replace("<tmp>", dir_->path());
    result.replace("<tmp>", dir_->path());
    ui::FakeDialogService fake;
    fake.folderAnswers.push_back(answer);
    QWidget owner;
    QCOMPARE(modBrowseForFolder::BrowseForFolder(fake, &owner, "Select an folder to search in:", 0, 0), result);
    // One call in every row: an answer that is turned down does not open the dialog again.
    QCOMPARE(int(fake.calls.size()), 1);
    QCOMPARE(fake.calls[0].title, QStringLiteral("Select an folder to search in:"));
    QCOMPARE(fake.calls[0].owner, &owner);
    QCOMPARE(fake.calls[0].initialDir, QString()); // the desktop: the whole tree
}

void TestFiles::specialFolders()
{
    // The environment belongs to the whole process, so both values are kept here and put back at
    // the end.
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QString home = P("home");
    QVERIFY(QDir().mkpath(home + "/.config"));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + "/.config"));
    // The folder names differ from the usual English ones, so a matching result must come from
    // this file, with $HOME replaced by the scratch home.
    Touch(home + "/.config/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Musik\"\nXDG_TEMPLATES_DIR=\"$HOME/Vorlagen\"\n");

    using namespace modBrowseForFolder;
    QCOMPARE(GetSpecialFolderPath(CSIDL_PROFILE), home);
    QCOMPARE(GetSpecialFolderPath(CSIDL_MYMUSIC | CSIDL_FLAG_CREATE), home + "/Musik");
    QVERIFY(QFileInfo(home + "/Musik").isDir()); // made when missing
    // Without the create flag the path is returned although nothing here has made the folder.
    QCOMPARE(GetSpecialFolderPath(CSIDL_TEMPLATES), home + "/Vorlagen");
    QCOMPARE(GetSpecialFolderPath(CSIDL_APPDATA), home + "/.config");
    QCOMPARE(GetSpecialFolderPath(0x0024), QString()); // the Windows folder: none here
    QCOMPARE(GetSpecialFolderPath(-1), QString());

    // A root folder other than the desktop roots the chooser there.
    ui::FakeDialogService fake;
    // No answer is queued and the result is ignored; only the starting folder recorded by the fake
    // matters.
    BrowseForFolder(fake, nullptr, "t", 0, CSIDL_MYMUSIC);
    QCOMPARE(fake.calls[0].initialDir, home + "/Musik");

    qputenv("HOME", oldHome);
    // A null value means the variable was not set at all, which differs from set but empty, so it
    // is removed again.
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

// Makes the application object that the widgets need and then runs the slots. The moc output is
// included after it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestFiles)
#include "test_files.moc"
