// modID3v1: the tag test, reading the record, writing in place or appending,
// removal through a new file, and Windows-1252 texts.

#include "ReplacementFaults.h"
#include "ScratchFiles.h"

#include "media/modID3v1.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

using testsupport::ScratchFiles;

namespace {

QByteArray field(const QByteArray &text, int width, char fill = ' ')
{
    QByteArray out = text.left(width);
    out.append(width - out.size(), fill);
    return out;
}

// A tag with NULs and spaces as fill, bytes above 0x7F (0x81 is one the code
// page leaves undefined), and an ID3v1.1 track.
QByteArray sampleTag()
{
    return "TAG" + field("Caf\xE9 \x80 Song", 30, '\0') + field("Artist", 30) + field(QByteArray("Alb\0um", 6), 30, '\0')
           + "1999" + field("Comment \x81\xFF", 28, '\0') + QByteArray("\x00\x07\x11", 3);
}

QByteArray someBytes(int size)
{
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i)
        out[i] = char((i * 7 + 3) & 0xFF);
    return out;
}

ID3v1Record recordOfSomeOtherFile()
{
    ID3v1Record r;
    r.Title = "stale";
    r.Genre = 3;
    r.Track = 9;
    return r;
}

// While it lives, no file this process writes can grow past the cap, as on a full disk; the
// tests run as root, which permissions would not stop. SIGXFSZ is ignored so that a write
// past the cap fails with EFBIG instead of ending the program.
class FileSizeCap {
public:
    explicit FileSizeCap(rlim_t bytes)
    {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        if (getrlimit(RLIMIT_FSIZE, &m_before) != 0)
            return;
        rlimit cap = m_before;
        cap.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &cap) == 0;
    }
    ~FileSizeCap()
    {
        if (m_set)
            setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeCap(const FileSizeCap &) = delete;
    FileSizeCap &operator=(const FileSizeCap &) = delete;
    bool isSet() const { return m_set; }

private:
    rlimit m_before{};
    void (*m_handler)(int) = SIG_DFL;
    bool m_set = false;
};

} // namespace

class tst_modID3v1 : public QObject {
    Q_OBJECT

private:
    ScratchFiles m_files;

    // 0: a write over a tag, 1: a write that appends one, 2: a removal.
    static constexpr const char *OperationNames[] = {"write over a tag", "append a tag", "remove"};
    static QByteArray songFor(int operation)
    {
        return operation == 1 ? someBytes(5000) : someBytes(5000) + sampleTag();
    }
    static bool runOperation(int operation, const QString &path)
    {
        if (operation == 2)
            return modID3v1::RemoveID3v1(path);
        return modID3v1::WriteID3v1(path, recordOfSomeOtherFile());
    }

    // A read that found no tag: nothing, and the record callers take then is the cleared one.
    static void verifyCleared(const std::optional<ID3v1Record> &read)
    {
        QVERIFY(!read);
        const ID3v1Record r = read.value_or(ID3v1Record());
        QCOMPARE(r.Title.text(), QString(30, ' '));
        QCOMPARE(r.Artist.text(), QString(30, ' '));
        QCOMPARE(r.Album.text(), QString(30, ' '));
        QCOMPARE(r.Year.text(), QString(4, ' '));
        QCOMPARE(r.Comment.text(), QString(28, ' '));
        QCOMPARE(int(r.Zero), 0);
        QCOMPARE(int(r.Track), 0);
        QCOMPARE(int(r.Genre), 255);
    }

private slots:
    void initTestCase() { QVERIFY(m_files.IsValid()); }

    void fixedWidthFields()
    {
        ID3v1Record r;
        QCOMPARE(r.Year.text(), QString("    "));
        r.Year = "20";
        QCOMPARE(r.Year.text(), QString("20  "));
        r.Year = "199999";
        QCOMPARE(r.Year.text(), QString("1999"));
        r.Title = QString();
        QCOMPARE(r.Title.text().size(), 30);
    }

