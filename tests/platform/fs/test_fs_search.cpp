// The FindFirstFile-like search over trees that the test makes in a scratch folder.

#include "platform/fs/FileSearch.h"
#include "platform/fs/NativePath.h"
#include "platform/fs/ReadOnlyFile.h"

#include <QtTest>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace winfs;

namespace {

// Builds small trees in a temporary folder and checks the Windows-style answers that winfs gives
// about them: wildcard matches, sorted listings, attribute bits, times and reads at an offset.
// init makes a new folder for each test function and data row, so tests do not see one another's
// files, and P leads into it. Different routes to the same fact are held against each other: First
// and Next, FindAll, ListFolder and GetFileAttributes have to agree. Expected lists are written in
// search order, so a changed sort breaks several tests at once.
QStringList Names(const std::vector<FindEntry>& entries)
{
    QStringList names;
    for (const FindEntry& e : entries)
        names << e.Name;
    return names;
}

// Makes missing parent folders and empties a file that already exists. A failed QVERIFY2 leaves
// this helper but not the calling test, which runs on although it is already marked as failed. The
// file closes on return, so its content is there for the next step.
void Touch(const QString& path, const QByteArray& content = QByteArray())
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(content);
}

} // namespace

class TestFsSearch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void matchesPattern_data();
    void matchesPattern();
    void searchOrderAndDots();
    void searchFilters_data();
    void searchFilters();
    void attributes();
    void folderListing();
    void readOnlyFile();
    void namesThatAreNoUtf8();
    void readOnlyAttribute();
    void missingFolderAndBadPatterns();
    void fileTimesAndSizes();
    void fileInformation();
    void volumeData();

private:
    // Keeps a trailing slash, which the tests need to ask for a name as a folder, as in "folder/".
    QString P(const QString& rel) const { return dir_->filePath(rel); }
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestFsSearch::init()
{
    // The assignment destroys the previous QTemporaryDir, which deletes its folder and all that
    // the last test made there.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestFsSearch::matchesPattern_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("match");
    QTest::newRow("extension any case") << "SONG.MP3" << "*.mp3" << true;
    QTest::newRow("other extension") << "song.mp2" << "*.mp3" << false;
    QTest::newRow("extension is the end") << "song.mp3.txt" << "*.mp3" << false;
    QTest::newRow("question mark is one character") << "a1.ini" << "a?.ini" << true;
    QTest::newRow("question mark is not none") << "a.ini" << "a?.ini" << false;
    QTest::newRow("star matches nothing") << ".mp3" << "*.mp3" << true;
    // The pattern rules here are those of Windows, not of a Unix shell: "*.*" does not demand a
    // dot, "a.*" accepts "a", and "*." means a name without an extension.
    QTest::newRow("star-dot-star matches a name without dot") << "README" << "*.*" << true;
    QTest::newRow("name-dot-star matches the bare name") << "a" << "a.*" << true;
    QTest::newRow("star-dot matches a name without dot") << "README" << "*." << true;
    QTest::newRow("star-dot refuses an extension") << "a.txt" << "*." << false;
    QTest::newRow("exact name any case") << "Platinum.INI" << "platinum.ini" << true;
    QTest::newRow("non-ASCII letters fold") << QString::fromUtf8("ÉTÉ.mp3") << QString::fromUtf8("été.*") << true;
    // For example, the first star takes "abc", "ab" matches, the second star takes nothing and "d"
    // ends the name. A matcher that settles on the first "ab" must let the second star stretch
    // over "cab".
    QTest::newRow("several stars") << "abcabd" << "*ab*d" << true;
    QTest::newRow("empty name") << "" << "*" << true;
}

void TestFsSearch::matchesPattern()
{
    QFETCH(QString, name);
    QFETCH(QString, pattern);
    QFETCH(bool, match);
    QCOMPARE(MatchesPattern(name, pattern), match);
}

