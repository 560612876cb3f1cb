// The playlist file: its bytes, round trips, damaged and foreign files, and saves that replace
// the earlier file only when the new one is complete. Plain functions over records: no window, no
// program state and no application object take part.

#include "PlaylistRecords.h"
#include "ReplacementFaults.h"

#include "playlist/PlaylistFile.h"
#include "playlist/clsDatafile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstdlib>
#include <new>
#include <QThreadPool>

#include <algorithm>
#include <sys/stat.h>

using testsupport::Record;

namespace {

// The allocations of operator new in this program, counted while a FailingAllocation is armed:
// the nth one throws std::bad_alloc, as when the memory runs out there.
std::atomic<int> allocationsToFail{0};

class FailingAllocation {
public:
    explicit FailingAllocation(int nth) { allocationsToFail = nth; }
    ~FailingAllocation() { allocationsToFail = 0; }
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;
    bool Fired() const { return allocationsToFail < 0; }
};

} // namespace

void* operator new(std::size_t size)
{
    if (allocationsToFail > 0 && --allocationsToFail == 0) {
        allocationsToFail = -1;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

// A list of many thousand entries, more than one batch of the reader and more than one part of
// its file: texts of every length, shared and unshared, ASCII and not, a path byte that is no
// UTF-8, lengths of every size.
RecordArray ManyRecords(int count)
{
    const QString e = QString::fromUtf8("\xC3\xA9");
    RecordArray records;
    for (int i = 0; i < count; ++i) {
        QString name = QString::number(i) + (i % 3 ? QString(i % 150, 'n') : e.repeated(i % 60)) + ".mp3";
        if (i % 997 == 0)
            name += QChar(0xDC00 + 0xE9); // a Latin-1 byte of the file system's own
        records.push_back(Record((i % 101 ? "/music/" : "/music/folder/") + name, (i * 7919) % (1 << 28),
                                 QString("Title %1 ").arg(i) + QString(i % 90, 't'),
                                 i % 13 ? QString("Artist %1").arg(i % 61) : QString(),
                                 i % 5 ? QString("Album ") + e + QString::number(i % 211) : QString(),
                                 QStringList{"Rock", "Jazz", e + "lectro", ""}.at(i % 4)));
    }
    return records;
}

// The entries of a playlist file read one field after the other from the start, as a reader
// without batches reads them: what the batched load must give, also for a file cut anywhere.
RecordArray ReadOneByOne(const QString& name, QString& base)
{
    clsDatafile file;
    file.setFilename(name);
    file.OpenForReading();
    int32_t magic = 7;
    file.ReadStrFixed(magic);
    const int32_t count = file.ReadLong();
    base = file.ReadPathStr();
    RecordArray entries(1);
    clsDatafile::SharedTexts shared;
    for (int32_t i = 1; i <= count; ++i) {
        PlaylistEntry& record = entries.emplace_back();
        record.Path = file.ReadPathStrAfter(base);
        record.Seconds = file.ReadLong();
        record.Title = file.ReadStr();
        record.Artist = file.ReadSharedStr(shared);
        record.Album = file.ReadSharedStr(shared);
        record.Genre = file.ReadSharedStr(shared);
    }
    return entries;
}

// Expected bytes, built from pieces: texts get their length byte, numbers their four 7-bit groups.
QByteArray text(const QByteArray& bytes)
{
    return char(bytes.size()) + bytes;
}
QByteArray number(int32_t v)
{
    QByteArray b(4, '\0');
    b[0] = char((v >> 21) & 0x7F);
    b[1] = char((v >> 14) & 0x7F);
    b[2] = char((v >> 7) & 0x7F);
    b[3] = char(v & 0x7F);
    return b;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

bool sameRecord(const PlaylistEntry& a, const PlaylistEntry& b)
{
    return a.Path == b.Path && a.Seconds == b.Seconds && a.Title == b.Title && a.Artist == b.Artist
        && a.Album == b.Album && a.Genre == b.Genre && a.Deleted == 0 && b.Deleted == 0;
}

const QByteArray OldList = QByteArray("SAMPEXT") + number(1) + text("/old/") + text("a.mp3") + number(7) + text("T") +
                           text("") + text("") + text("");

} // namespace

Q_DECLARE_METATYPE(PlaylistEntry)

class TestPlaylistFile : public QObject {
    Q_OBJECT

private slots:
    void init();

    void everySaveFaultKeepsTheOldFile_data();
    void everySaveFaultKeepsTheOldFile();
    void killBeforeTheRenameKeepsTheOldFile();

    void savedBytes_data();
    void savedBytes();
    void roundTripInRecordOrder();
    void longPlaylistRoundTrip();
    void manyBatchesRoundTrip();
    void manyBatchesCutShort_data();
    void manyBatchesCutShort();
    void loadedRecordsStayWhatTheFileHeld_data();
    void loadedRecordsStayWhatTheFileHeld();
    void readsNumbersAndForeignTexts();
    void truncatedFilesLoad_data();
    void truncatedFilesLoad();
    void refusedFilesChangeNothing_data();
    void refusedFilesChangeNothing();
    void textLimitOnSave_data();
    void textLimitOnSave();
    void failedSaveKeepsTheOldFile();
    void saveOutOfMemoryKeepsTheOldFile();
    void saveReplacesByRename();
    void datafilePositions();
    void datafileReadsAheadAndSeesItsWrites();
    void datafileMappedBytesOfAShortenedFileReadAsZeros();

private:
    QString path(const QString& name) const { return m_dir.path() + "/" + name; }
    QStringList filesInDir() const { return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    // The playlist the test saves from and loads into: element 0 empty, then the records.
    void setModel(const QString& basePath, const RecordArray& records)
    {
        m_basePath = basePath;
        m_entries.assign(1, PlaylistEntry());
        m_entries.insert(m_entries.end(), records.begin(), records.end());
    }
    int32_t upperBound() const { return int32_t(m_entries.size()) - 1; }
    // A list long enough that a save writes its file in several blocks.
    void setLongModel()
    {
        RecordArray records;
        for (int i = 1; i <= 3000; ++i)
            records.push_back(Record(QString("/music/album %1/song %2.mp3").arg(i / 12).arg(i), i,
                                     QString("Title %1").arg(i), "Artist", QString("Album %1").arg(i / 12), "Rock"));
        setModel("/music/", records);
    }
    bool save(const QString& name) const { return PlaylistFile::Save(name, m_entries, m_basePath); }
    bool load(const QString& name) { return PlaylistFile::Load(name, m_entries, m_basePath, *QThreadPool::globalInstance()); }

    QTemporaryDir m_dir;
    QString m_basePath;
    RecordArray m_entries;
};

void TestPlaylistFile::init()
{
    QVERIFY(m_dir.isValid());
    QDir dir(m_dir.path());
    for (const QString& name : filesInDir())
        QVERIFY(QFileInfo(path(name)).isDir() ? QDir(path(name)).removeRecursively() : dir.remove(name));
    setModel("", {});
}

void TestPlaylistFile::everySaveFaultKeepsTheOldFile_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("nth");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("partial");
    QTemporaryDir scratch;
    const QString name = scratch.filePath("count.playlist");
    writeFile(name, OldList);
    setLongModel();
    const auto faults = testsupport::FaultsOf([&] { QVERIFY(save(name)); });
    QVERIFY(faults.size() > 2 * 8); // more than one write
    for (const testsupport::ReplacementFault& fault : faults)
        QTest::newRow(fault.Name().constData()) << int(fault.Step) << fault.Nth << fault.Error << fault.Partial;
}

// A save killed with everything written, before its rename: the earlier file keeps its bytes; the
// new file the dead save left is removed by the next save, which replaces the file.
void TestPlaylistFile::killBeforeTheRenameKeepsTheOldFile()
{
    const QString name = path("current.playlist");
    writeFile(name, OldList);
    setLongModel();
    QVERIFY(testsupport::KilledAt(testsupport::ReplacementStep::Rename, 1,
                                  [&] { save(name); }));
    QCOMPARE(readAll(name), OldList);
    QCOMPARE(testsupport::StrayNewFiles(m_dir.path()).size(), 1);
    QVERIFY(save(name));
    QVERIFY(load(name));
    QCOMPARE(upperBound(), 3000);
    QCOMPARE(filesInDir(), QStringList{"current.playlist"});
}

// A save that runs out of memory on the way, at each allocation it makes in turn: it answers
// false as any failed save does (instead of throwing out of the program's shut-down), the file
// is whole and nothing is left beside it.
void TestPlaylistFile::saveOutOfMemoryKeepsTheOldFile()
{
    const QString name = path("current.playlist");
    setLongModel();
    QVERIFY(save(path("reference.playlist")));
    const QByteArray complete = readAll(path("reference.playlist"));
    QVERIFY(QFile::remove(path("reference.playlist")));
    int failed = 0;
    for (int nth = 1;; ++nth) {
        writeFile(name, OldList);
        bool saved = false;
        {
            const FailingAllocation failing(nth);
            saved = save(name);
            if (!failing.Fired())
                break;
        }
        ++failed;
        QVERIFY(!saved);
        // Whole: the earlier file, or the new one where only the steps after its rename failed.
        const QByteArray now = readAll(name);
        QVERIFY2(now == OldList || now == complete, qPrintable(QString("allocation %1").arg(nth)));
        QVERIFY2(filesInDir() == QStringList{"current.playlist"},
                 qPrintable(QString("allocation %1: ").arg(nth) + filesInDir().join(", ")));
    }
    QVERIFY(failed > 0);
    QVERIFY(load(name)); // the save that had its memory
    QCOMPARE(upperBound(), 3000);
}

// ENOSPC and EIO at each write (also cut short first), the flush and the rename of a save: the
// save fails, the earlier file keeps its bytes and nothing is left beside it.
void TestPlaylistFile::everySaveFaultKeepsTheOldFile()
{
    QFETCH(int, step);
    QFETCH(int, nth);
    QFETCH(int, error);
    QFETCH(bool, partial);
    const QString name = path("current.playlist");
    setLongModel();
    QVERIFY(save(path("reference.playlist")));
    const QByteArray complete = readAll(path("reference.playlist"));
    writeFile(name, OldList);

    testsupport::FaultyCalls calls(testsupport::ReplacementStep(step), nth, error, partial);
    bool saved;
    {
        testsupport::ScopedReplacementCalls use(calls);
        saved = save(name);
    }
    QVERIFY(calls.Fired());
    QVERIFY(!saved);
    if (testsupport::ReplacementStep(step) == testsupport::ReplacementStep::SyncFolder)
        QCOMPARE(readAll(name), complete); // renamed; only the folder's flush failed
    else
        QCOMPARE(readAll(name), OldList);
    QCOMPARE(filesInDir(), (QStringList{"current.playlist", "reference.playlist"}));
    QCOMPARE(upperBound(), 3000); // the model is unchanged
}

void TestPlaylistFile::savedBytes_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QList<PlaylistEntry>>("records");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("one record, base path taken off")
        << "C:\\M\\" << QList<PlaylistEntry>{Record("C:\\M\\a.mp3", 200, "T")}
        << QByteArray("SAMPEXT" "\x00\x00\x00\x01" "\x05" "C:\\M\\" "\x05" "a.mp3" "\x00\x00\x01\x48"
                      "\x01" "T" "\x00" "\x00" "\x00", 32);
    QTest::newRow("empty base stores paths whole")
        << "" << QList<PlaylistEntry>{Record("/m/a.mp3", 3600, "", "Art", "Alb", "Rock")}
        << QByteArray("SAMPEXT") + number(1) + text("") + text("/m/a.mp3") + QByteArray("\x00\x00\x1C\x10", 4)
               + text("") + text("Art") + text("Alb") + text("Rock");
    QTest::newRow("path outside the base stored whole")
        << "/m/" << QList<PlaylistEntry>{Record("/m/x/a.mp3", 0), Record("/other/b.mp3", 1)}
        << QByteArray("SAMPEXT") + number(2) + text("/m/") + text("x/a.mp3") + number(0) + text("") + text("")
               + text("") + text("") + text("/other/b.mp3") + number(1) + text("") + text("") + text("") + text("");
    // 2^28 seconds or more (damaged input only) are stored as the largest the file holds.
    QTest::newRow("largest and capped numbers")
        << "" << QList<PlaylistEntry>{Record("a", 268435455), Record("b", 268435456 + 5), Record("c", 2147483647)}
        << QByteArray("SAMPEXT") + number(3) + text("") + text("a") + QByteArray("\x7F\x7F\x7F\x7F") + text("")
               + text("") + text("") + text("") + text("b") + QByteArray("\x7F\x7F\x7F\x7F") + text("") + text("")
               + text("") + text("") + text("c") + QByteArray("\x7F\x7F\x7F\x7F") + text("") + text("") + text("")
               + text("");
    QTest::newRow("length byte counts UTF-8 bytes")
        << "/m/" << QList<PlaylistEntry>{Record(QString::fromUtf8("/m/caf\xC3\xA9.mp3"), 1, QString::fromUtf8("\xE2\x82\xAC"))}
        << QByteArray("SAMPEXT") + number(1) + text("/m/") + text("caf\xC3\xA9.mp3") + number(1)
               + text("\xE2\x82\xAC") + text("") + text("") + text("");
    QTest::newRow("a leading U+FEFF is part of a text")
        << "/m/" << QList<PlaylistEntry>{Record(QString::fromUtf8("/m/\xEF\xBB\xBF" "a.mp3"), 1, QChar(0xFEFF) + QString("T"))}
        << QByteArray("SAMPEXT") + number(1) + text("/m/") + text("\xEF\xBB\xBF" "a.mp3") + number(1)
               + text("\xEF\xBB\xBF" "T") + text("") + text("") + text("");
    QTest::newRow("no records") << "" << QList<PlaylistEntry>{}
                                << QByteArray("SAMPEXT\x00\x00\x00\x00\x00", 12);
}

void TestPlaylistFile::savedBytes()
{
    QFETCH(QString, base);
    QFETCH(QList<PlaylistEntry>, records);
    QFETCH(QByteArray, bytes);

    setModel(base, RecordArray(records.begin(), records.end()));
    QVERIFY(save(path("list.playlist")));
    QCOMPARE(readAll(path("list.playlist")), bytes);
    QCOMPARE(filesInDir(), QStringList{"list.playlist"});

    // Reading it back gives the same records and base path.
    setModel("/elsewhere/", {Record("/elsewhere/z.mp3", 9)});
    QVERIFY(load(path("list.playlist")));
    QCOMPARE(m_basePath, base);
    QCOMPARE(upperBound(), int32_t(records.size()));
    for (qsizetype i = 0; i < records.size(); ++i) {
        PlaylistEntry expected = records[i];
        expected.Seconds = std::min(expected.Seconds, 268435455); // the largest the file holds
        if (!expected.Path.startsWith(base)) // the reader puts the base in front of every path
            expected.Path = base + expected.Path;
        QVERIFY2(sameRecord(m_entries[size_t(i) + 1], expected), qPrintable(expected.Path));
    }
}

void TestPlaylistFile::roundTripInRecordOrder()
{
    // Records in the order they were added; the rows may have been sorted, the file keeps this order.
    const RecordArray records = {
        Record("/music/z/last.mp3", 61, "Zulu", "Zed", "Zeta", "Rock"),
        Record("/music/a/first.mp3", 0, QString::fromUtf8("T\xC3\xADtulo"), "", "", ""),
        Record("/music/m/mid.mp3", 7200, "", "Artist only", "", "Blues"),
        Record("/music/a/dup.mp3", 5, QString(255, 'x'), "", "", ""),
    };
    setModel("/music/", records);
    QVERIFY(save(path("order.playlist")));
    const QByteArray first = readAll(path("order.playlist"));

    setModel("", {});
    QVERIFY(load(path("order.playlist")));
    QCOMPARE(m_basePath, QString("/music/"));
    QCOMPARE(upperBound(), 4);
    for (size_t i = 0; i < records.size(); ++i)
        QVERIFY2(sameRecord(m_entries[i + 1], records[i]), qPrintable(records[i].Path));

    // Saving what was loaded writes the same bytes again.
    QVERIFY(save(path("order.playlist")));
    QCOMPARE(readAll(path("order.playlist")), first);
}

void TestPlaylistFile::longPlaylistRoundTrip()
{
    // Far more bytes than the reader fetches and the writer collects at a time, with texts of
    // every length up to 255 bytes, some of two-byte characters, lying across those blocks.
    const QString base = "/music/";
    const QString e = QString::fromUtf8("\xC3\xA9");
    RecordArray records;
    QByteArray expected = QByteArray("SAMPEXT") + number(3000) + text(base.toUtf8());
    for (int i = 0; i < 3000; ++i) {
        const QString name = QString::number(i) + (i % 3 ? QString(i % 240, 'n') : e.repeated(i % 120)) + ".mp3";
        const QString title = QString("Title %1 ").arg(i) + QString(i % 200, 't');
        const QString artist = QString("Artist %1").arg(i % 7);
        const QString album = i % 5 ? QString("Album %1").arg(i % 11) : QString();
        const QString genre = QStringList{"Rock", "Jazz", e + "lectro"}.at(i % 3);
        records.push_back(Record(base + name, i * 61, title, artist, album, genre));
        expected += text(name.toUtf8()) + number(i * 61) + text(title.toUtf8()) + text(artist.toUtf8())
                  + text(album.toUtf8()) + text(genre.toUtf8());
    }
    QVERIFY(expected.size() > 4 * 65536);
    setModel(base, records);
    QVERIFY(save(path("long.playlist")));
    QCOMPARE(readAll(path("long.playlist")), expected);

    setModel("", {});
    QVERIFY(load(path("long.playlist")));
    QCOMPARE(m_basePath, base);
    QCOMPARE(upperBound(), 3000);
    for (size_t i = 0; i < records.size(); ++i)
        QVERIFY2(sameRecord(m_entries[i + 1], records[i]), qPrintable(records[i].Path));

    // Equal artist, album and genre texts read in one batch are one copy; other texts are not
    // merged.
    const PlaylistEntry& a = m_entries[1 + 22];
    const PlaylistEntry& b = m_entries[1 + 22 + 7 * 11 * 3];
    QCOMPARE(a.Album, b.Album);
    QCOMPARE(a.Artist.constData(), b.Artist.constData());
    QCOMPARE(a.Album.constData(), b.Album.constData());
    QCOMPARE(a.Genre.constData(), b.Genre.constData());
    QVERIFY(a.Title.constData() != b.Title.constData());
}

void TestPlaylistFile::manyBatchesRoundTrip()
{
    const RecordArray records = ManyRecords(13001);
    setModel("/music/", records);
    QVERIFY(save(path("many.playlist")));
    QVERIFY(QFileInfo(path("many.playlist")).size() > 2 * 1024 * 1024);

    setModel("/old/", {Record("/old/x.mp3", 1)});
    QVERIFY(load(path("many.playlist")));
    QCOMPARE(m_basePath, QString("/music/"));
    QCOMPARE(upperBound(), 13001);
    for (size_t i = 0; i < records.size(); ++i)
        QVERIFY2(sameRecord(m_entries[i + 1], records[i]), qPrintable(QString::number(i + 1) + " " + records[i].Path));
    QCOMPARE(m_entries[998].Path.back(), QChar(0xDC00 + 0xE9));
}

void TestPlaylistFile::manyBatchesCutShort_data()
{
    QTest::addColumn<qint64>("keep");
    // Offsets into a file of about 2.3 MB (a file with fewer bytes than entries is refused):
    // inside the first batch and the first part, around the end of a part, in later batches and
    // parts, one byte short.
    QTest::newRow("inside the first batch") << qint64(100000);
    QTest::newRow("at one part's end") << qint64(1 << 20);
    QTest::newRow("one past a part's end") << qint64((1 << 20) + 1);
    QTest::newRow("inside the third batch") << qint64(1500000);
    QTest::newRow("inside the last part") << qint64(2200000);
    QTest::newRow("one byte short") << qint64(-1);
}

void TestPlaylistFile::manyBatchesCutShort()
{
    QFETCH(qint64, keep);
    setModel("/music/", ManyRecords(13001));
    QVERIFY(save(path("cut.playlist")));
    QByteArray bytes = readAll(path("cut.playlist"));
    bytes.truncate(keep < 0 ? bytes.size() + keep : keep);
    writeFile(path("cut.playlist"), bytes);

    QString base;
    const RecordArray expected = ReadOneByOne(path("cut.playlist"), base);
    QCOMPARE(expected.size(), size_t(13002));
    setModel("/old/", {});
    QVERIFY(load(path("cut.playlist")));
    QCOMPARE(m_basePath, base);
    QCOMPARE(m_entries.size(), expected.size());
    // The lengths, known before any record is made, are those the records get.
    for (size_t i = 1; i < expected.size(); ++i)
        QCOMPARE(m_entries.SecondsOf(i), expected[i].Seconds);
    for (size_t i = 1; i < expected.size(); ++i)
        QVERIFY2(sameRecord(m_entries[i], expected[i]), qPrintable(QString::number(i)));
}

void TestPlaylistFile::loadedRecordsStayWhatTheFileHeld_data()
{
    QTest::addColumn<qint64>("keep");
    QTest::addColumn<char>("fill");
    QTest::newRow("cut to its magic") << qint64(7) << '\0';
    QTest::newRow("emptied") << qint64(0) << '\0';
    QTest::newRow("written over in place") << qint64(-1) << 'x';
}

void TestPlaylistFile::loadedRecordsStayWhatTheFileHeld()
{
    // Records not asked for until the file was changed in place (by some other program) are still
    // those the file held when it was loaded, and records changed afterwards change no other.
    QFETCH(qint64, keep);
    QFETCH(char, fill);
    const RecordArray records = ManyRecords(13001);
    setModel("/music/", records);
    QVERIFY(save(path("changed.playlist")));
    setModel("/old/", {});
    QVERIFY(load(path("changed.playlist")));
    QCOMPARE(m_entries[1].Path, records[0].Path);

    QFile file(path("changed.playlist"));
    QVERIFY(file.open(QIODevice::ReadWrite));
    if (keep >= 0) {
        QVERIFY(file.resize(keep));
    } else {
        const QByteArray other(file.size(), fill);
        QCOMPARE(file.write(other), other.size());
    }
    file.close();

    QCOMPARE(upperBound(), 13001);
    for (size_t i = 0; i < records.size(); ++i)
        QVERIFY2(sameRecord(m_entries[i + 1], records[i]), qPrintable(QString::number(i + 1)));
    // Records 2 and 63 share their artist, 3 and 7 their genre.
    QCOMPARE(m_entries[63].Artist, m_entries[2].Artist);
    m_entries[2].Artist[0] = u'X';
    m_entries[7].Genre.append(" and more");
    QCOMPARE(m_entries[63].Artist, records[62].Artist);
    QCOMPARE(m_entries[3].Genre, records[2].Genre);
}

void TestPlaylistFile::readsNumbersAndForeignTexts()
{
    // Numbers with bit 7 set count whole; a text that is not UTF-8 is read as Windows-1252.
    writeFile(path("foreign.playlist"), QByteArray("SAMPEXT") + number(2) + text("/m/") + text("a.mp3")
                                            + QByteArray("\x00\x00\x00\x80", 4) + text("Caf\xE9 \x80") + text("")
                                            + text("") + text("") + text("b.mp3") + QByteArray("\xFF\xFF\xFF\xFF")
                                            + text("") + text("") + text("") + text(""));
    QVERIFY(load(path("foreign.playlist")));
    QCOMPARE(upperBound(), 2);
    QCOMPARE(m_entries[1].Seconds, 128);
    QCOMPARE(m_entries[1].Title, QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC"));
    QCOMPARE(m_entries[2].Path, QString("/m/b.mp3"));
    QCOMPARE(m_entries[2].Seconds, 538984575);
}

void TestPlaylistFile::truncatedFilesLoad_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QList<PlaylistEntry>>("records");

    const QByteArray one = text("a.mp3") + number(200) + text("T") + text("A") + text("") + text("");
    const QByteArray two = text("b.mp3") + number(3) + text("") + text("") + text("Al") + text("G");

    QTest::newRow("only magic and count 0") << QByteArray("SAMPEXT\x00\x00\x00\x00", 11) << ""
                                            << QList<PlaylistEntry>{};
    QTest::newRow("count 3, ends after the second entry")
        << QByteArray("SAMPEXT") + number(3) + text("/m/") + one + two << "/m/"
        << QList<PlaylistEntry>{Record("/m/a.mp3", 200, "T", "A"), Record("/m/b.mp3", 3, "", "", "Al", "G"),
                                Record("/m/", 0)};
    QTest::newRow("cut inside a number")
        << QByteArray("SAMPEXT") + number(1) + text("/m/") + text("a.mp3") + QByteArray("\x00\x00\x01", 3) << "/m/"
        << QList<PlaylistEntry>{Record("/m/a.mp3", 128)};
    QTest::newRow("cut inside a text")
        << QByteArray("SAMPEXT") + number(1) + text("/m/") + text("a.mp3") + number(9) + QByteArray("\x05Tit")
        << "/m/" << QList<PlaylistEntry>{Record("/m/a.mp3", 9, "Tit")};
    QTest::newRow("bytes after the last entry are ignored")
        << QByteArray("SAMPEXT") + number(1) + text("/m/") + one + "trailing junk" << "/m/"
        << QList<PlaylistEntry>{Record("/m/a.mp3", 200, "T", "A")};
}

void TestPlaylistFile::truncatedFilesLoad()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, base);
    QFETCH(QList<PlaylistEntry>, records);

    writeFile(path("cut.playlist"), bytes);
    setModel("/old/", {Record("/old/x.mp3", 1)});
    QVERIFY(load(path("cut.playlist")));
    QCOMPARE(m_basePath, base);
    QCOMPARE(upperBound(), int32_t(records.size()));
    for (qsizetype i = 0; i < records.size(); ++i)
        QVERIFY2(sameRecord(m_entries[size_t(i) + 1], records[i]), qPrintable(records[i].Path));
    QCOMPARE(readAll(path("cut.playlist")), bytes); // a load never writes
}