    void tagTest_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("hasTag");
        QTest::newRow("audio and tag") << someBytes(1000) + sampleTag() << true;
        QTest::newRow("only the tag, 128 bytes") << sampleTag() << true;
        QTest::newRow("127 bytes") << sampleTag().left(127) << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("lower-case marker") << someBytes(500) + "tag" + sampleTag().mid(3) << false;
        QTest::newRow("marker one byte late") << someBytes(500) + sampleTag().left(127) << false;
        QTest::newRow("marker inside the audio") << sampleTag() + someBytes(300) << false;
    }

    void tagTest()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, hasTag);
        const QString path = m_files.Write(content);
        QCOMPARE(modID3v1::HasID3v1(path), hasTag);

        const std::optional<ID3v1Record> read = modID3v1::ReadID3v1(path);
        QCOMPARE(read.has_value(), hasTag);
        if (!hasTag)
            verifyCleared(read);
        QCOMPARE(ScratchFiles::Read(path), content); // reading changes nothing
    }

    // The fields come back exactly as stored: fill, NULs and code page included.
    void readKeepsTheBytes()
    {
        const std::optional<ID3v1Record> tag = modID3v1::ReadID3v1(m_files.Write(someBytes(64) + sampleTag()));
        QVERIFY(tag);
        QCOMPARE(tag->Title.text(), QString::fromUtf8("Café € Song") + QString(19, QChar(0)));
        QCOMPARE(tag->Artist.text(), QString("Artist") + QString(24, ' '));
        QCOMPARE(tag->Album.text(), QString("Alb") + QChar(0) + QString("um") + QString(24, QChar(0)));
        QCOMPARE(tag->Year.text(), QString("1999"));
        QCOMPARE(tag->Comment.text(), QString("Comment ") + QChar(0x81) + QChar(0xFF) + QString(18, QChar(0)));
        QCOMPARE(int(tag->Zero), 0);
        QCOMPARE(int(tag->Track), 7);
        QCOMPARE(int(tag->Genre), 17);
    }

    // A tag read and written back is the same 128 bytes, in place or appended.
    void roundTrip()
    {
        const QByteArray tag = sampleTag();
        const std::optional<ID3v1Record> read = modID3v1::ReadID3v1(m_files.Write(tag));
        QVERIFY(read);
        const ID3v1Record copy = *read;

        const QString tagged = m_files.Write(someBytes(2000) + "TAG" + QByteArray(125, 'x'));
        QVERIFY(modID3v1::WriteID3v1(tagged, copy));
        QCOMPARE(ScratchFiles::Read(tagged), someBytes(2000) + tag);

        const QString plain = m_files.Write(someBytes(777));
        QVERIFY(modID3v1::WriteID3v1(plain, copy));
        QCOMPARE(ScratchFiles::Read(plain), someBytes(777) + tag);

        QVERIFY(modID3v1::ReadID3v1(plain) == copy);
    }

    // Texts are cut or filled with spaces to their width, one byte a character.
    void writeLaysOutTheFields()
    {
        ID3v1Record r;
        r.Title = "A title that is far longer than thirty characters";
        r.Artist = QString::fromUtf8("Zoë \u4E2D \U0001F3B5 end"); // not all in the code page
        r.Album = "Album";
        r.Year = "2024";
        r.Comment = "Comment";
        r.Zero = 0;
        r.Track = 12;
        r.Genre = 147;
        const QString path = m_files.Write(someBytes(1000));
        QVERIFY(modID3v1::WriteID3v1(path, r));
        const QByteArray content = ScratchFiles::Read(path);
        QCOMPARE(content.size(), 1128);
        QCOMPARE(content.left(1000), someBytes(1000));
        QCOMPARE(content.mid(1000),
                 "TAG" + QByteArray("A title that is far longer tha") + field("Zo\xEB ? ? end", 30)
                     + field("Album", 30) + "2024" + field("Comment", 28) + QByteArray("\x00\x0C\x93", 3));
    }

    void writeInPlaceChangesOnlyTheBody()
    {
        const QByteArray before = someBytes(3000) + sampleTag();
        const QString path = m_files.Write(before);
        ID3v1Record r;
        r.Title = "New";
        QVERIFY(modID3v1::WriteID3v1(path, r));
        const QByteArray after = ScratchFiles::Read(path);
        QCOMPARE(after.size(), before.size());
        QCOMPARE(after.left(before.size() - 125), before.left(before.size() - 125));
        QCOMPARE(after.mid(after.size() - 125, 30), field("New", 30));
    }

    void remove_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("audio and tag") << someBytes(5000) + sampleTag() << someBytes(5000);
        QTest::newRow("only the tag") << sampleTag() << QByteArray();
        QTest::newRow("no tag") << someBytes(5000) << someBytes(5000);
        QTest::newRow("127 bytes") << sampleTag().left(127) << sampleTag().left(127);
    }

    void remove()
    {
        QFETCH(QByteArray, content);
        const QString path = m_files.Write(content);
        QVERIFY(modID3v1::RemoveID3v1(path));
        QTEST(ScratchFiles::Read(path), "expected");
        QVERIFY(!modID3v1::HasID3v1(path));
    }

    // The removal neither uses nor harms a file named like the song plus
    // ".temp", and the song keeps its permissions.
    void removeLeavesNeighboursAndMode()
    {
        const QString path = m_files.Write(someBytes(4000) + sampleTag(), "song.mp3");
        const QByteArray neighbour = someBytes(9000);
        m_files.Write(neighbour, "song.mp3.temp");
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QVERIFY(modID3v1::RemoveID3v1(path));
        QCOMPARE(ScratchFiles::Read(path), someBytes(4000));
        QCOMPARE(ScratchFiles::Read(path + ".temp"), neighbour);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0640);
    }

    // A removal whose new file cannot be written in full fails and leaves the
    // song as it was, with no new file beside it.
    void failedRemovalLeavesTheFile()
    {
        const QByteArray content = someBytes(200000) + sampleTag();
        const QString path = m_files.Write(content, "capped-removal.mp3");
        const QStringList entries = QDir(m_files.Path()).entryList(QDir::Files | QDir::Hidden);
        {
            FileSizeCap cap(4096);
            QVERIFY(cap.isSet());
            QVERIFY(!modID3v1::RemoveID3v1(path));
        }
        QCOMPARE(ScratchFiles::Read(path), content);
        QCOMPARE(QDir(m_files.Path()).entryList(QDir::Files | QDir::Hidden), entries);
    }

    // An append that stops partway is cut back to the file's old length.
    void failedAppendIsTakenBack()
    {
        const QByteArray content = someBytes(1000);
        const QString path = m_files.Write(content, "capped-append.mp3");
        {
            FileSizeCap cap(1000 + 50);
            QVERIFY(cap.isSet());
            QVERIFY(!modID3v1::WriteID3v1(path, recordOfSomeOtherFile()));
        }
        QCOMPARE(ScratchFiles::Read(path), content);
    }

    // ENOSPC and EIO at each call of a write (over a tag, and appended) and of a removal, a
    // write also cut short first: the song keeps every byte, and no new file is left beside it.
    void everyFaultLeavesTheSong_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("nth");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("partial");
        for (int operation = 0; operation < 3; ++operation) {
            ScratchFiles scratch;
            const QString path = scratch.Write(songFor(operation), "count.mp3");
            const auto faults = testsupport::FaultsOf([&] { runOperation(operation, path); });
            QVERIFY(!faults.empty());
            for (const testsupport::ReplacementFault &fault : faults)
                QTest::newRow(QByteArray(OperationNames[operation]) + ": " + fault.Name())
                    << operation << int(fault.Step) << fault.Nth << fault.Error << fault.Partial;
        }
    }

    void everyFaultLeavesTheSong()
    {
        QFETCH(int, operation);
        QFETCH(int, step);
        QFETCH(int, nth);
        QFETCH(int, error);
        QFETCH(bool, partial);
        ScratchFiles scratch;
        const QByteArray content = songFor(operation);
        const QString path = scratch.Write(content, "song.mp3");
        testsupport::FaultyCalls calls(testsupport::ReplacementStep(step), nth, error, partial);
        bool ok;
        {
            testsupport::ScopedReplacementCalls use(calls);
            ok = runOperation(operation, path);
        }
        QVERIFY(calls.Fired());
        using testsupport::ReplacementStep;
        if (ReplacementStep(step) == ReplacementStep::SyncFolder) {
            // Renamed: only the folder's flush failed, and the new file is complete.
            QVERIFY(!ok);
            QCOMPARE(ScratchFiles::Read(path), someBytes(5000));
        } else if (ReplacementStep(step) == ReplacementStep::Close && operation != 2) {
            // Written in place and flushed to disk before the close: the write is done.
            QVERIFY(ok);
            QVERIFY(modID3v1::ReadID3v1(path) == recordOfSomeOtherFile());
            QVERIFY(ScratchFiles::Read(path).startsWith(someBytes(5000) + "TAG"));
        } else {
            QVERIFY(!ok);
            QCOMPARE(ScratchFiles::Read(path), content);
        }
        QCOMPARE(testsupport::StrayNewFiles(scratch.Path()), QStringList());
        QCOMPARE(QDir(scratch.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"song.mp3"});
    }

    // Killed at the last step before a removal's rename, or a write's flush: the song keeps its
    // bytes, or holds the whole new tag; the next removal clears what the dead one left.
    void killedWriteOrRemovalLeavesAWholeSong()
    {
        ScratchFiles scratch;
        const QByteArray tagged = someBytes(5000) + sampleTag();
        const QString path = scratch.Write(tagged, "song.mp3");
        QVERIFY(testsupport::KilledAt(testsupport::ReplacementStep::Rename, 1,
                                      [&] { modID3v1::RemoveID3v1(path); }));
        QCOMPARE(ScratchFiles::Read(path), tagged);
        QCOMPARE(testsupport::StrayNewFiles(scratch.Path()).size(), 1);

        QVERIFY(testsupport::KilledAt(testsupport::ReplacementStep::Sync, 1,
                                      [&] { modID3v1::WriteID3v1(path, recordOfSomeOtherFile()); }));
        QVERIFY(modID3v1::ReadID3v1(path) == recordOfSomeOtherFile());
        QCOMPARE(ScratchFiles::Read(path).size(), tagged.size());

        QVERIFY(modID3v1::RemoveID3v1(path));
        QCOMPARE(ScratchFiles::Read(path), someBytes(5000));
        QCOMPARE(QDir(scratch.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"song.mp3"});
    }

    // Paths that name no file: nothing read, nothing created.
    void pathsWithoutAFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << "missing.mp3";
        QTest::newRow("folder") << "";
    }

    // A name whose bytes are no UTF-8 (an old Latin-1 archive's "café.mp3", kept as U+DC00 + the
    // byte): read, written in place and removed like any other, with no stray new file.
    void nameThatIsNoUtf8()
    {
        QVERIFY(QDir().mkpath(m_files.FilePath("latin")));
        const QString path = m_files.Write(someBytes(3000) + sampleTag(), "latin/plain.mp3");
        const QString latin = m_files.FilePath(QStringLiteral("latin/caf") + QChar(0xDCE9) + QStringLiteral(".mp3"));
        const QByteArray latinBytes = QFile::encodeName(m_files.FilePath("latin")) + "/caf\xE9.mp3";
        QCOMPARE(::rename(QFile::encodeName(path).constData(), latinBytes.constData()), 0);

        QVERIFY(modID3v1::HasID3v1(latin));
        QCOMPARE(modID3v1::ReadID3v1(latin).value_or(ID3v1Record()).Artist.text(), QStringLiteral("Artist").leftJustified(30));
        QVERIFY(modID3v1::WriteID3v1(latin, recordOfSomeOtherFile()));
        QCOMPARE(modID3v1::ReadID3v1(latin).value_or(ID3v1Record()).Title.text(), QStringLiteral("stale").leftJustified(30));
        QVERIFY(modID3v1::RemoveID3v1(latin));
        QVERIFY(!modID3v1::HasID3v1(latin));
        QFile raw;
        const int fd = ::open(latinBytes.constData(), O_RDONLY);
        QVERIFY(fd >= 0 && raw.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        QCOMPARE(raw.readAll(), someBytes(3000));
        // Only the song is left in its folder (QDir would not see a name that is no UTF-8).
        QStringList left;
        DIR* dir = opendir(QFile::encodeName(m_files.FilePath("latin")).constData());
        QVERIFY(dir);
        while (const dirent* entry = readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                left << QString::fromLatin1(entry->d_name);
        closedir(dir);
        QCOMPARE(left, QStringList{QString::fromLatin1("caf\xE9.mp3")});
    }

    void pathsWithoutAFile()
    {
        QFETCH(QString, path);
        const QString full = path.isEmpty() ? m_files.Path() : m_files.FilePath(path);
        verifyCleared(modID3v1::ReadID3v1(full));
        QVERIFY(!modID3v1::HasID3v1(full));
        QVERIFY(!modID3v1::WriteID3v1(full, recordOfSomeOtherFile()));
        modID3v1::RemoveID3v1(full);
        QCOMPARE(QFileInfo(full).isFile(), false);
        QVERIFY(!QFile::exists(full + ".temp"));
    }

    // Another program reads what we write as the standard's layout.
    void readableByMutagen()
    {
        ID3v1Record r;
        r.Title = "Title";
        r.Artist = "Artist";
        r.Album = "Album";
        r.Year = "1987";
        r.Comment = "Comment";
        r.Track = 5;
        r.Genre = 17;
        const QString path = m_files.Write(someBytes(300));
        QVERIFY(modID3v1::WriteID3v1(path, r));

        QProcess python;
        python.start(PYTHON3_PROGRAM,
                     {"-c", "import sys\nfrom mutagen.id3 import ParseID3v1\n"
                            "d = open(sys.argv[1], 'rb').read()[-128:]\n"
                            "f = ParseID3v1(d)\n"
                            "print('|'.join(str(f[k]) for k in ('TIT2','TPE1','TALB','TDRC','COMM','TRCK','TCON')))\n",
                      path});
        QVERIFY(python.waitForFinished(20000));
        QCOMPARE(python.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
                 QString("Title|Artist|Album|1987|Comment|5|17"));
    }
};

QTEST_GUILESS_MAIN(tst_modID3v1)
#include "tst_modID3v1.moc"