void TestFsSearch::searchOrderAndDots()
{
    // Made in an order unlike the expected one: the search sorts.
    for (const char* name : {"b.mp3", "a.MP3", "C.txt", "A.mp3", "_x", "10.mp3", "9.mp3"})
        Touch(P(name));
    QDir().mkpath(P("Bdir"));
    // Letters compare without case, and "_" (0x5F) comes before "a" (0x61) though after "Z"
    // (0x5A), so names are ordered as if in lower case. Equal names fall back on the exact
    // characters, "A.mp3" before "a.MP3". Digits are plain characters, hence "10" before "9".
    const QStringList expected = {".", "..", "10.mp3", "9.mp3", "_x", "A.mp3", "a.MP3", "b.mp3", "Bdir", "C.txt"};
    QCOMPARE(Names(FindAll(P("*"))), expected);

    FileSearch search;
    FindEntry e;
    QStringList stepped;
    // First already delivers an entry, so each round stores e before Next overwrites it.
    for (bool more = search.First(P("*.*"), e); more; more = search.Next(e))
        stepped << e.Name;
    search.Close();
    QCOMPARE(stepped, expected);
    // A closed search must answer false rather than go on with the old list.
    QVERIFY(!search.Next(e));
}

void TestFsSearch::searchFilters_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("mp3 in any case, folders too") << "*.mp3" << QStringList{"Loud.MP3", "quiet.mp3", "x.mp3"};
    QTest::newRow("star-dot: names without extension") << "*." << QStringList{".", "..", "README"};
    QTest::newRow("exact name") << "loud.mp3" << QStringList{"Loud.MP3"};
    QTest::newRow("folder matches too") << "x.*" << QStringList{"x.mp3"};
    QTest::newRow("folder ending in slash: no name to match") << "" << QStringList{};
}

void TestFsSearch::searchFilters()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, names);
    Touch(P("Loud.MP3"));
    Touch(P("quiet.mp3"));
    Touch(P("README"));
    QDir().mkpath(P("x.mp3"));
    // Joined by hand so that the empty pattern still leaves a path ending in a slash.
    QCOMPARE(Names(FindAll(dir_->path() + u'/' + pattern)), names);
}

void TestFsSearch::attributes()
{
    Touch(P("plain.mp3"), "abc");
    Touch(P(".hidden"));
    QDir().mkpath(P("folder"));
    // QFile::link makes symbolic links. The attributes then describe the target, with
    // AttrReparsePoint added for the link itself.
    QVERIFY(QFile::link(P("folder"), P("folderlink")));
    QVERIFY(QFile::link(P("plain.mp3"), P("filelink")));
    QVERIFY(QFile::link(P("nothing"), P("dangling")));
    // A FIFO is neither a regular file nor a folder, the case that has to come out as AttrSystem.
    QCOMPARE(mkfifo(QFile::encodeName(P("fifo")).constData(), 0600), 0);

    QCOMPARE(GetFileAttributes(P("plain.mp3")), uint32_t(AttrArchive));
    QCOMPARE(GetFileAttributes(P(".hidden")), uint32_t(AttrArchive | AttrHidden));
    QCOMPARE(GetFileAttributes(P("folder")), uint32_t(AttrDirectory));
    QCOMPARE(GetFileAttributes(P("folder/")), uint32_t(AttrDirectory));
    QCOMPARE(GetFileAttributes(P("folderlink")), uint32_t(AttrDirectory | AttrReparsePoint));
    QCOMPARE(GetFileAttributes(P("filelink")), uint32_t(AttrArchive | AttrReparsePoint));
    QCOMPARE(GetFileAttributes(P("fifo")), uint32_t(AttrSystem));
    QCOMPARE(GetFileAttributes(P("nothing")), InvalidAttributes);
    QCOMPARE(GetFileAttributes(QString()), InvalidAttributes);
    // A dangling link is there as an entry, but names no file.
    QVERIFY(GetFileAttributes(P("dangling")) & AttrSystem);
    QVERIFY(GetFileAttributes(P("dangling")) & AttrReparsePoint);

    // The search gives the same bits.
    for (const FindEntry& e : FindAll(P("*")))
        if (e.Name != u"." && e.Name != u"..")
            QCOMPARE(e.Attributes, GetFileAttributes(P(e.Name)));
}