void TestPlaylistFile::refusedFilesChangeNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // null: no file is written
    QTest::addColumn<bool>("folder");

    const QByteArray none;
    QTest::newRow("missing file") << "missing.playlist" << none << false;
    QTest::newRow("folder") << "folder.playlist" << none << true;
    QTest::newRow("empty file") << "empty.playlist" << QByteArray("") << false;
    QTest::newRow("shorter than the magic") << "short.playlist" << QByteArray("SAMPE") << false;
    QTest::newRow("magic in lower case") << "lower.playlist" << QByteArray("sampext\x00\x00\x00\x00\x00", 12) << false;
    QTest::newRow("foreign file") << "foreign.playlist" << QByteArray("#EXTM3U\n/m/a.mp3\n") << false;
    QTest::newRow("claims millions of entries")
        << "huge.playlist" << QByteArray("SAMPEXT") + number(4000000) + text("/m/") + text("a.mp3") + number(1)
        << false;
    QTest::newRow("claims the largest count")
        << "largest.playlist" << QByteArray("SAMPEXT\xFF\xFF\xFF\xFF\x00") << false;
    QTest::newRow("claims more entries than bytes")
        << "more.playlist" << QByteArray("SAMPEXT") + number(10) + text("") + QByteArray(9, '\0') << false;
}