void TestFsSearch::folderListing()
{
    // One pass over a folder: the names in search order, and what each names.
    Touch(P("b.mp3"), "abc");
    Touch(P("A.mp3"));
    QDir().mkpath(P("folder"));
    QVERIFY(QFile::link(P("folder"), P("folderlink")));
    QVERIFY(QFile::link(P("b.mp3"), P("filelink")));
    QVERIFY(QFile::link(P("nothing"), P("dangling")));
    QCOMPARE(mkfifo(QFile::encodeName(P("fifo")).constData(), 0600), 0);

    QStringList names;
    std::vector<uint32_t> kinds;
    for (const FolderEntry& e : ListFolder(dir_->path() + u'/')) {
        names << e.Name;
        kinds.push_back(e.Kind);
    }
    QCOMPARE(names, QStringList({".", "..", "A.mp3", "b.mp3", "dangling", "fifo", "filelink", "folder", "folderlink"}));
    // Runs in step with the names above: the entry at each index tells the kind of the name at
    // that index.
    const std::vector<uint32_t> expected = {AttrDirectory, AttrDirectory, AttrArchive, AttrArchive,
                                            AttrSystem | AttrReparsePoint, AttrSystem, AttrArchive | AttrReparsePoint,
                                            AttrDirectory, AttrDirectory | AttrReparsePoint};
    QCOMPARE(kinds, expected);
    QCOMPARE(names, Names(FindAll(P("*"))));

    QVERIFY(ListFolder(P("nope/")).empty());
    // The trailing slash asks for a folder, so a plain file gives an empty list, just as a missing
    // folder does.
    QVERIFY(ListFolder(P("b.mp3/")).empty());
    // The root lists no "." and "..", as FindAll does not.
    for (const FolderEntry& e : ListFolder(QStringLiteral("/")))
        QVERIFY(e.Name != u"." && e.Name != u"..");
}

void TestFsSearch::readOnlyFile()
{
    Touch(P("f.bin"), "0123456789");
    const ReadOnlyFile file(P("f.bin"));
    QVERIFY(file.IsOpen());
    QCOMPARE(file.Size(), int64_t(10));
    // The arguments are offset and count: three bytes from offset 2. At the end of the file or
    // before its start, the result is empty.
    QCOMPARE(file.ReadAt(2, 3), QByteArray("234"));
    QCOMPARE(file.ReadAt(8, 100), QByteArray("89")); // cut at the end
    QCOMPARE(file.ReadAt(10, 4), QByteArray());
    QCOMPARE(file.ReadAt(-1, 4), QByteArray());

    QDir().mkpath(P("folder"));
    // The system lets a folder be opened for reading, so ReadOnlyFile has to look at the type to
    // refuse it.
    QVERIFY(!ReadOnlyFile(P("folder")).IsOpen());
    QVERIFY(!ReadOnlyFile(P("missing")).IsOpen());
    QVERIFY(!ReadOnlyFile(QString()).IsOpen());
    // A FIFO without a writer neither blocks the open nor gives bytes.
    QCOMPARE(mkfifo(QFile::encodeName(P("fifo")).constData(), 0600), 0);
    const ReadOnlyFile fifo(P("fifo"));
    QCOMPARE(fifo.Size(), int64_t(0));
    QCOMPARE(fifo.ReadAt(0, 10), QByteArray());
}

void TestFsSearch::namesThatAreNoUtf8()
{
    // "café.mp3" as an old Latin-1 archive has it, beside the same name in UTF-8.
    const QByteArray folder = QFile::encodeName(dir_->path()) + '/';
    for (const QByteArray& name : {QByteArray("caf\xE9.mp3"), QByteArray("caf\xC3\xA9.mp3")}) {
        QFile f;
        // Opened by its bytes, because the lone byte E9 is no valid UTF-8 and the test should not
        // lean on Qt to encode such a name.
        const int fd = ::open((folder + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0 && f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        // Each file holds its own name, so a later read shows which of the two was opened.
        f.write(name);
    }
    // A byte that is not valid UTF-8 is kept as 0xDC00 plus the byte: E9 becomes 0xDCE9. A lone
    // surrogate does not occur in well-formed text, so NativePath can turn it back into the same
    // byte.
    const QString latin = QStringLiteral("caf") + QChar(0xDCE9) + QStringLiteral(".mp3");
    const QString utf8 = QString::fromUtf8("café.mp3");

    // Both names match the pattern and stay separate entries. U+00E9 sorts before 0xDCE9, so the
    // UTF-8 name comes first.
    QCOMPARE(Names(FindAll(P("*.mp3"))), QStringList({utf8, latin}));
    QCOMPARE(GetFileAttributes(P(latin)), uint32_t(AttrArchive));
    const ReadOnlyFile file(P(latin));
    QVERIFY(file.IsOpen());
    QCOMPARE(file.ReadAt(0, 100), QByteArray("caf\xE9.mp3"));

    QCOMPARE(NativePath(latin), QByteArray("caf\xE9.mp3"));
    QCOMPARE(NativePath(utf8), QByteArray("caf\xC3\xA9.mp3"));
    QCOMPARE(PathFromNative("caf\xE9.mp3"), latin);
    QCOMPARE(PathFromNative("caf\xC3\xA9.mp3"), utf8);
    QCOMPARE(PathFromNative("\xEF\xBB\xBF" "a\xE9"), QString(QChar(0xFEFF)) + "a" + QChar(0xDCE9)); // no byte-order mark
    // These three bytes would decode to the surrogate U+D800, which UTF-8 forbids. Each is
    // therefore kept as a raw byte of its own, and the way back gives the same three bytes.
    const QChar surrogateBytes[] = {QChar(0xDCED), QChar(0xDCA0), QChar(0xDC80)};
    QCOMPARE(PathFromNative("\xED\xA0\x80"), QString(surrogateBytes, 3)); // no encoded surrogate
    QVERIFY(HasRawBytes(latin));
    for (int lead = 0; lead < 9; ++lead) { // the byte at every place of a longer path
        QVERIFY(HasRawBytes(QString(lead, u'x') + QChar(0xDCE9)));
        QVERIFY(HasRawBytes(QString(lead, u'x') + QChar(0xDC80) + QStringLiteral("abc")));
        // The raw-byte range runs from 0xDC80 to 0xDCFF; 0xDC7F and 0xDD00 lie just outside it.
        // The "é" is U+00E9, whose low byte equals that of 0xDCE9, so testing the low byte alone
        // would go wrong.
        QVERIFY(!HasRawBytes(QString(lead, u'x') + QChar(0xDD00) + QChar(0xDC7F) + QString::fromUtf8("é")));
    }
    QVERIFY(!HasRawBytes(utf8));
    QVERIFY(!HasRawBytes(QString::fromUtf8("\U0001F3B5"))); // a pair is no raw byte
    // Shown as Windows-1252: "é", and "’" for 0x92.
    QCOMPARE(DisplayPath(latin), utf8);
    QCOMPARE(DisplayPath(PathFromNative("it\x92s")), QString::fromUtf8("it’s"));
    // Both names are shown alike, so a displayed path cannot be turned back into the file it came
    // from.
    QCOMPARE(DisplayPath(utf8), utf8);
}

void TestFsSearch::readOnlyAttribute()
{
    Touch(P("ro.mp3"));
    QVERIFY(SetFileAttributes(P("ro.mp3"), AttrArchive | AttrReadOnly));
    // Read-only means that owner, group and others have all lost the right to write. A new
    // QFileInfo is made for each check, so no cached rights are compared.
    QCOMPARE(QFileInfo(P("ro.mp3")).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
    QCOMPARE(GetFileAttributes(P("ro.mp3")), uint32_t(AttrArchive | AttrReadOnly));
    QVERIFY(SetFileAttributes(P("ro.mp3"), AttrArchive));
    QVERIFY(QFileInfo(P("ro.mp3")).permissions() & QFile::WriteOwner);
    QCOMPARE(GetFileAttributes(P("ro.mp3")), uint32_t(AttrArchive));
    QVERIFY(!SetFileAttributes(P("missing"), AttrReadOnly));
}

void TestFsSearch::missingFolderAndBadPatterns()
{
    QVERIFY(FindAll(P("nope/*.mp3")).empty());
    Touch(P("f.mp3"));
    QVERIFY(FindAll(P("f.mp3/*")).empty());                 // a file is no folder
    // Linux accepts at most 4096 bytes of path. The search must come back empty instead of cutting
    // the name short.
    QVERIFY(FindAll(P(QString(5000, u'x') + "/*")).empty()); // longer than any path
    FileSearch search;
    FindEntry e;
    QVERIFY(!search.First(P("nope/*"), e));
    QVERIFY(!search.Next(e));
}

void TestFsSearch::fileTimesAndSizes()
{
    Touch(P("t.mp3"), QByteArray(1234, 'x'));
    // A fixed UTC time of whole seconds keeps the result independent of the local zone and of
    // fractions of a second lost in conversion.
    const QDateTime when(QDate(2003, 4, 5), QTime(6, 7, 8), QTimeZone::utc());
    QFile f(P("t.mp3"));
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
    // One day apart from the write time, so swapped fields would be noticed.
    QVERIFY(f.setFileTime(when.addDays(1), QFileDevice::FileAccessTime));
    f.close();
    FindEntry e;
    QVERIFY(GetEntry(P("t.mp3"), e));
    QCOMPARE(e.Size, int64_t(1234));
    QCOMPARE(DateTimeFromFileTime(e.LastWriteTime), when);
    QCOMPARE(DateTimeFromFileTime(e.LastAccessTime), when.addDays(1));
    // The test does not set the creation time, so all it can ask is that one is given.
    QVERIFY(e.CreationTime != 0);
    QCOMPARE(e.LastWriteTime, FileTimeFromDateTime(when));
    // File times count from the start of 1601 in UTC, so 0 is a valid date here and not a null
    // one.
    QCOMPARE(DateTimeFromFileTime(0), QDateTime(QDate(1601, 1, 1), QTime(0, 0), QTimeZone::utc()));

    // Sizes beyond 32 bits (a sparse file).
    Touch(P("big.bin"));
    // Cut to 32 bits, this size would come back as 705,032,704. Resizing leaves a hole, so the
    // test needs next to no disk space.
    QVERIFY(QFile::resize(P("big.bin"), 5'000'000'000LL));
    QVERIFY(GetEntry(P("big.bin"), e));
    QCOMPARE(e.Size, int64_t(5'000'000'000LL));
}

void TestFsSearch::fileInformation()
{
    Touch(P("i.mp3"), "12345");
    QVERIFY(QFile::link(P("i.mp3"), P("second")));
    FileInformation info;
    QVERIFY(GetFileInformation(P("i.mp3"), info));
    QCOMPARE(info.Size, int64_t(5));
    // The link made above is symbolic and adds no name to the file itself; a hard link would make
    // this 2.
    QCOMPARE(info.NumberOfLinks, 1u);
    QCOMPARE(info.Attributes, uint32_t(AttrArchive));
    QVERIFY(info.FileIndex != 0);
    QVERIFY(info.LastWriteTime != 0);
    uint32_t serial = 0;
    QVERIFY(GetVolumeSerial(P("i.mp3"), serial));
    QCOMPARE(info.VolumeSerialNumber, serial);

    FileInformation viaLink;
    QVERIFY(GetFileInformation(P("second"), viaLink));
    // The link is followed: the same index means that the information describes the target.
    QCOMPARE(viaLink.FileIndex, info.FileIndex);

    for (const QString& bad : {P("missing"), dir_->path(), QString()}) {
        FileInformation none;
        // A leftover value, to show that a failed call clears the result instead of leaving old
        // data in it. A folder counts as a failure too, like a missing file or an empty path.
        none.Size = 99;
        QVERIFY(!GetFileInformation(bad, none));
        QCOMPARE(none.Size, int64_t(0));
        QCOMPARE(none.LastWriteTime, FileTime(0));
        QCOMPARE(none.VolumeSerialNumber, 0u);
    }
}

void TestFsSearch::volumeData()
{
    VolumeData v;
    QVERIFY(GetVolumeData(dir_->path(), v));
    QVERIFY(v.MaxComponentLength >= 255);
    QVERIFY(!v.FileSystemName.isEmpty());
    QCOMPARE(v.VolumeName, QString());
    QVERIFY(v.FileSystemFlags & 0x2);
    QVERIFY(!GetVolumeData(P("missing"), v));
    // The kind of drive depends on the machine, so the test merely rules out the answer for a path
    // that does not exist.
    QVERIFY(GetDriveType(dir_->path()) != DriveNoRootDir);
    QCOMPARE(GetDriveType(P("missing")), uint32_t(DriveNoRootDir));
}

// No application object is created: nothing here waits for events.
QTEST_APPLESS_MAIN(TestFsSearch)
#include "test_fs_search.moc"