void TestPlaylistFile::refusedFilesChangeNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, folder);

    if (folder)
        QVERIFY(QDir(m_dir.path()).mkdir(name));
    else if (!bytes.isNull())
        writeFile(path(name), bytes);
    const QStringList before = filesInDir();

    const RecordArray kept = {Record("/keep/a.mp3", 10, "A"), Record("/keep/b.mp3", 0)};
    setModel("/keep/", kept);
    QVERIFY(!load(path(name)));
    QCOMPARE(m_basePath, QString("/keep/"));
    QCOMPARE(upperBound(), 2);
    QVERIFY(sameRecord(m_entries[1], kept[0]));
    QVERIFY(sameRecord(m_entries[2], kept[1]));
    QCOMPARE(filesInDir(), before); // nothing created
    if (!bytes.isNull())
        QCOMPARE(readAll(path(name)), bytes);
}

void TestPlaylistFile::textLimitOnSave_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QList<PlaylistEntry>>("records");
    QTest::addColumn<QString>("loadedBase");
    QTest::addColumn<QList<PlaylistEntry>>("loaded"); // what the saved file reads back as

    const auto u = [](const char* utf8) { return QString::fromUtf8(utf8); };
    const QString e = u("\xC3\xA9");              // 2 bytes
    const QString de = u("\xD0\x94");             // Cyrillic, 2 bytes
    const QString euro = u("\xE2\x82\xAC");       // 3 bytes
    const QString smile = u("\xF0\x9F\x98\x80");  // 4 bytes, two UTF-16 units
    const auto titled = [](const QString& title) {
        return QList<PlaylistEntry>{Record("/m/first.mp3", 1), Record("/m/a.mp3", 2, title)};
    };
    QTest::newRow("title of 255") << "/m/" << titled(QString(255, 't')) << "/m/" << titled(QString(255, 't'));
    QTest::newRow("title of 256 cut to 255") << "/m/" << titled(QString(256, 't')) << "/m/" << titled(QString(255, 't'));
    QTest::newRow("128 two-byte characters") << "/m/" << titled(e.repeated(128)) << "/m/" << titled(e.repeated(127));
    QTest::newRow("127 two-byte characters and one") << "/m/" << titled(e.repeated(127) + "x") << "/m/"
                                                     << titled(e.repeated(127) + "x");
    QTest::newRow("130 Cyrillic letters") << "/m/" << titled(de.repeated(130)) << "/m/" << titled(de.repeated(127));
    QTest::newRow("three-byte characters") << "/m/" << titled(euro.repeated(86)) << "/m/" << titled(euro.repeated(85));
    QTest::newRow("four-byte characters") << "/m/" << titled(smile.repeated(64)) << "/m/" << titled(smile.repeated(63));
    QTest::newRow("artist, album and genre")
        << "/m/" << QList<PlaylistEntry>{Record("/m/a.mp3", 3, "T", QString(300, 'a'), de.repeated(200), QString(256, 'g'))}
        << "/m/" << QList<PlaylistEntry>{Record("/m/a.mp3", 3, "T", QString(255, 'a'), de.repeated(127), QString(255, 'g'))};
    QTest::newRow("stored path of 256 left out")
        << "/m/" << QList<PlaylistEntry>{Record("/m/first.mp3", 1), Record("/m/" + QString(256, 'p'), 2, "gone"),
                                         Record("/m/third.mp3", 3, "kept")}
        << "/m/" << QList<PlaylistEntry>{Record("/m/first.mp3", 1), Record("/m/third.mp3", 3, "kept")};
    QTest::newRow("stored path of 255 kept")
        << "/m/" << QList<PlaylistEntry>{Record("/m/" + QString(255, 'p'), 2)}
        << "/m/" << QList<PlaylistEntry>{Record("/m/" + QString(255, 'p'), 2)};
    // A base path that does not fit: its longest part ending in "/" that fits is stored instead.
    const QString shortBase = "/" + QString(200, 'b') + "/";
    const QString longBase = shortBase + QString(60, 'c') + "/";
    QTest::newRow("base path of 263")
        << longBase << QList<PlaylistEntry>{Record(longBase + "x.mp3", 4, "X")}
        << shortBase << QList<PlaylistEntry>{Record(longBase + "x.mp3", 4, "X")};
}

// A save never fails for one long text: tag texts are cut to 255 bytes at a character boundary,
// a record whose stored path does not fit is left out, and every other record is saved.
void TestPlaylistFile::textLimitOnSave()
{
    QFETCH(QString, base);
    QFETCH(QList<PlaylistEntry>, records);
    QFETCH(QString, loadedBase);
    QFETCH(QList<PlaylistEntry>, loaded);

    writeFile(path("limit.playlist"), QByteArray("SAMPEXT") + number(0) + text("/old/"));
    setModel(base, RecordArray(records.begin(), records.end()));
    QVERIFY(save(path("limit.playlist")));
    QCOMPARE(filesInDir(), QStringList{"limit.playlist"});
    // The model keeps its whole texts.
    QCOMPARE(upperBound(), int32_t(records.size()));
    for (qsizetype i = 0; i < records.size(); ++i)
        QVERIFY(sameRecord(m_entries[size_t(i) + 1], records[i]));

    QVERIFY(load(path("limit.playlist")));
    QCOMPARE(m_basePath, loadedBase);
    QCOMPARE(upperBound(), int32_t(loaded.size()));
    for (qsizetype i = 0; i < loaded.size(); ++i) {
        const PlaylistEntry& got = m_entries[size_t(i) + 1];
        QVERIFY2(sameRecord(got, loaded[i]), qPrintable(QString("record %1: %2 / %3").arg(i + 1).arg(got.Path, got.Title)));
    }
}

void TestPlaylistFile::failedSaveKeepsTheOldFile()
{
    setModel("/m/", {Record("/m/a.mp3", 5, "A")});

    // The name is a folder: nothing can take its place.
    QVERIFY(QDir(m_dir.path()).mkpath("taken.playlist/inside"));
    QVERIFY(!save(path("taken.playlist")));
    QVERIFY(QFileInfo(path("taken.playlist/inside")).isDir());
    QCOMPARE(filesInDir(), QStringList{"taken.playlist"});

    // The folder of the name does not exist: nothing is created.
    QVERIFY(!save(path("nowhere/list.playlist")));
    QCOMPARE(filesInDir(), QStringList{"taken.playlist"});

    // A disk that is full: the earlier file keeps its bytes and the partial file is gone.
    const QByteArray old = QByteArray("SAMPEXT") + number(1) + text("/m/") + text("old.mp3") + number(1) + text("")
                         + text("") + text("") + text("");
    writeFile(path("keep.playlist"), old);
    setModel("/m/", {Record("/m/a.mp3", 5, "A"), Record("/m/b.mp3", 6, "B")});
    testsupport::FaultyCalls fullDisk = testsupport::FaultyCalls::FullDisk();
    {
        testsupport::ScopedReplacementCalls use(fullDisk);
        QVERIFY(!save(path("keep.playlist")));
    }
    QCOMPARE(readAll(path("keep.playlist")), old);
    QCOMPARE(filesInDir(), (QStringList{"keep.playlist", "taken.playlist"}));
}

void TestPlaylistFile::saveReplacesByRename()
{
    // The earlier file is replaced as a whole by a new file with its mode: a second name for the
    // old file still shows the old bytes.
    const QString name = path("current.playlist");
    const QByteArray old = QByteArray("SAMPEXT") + number(0) + text("");
    writeFile(name, old);
    QVERIFY(::chmod(QFile::encodeName(name).constData(), 0640) == 0);
    QVERIFY(::link(QFile::encodeName(name).constData(), QFile::encodeName(path("second-name")).constData()) == 0);
    struct stat before {};
    QVERIFY(::stat(QFile::encodeName(name).constData(), &before) == 0);

    setModel("/m/", {Record("/m/a.mp3", 5)});
    QVERIFY(save(name));

    struct stat after {};
    QVERIFY(::stat(QFile::encodeName(name).constData(), &after) == 0);
    QCOMPARE(after.st_mode & 07777, mode_t(0640));
    QVERIFY(after.st_ino != before.st_ino);
    QCOMPARE(readAll(name), QByteArray("SAMPEXT") + number(1) + text("/m/") + text("a.mp3") + number(5) + text("")
                                + text("") + text("") + text(""));
    QCOMPARE(readAll(path("second-name")), old);
    QCOMPARE(filesInDir(), (QStringList{"current.playlist", "second-name"}));
}

void TestPlaylistFile::datafilePositions()
{
    // Every access happens at Position, which a write or read advances; OpenFile creates.
    const QString name = path("data.bin");
    {
        clsDatafile file;
        QCOMPARE(file.Position(), 1);
        file.setFilename(name);
        QCOMPARE(file.Filename(), name);
        file.OpenFile();
        file.WriteByte(0xAB);
        int32_t v = 200;
        file.WriteLong(v);
        file.WriteStr("xyz");
        QCOMPARE(file.Position(), 10);
        file.setPosition(0);
        QCOMPARE(file.Position(), 1);
        file.WriteByte(0xCD); // overwrites the first byte only
        file.setPosition(-5);
        QCOMPARE(file.ReadByte(), uint8_t(0xCD));
        QCOMPARE(file.ReadLong(), 200);
        QCOMPARE(file.ReadStr(), QString("xyz"));
        QCOMPARE(file.BytesLeft(), int64_t(0));
        QCOMPARE(file.ReadLong(), 0); // beyond the end: no error
        QCOMPARE(file.ReadStr(), QString(""));
        QCOMPARE(file.Position(), 15);
        QVERIFY_THROWS_EXCEPTION(DatafileError, file.WriteStr(QString(256, 'a')));
        QCOMPARE(file.Position(), 15); // nothing written
    }
    QCOMPARE(readAll(name), QByteArray("\xCD\x00\x00\x01\x48\x03xyz", 9));

    clsDatafile reader;
    reader.setFilename(path("absent.bin"));
    QVERIFY_THROWS_EXCEPTION(DatafileError, reader.OpenForReading());
    QVERIFY(!QFile::exists(path("absent.bin")));
}

void TestPlaylistFile::datafileMappedBytesOfAShortenedFileReadAsZeros()
{
    // Another program empties the file while its mapped bytes are read: they read as bytes past
    // the end of a file do (zeros), and this program goes on.
    const QString name = path("shortened.playlist");
    const QByteArray bytes(1 << 16, 'x');
    {
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    }
    clsDatafile file;
    file.setFilename(name);
    file.OpenForReading();
    const std::optional<QByteArrayView> mapped = file.MapRest();
    QVERIFY(mapped);
    QCOMPARE(mapped->size(), bytes.size());
    QVERIFY(QFile::resize(name, 0));
    QCOMPARE(QByteArray(mapped->data(), mapped->size()), QByteArray(bytes.size(), '\0'));
}

void TestPlaylistFile::datafileReadsAheadAndSeesItsWrites()
{
    const QString name = path("ahead.bin");
    clsDatafile file;
    file.setFilename(name);
    file.OpenFile();
    file.WriteStrFixed(QString(65534, 'f'));
    file.WriteStr("across the block"); // from byte 65535 on, over the 64 KiB mark
    int32_t value = 123456;
    file.WriteLong(value);
    const int32_t end = file.Position();

    // Bytes already read are written over: the next read gives the new ones.
    int32_t four = 4;
    file.setPosition(1);
    QCOMPARE(file.ReadStrFixed(four), QString("ffff"));
    file.setPosition(2);
    file.WriteStrFixed("XY");
    file.setPosition(1);
    QCOMPARE(file.ReadStrFixed(four), QString("fXYf"));
    file.setPosition(65535);
    QCOMPARE(file.ReadStr(), QString("across the block"));
    QCOMPARE(file.ReadLong(), 123456);
    QCOMPARE(file.Position(), end);
    file.setPosition(65536);
    file.WriteByte('A');
    file.setPosition(65535);
    QCOMPARE(file.ReadStr(), QString("Across the block"));

    // A length far beyond the end reads the bytes there are and moves Position by all of it.
    int32_t far = 1000000;
    file.setPosition(end - 4);
    QCOMPARE(file.ReadStrFixed(far), QString::fromLatin1("\x00\x07\x44\x40", 4));
    QCOMPARE(file.Position(), end - 4 + far);

    // The file shortened by another program after it was opened: what is gone reads as 0.
    writeFile(path("short.bin"), QByteArray("\x05hello\x00\x00\x01\x48", 10));
    clsDatafile reader;
    reader.setFilename(path("short.bin"));
    reader.OpenForReading();
    QVERIFY(QFile::resize(path("short.bin"), 3));
    QCOMPARE(reader.ReadStr(), QString("he"));
    QCOMPARE(reader.ReadByte(), uint8_t(0));
    QCOMPARE(reader.ReadLong(), 0);
    QCOMPARE(reader.Position(), 12);

    // A replacement collects what is written and puts each byte where Position said, at commit.
    clsDatafile replacement;
    replacement.setFilename(name);
    replacement.CreateReplacement();
    replacement.WriteStrFixed("abcdef");
    replacement.setPosition(2);
    replacement.WriteStrFixed("XY");
    replacement.setPosition(7);
    replacement.WriteByte('!');
    QVERIFY(readAll(name).startsWith("fXYf"));
    replacement.CommitReplacement();
    QCOMPARE(readAll(name), QByteArray("aXYdef!"));
}

QTEST_APPLESS_MAIN(TestPlaylistFile)
#include "test_playlist_file.moc"
