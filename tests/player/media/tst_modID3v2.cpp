// modID3v2 through the registered tag library: reads of tags another program
// wrote, writes that keep frames outside the twelve, removal, the test, the
// tag object of the latest call, and False for every operation while the
// library is not registered.

#include "media/modID3v2.h"
#include "taglib/Tagloom.h"

#include "MpegFrameWriter.h"
#include "PeerTags.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using testsupport::Kid3Get;

namespace {

const char kTagScript[] = R"(
import shutil, sys
from mutagen.id3 import (ID3, TRCK, TIT2, TPE1, TALB, TYER, TCON, COMM, TCOM, TOPE, TCOP,
                         WXXX, TENC, APIC, USLT)
folder = sys.argv[1]
audio = folder + '/audio.mp3'
def tagged(name, frames, version=3, genre=None):
    path = folder + '/' + name
    shutil.copy(audio, path)
    tag = ID3()
    for frame in frames:
        tag.add(frame)
    if version == 3:
        tag.update_to_v23()
    if genre:  # after the update, which would rewrite '(13)Pop' as 'Pop'
        tag.add(TCON(encoding=0, text=genre))
    tag.save(path, v2_version=version)
shutil.copy(audio, folder + '/none.mp3')
tagged('title.mp3', [TIT2(encoding=0, text='Only a title')])
full = [TRCK(encoding=0, text='7'), TIT2(encoding=0, text='Title'), TPE1(encoding=0, text='Artist'),
        TALB(encoding=0, text='Album'), TYER(encoding=0, text='1999'),
        COMM(encoding=0, lang='eng', desc='', text='Comment'), TCOM(encoding=0, text='Composer'),
        TOPE(encoding=0, text='Original'), TCOP(encoding=0, text='Copyright'),
        WXXX(encoding=0, desc='', url='http://example.org/'), TENC(encoding=0, text='Encoder')]
extra = [APIC(encoding=0, mime='image/png', type=3, desc='', data=b'\x89PNG picture bytes'),
         USLT(encoding=0, lang='eng', desc='', text='Some lyrics')]
tagged('full.mp3', full + extra, genre='(13)Pop')
tagged('v24.mp3', [TIT2(encoding=3, text='A 2.4 tag'),
                   APIC(encoding=3, mime='image/png', type=3, desc='Cover', data=bytes(range(256)) * 8)], version=4)
# ID3v2.2, which mutagen does not write: 6-byte frame headers, a title and a picture.
def frame22(fid, body):
    return fid + len(body).to_bytes(3, 'big') + body
frames22 = frame22(b'TT2', b'\x00A 2.2 tag\x00') + frame22(b'PIC', b'\x00PNG\x03\x00' + bytes(range(256)) * 4)
body22 = frames22 + bytes(64)
size22 = bytes((len(body22) >> s) & 0x7F for s in (21, 14, 7, 0))
with open(folder + '/v22.mp3', 'wb') as out:
    out.write(b'ID3\x02\x00\x00' + size22 + body22 + open(audio, 'rb').read())
# A comment longer than the library writes (32,767 bytes a frame) beside a title and a picture.
tagged('longcomment.mp3', [TIT2(encoding=0, text='Long'),
                           APIC(encoding=0, mime='image/png', type=3, desc='', data=bytes(range(256)) * 20),
                           COMM(encoding=0, lang='eng', desc='', text='c' * 40000)])
# A volume note first, the user's comment, and a comment in UTF-16 whose empty description
# is ff fe 00 00.
tagged('comments.mp3', [TIT2(encoding=0, text='Old'),
                        COMM(encoding=0, lang='eng', desc='iTunNORM', text=' 0000 1111'),
                        COMM(encoding=0, lang='eng', desc='', text='User comment'),
                        COMM(encoding=1, lang='deu', desc='', text='Zweiter \u2013 Kommentar')])
# A comment in UTF-16, which the player empties.
tagged('utf16comment.mp3', [TIT2(encoding=0, text='Old'), COMM(encoding=1, lang='eng', desc='', text='\u65e5')])
tagged('longsecond.mp3', [TIT2(encoding=0, text='Long'), COMM(encoding=0, lang='eng', desc='', text='Short'),
                          COMM(encoding=0, lang='deu', desc='', text='c' * 40000)])
)";

// Prints the texts mutagen finds, one "ID=text" a line; "none" without a tag.
const char kDumpScript[] = R"(
import sys
from mutagen.id3 import ID3, ID3NoHeaderError
try:
    tag = ID3(sys.argv[1], translate=False)
except ID3NoHeaderError:
    print('none'); sys.exit(0)
print('version=%d.%d' % tag.version[:2])
for key in sorted(tag.keys()):
    frame = tag[key]
    if key.startswith('APIC'):
        print('APIC=' + frame.data.decode('latin-1'))
    elif key.startswith('WXXX'):
        print('WXXX=' + frame.url)
    else:
        print(key.split(':')[0] + '=' + str(frame))
)";

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The whole "COMM" frame of a version-3 tag (header and body) whose body holds
// `text`; empty when there is none.
QByteArray commentFrame(const QByteArray &file, const QByteArray &text)
{
    for (qsizetype at = file.indexOf("COMM"); at >= 0 && at + 10 <= file.size(); at = file.indexOf("COMM", at + 4)) {
        const auto *h = reinterpret_cast<const unsigned char *>(file.constData() + at);
        const qsizetype size = qsizetype(h[4]) << 24 | h[5] << 16 | h[6] << 8 | h[7];
        const QByteArray frame = file.mid(at, 10 + size);
        if (frame.size() == 10 + size && frame.contains(text))
            return frame;
    }
    return {};
}

ID3v2Record someRecord()
{
    ID3v2Record r;
    r.Track = "3";
    r.Title = QString::fromUtf8("Zoë \u4E2D song"); // needs more than Windows-1252
    r.Artist = "New artist";
    r.Album = "New album";
    r.Year = "2024";
    r.Genre = "(17)Rock";
    r.Comment = "New comment";
    r.Composer = "New composer";
    r.OrigArtist = "New original";
    r.Copyright = "New copyright";
    r.URL = "http://example.com/";
    r.EncodedBy = "New encoder";
    return r;
}

} // namespace

class tst_modID3v2 : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QByteArray m_audio;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A fresh copy of a fixture, so that every case starts from the same bytes.
    QString copy(const QString &name)
    {
        static int counter = 0;
        const QString target = path(QString("case%1-%2").arg(++counter).arg(name));
        if (!QFile::copy(path(name), target))
            qFatal("cannot copy %s", qPrintable(name));
        return target;
    }

    bool comreg(const QStringList &args)
    {
        QProcess p;
        p.start(COMREG, args);
        return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    static QStringList mutagenDump(const QString &file)
    {
        QProcess p;
        p.start(PYTHON3_PROGRAM, {"-c", kDumpScript, file});
        if (!p.waitForFinished(20000) || p.exitCode() != 0)
            return {"mutagen failed: " + QString::fromUtf8(p.readAllStandardError())};
        return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    // The bytes after the file's ID3v2 tag.
    static QByteArray afterTag(const QByteArray &file)
    {
        if (!file.startsWith("ID3"))
            return file;
        const auto *h = reinterpret_cast<const unsigned char *>(file.constData());
        const qsizetype size = 10 + (h[6] << 21 | h[7] << 14 | h[8] << 7 | h[9]);
        return file.mid(size);
    }

    void verifyAllFourFail(const QString &file)
    {
        _clsID3v2 *object = modID3v2::TagObject();
        const QByteArray content = fileBytes(file);
        QVERIFY(!modID3v2::ReadID3v2(file));
        QVERIFY(!modID3v2::HasID3v2(file));
        QVERIFY(!modID3v2::WriteID3v2(file, someRecord()));
        QVERIFY(!modID3v2::RemoveID3v2(file));
        QCOMPARE(modID3v2::TagObject(), object);
        QCOMPARE(fileBytes(file), content);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("TAV_COM_REGISTRY", QFile::encodeName(path("registry.txt")));

        mpegfixture::FrameFormat format;
        const mpegfixture::Bytes audio = mpegfixture::stream(format, 30);
        m_audio = QByteArray(reinterpret_cast<const char *>(audio.data()), qsizetype(audio.size()));
        QFile f(path("audio.mp3"));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(m_audio) == m_audio.size());
        f.close();

        // A version-3 tag whose title frame claims more bytes than the tag holds.
        QByteArray damaged("ID3\x03\x00\x00\x00\x00\x00\x20", 10);
        damaged += QByteArray("TIT2\x00\x00\x03\xE8\x00\x00", 10) + QByteArray(22, 'x');
        QFile d(path("damaged.mp3"));
        QVERIFY(d.open(QIODevice::WriteOnly) && d.write(damaged + m_audio) == damaged.size() + m_audio.size());
        d.close();

        QProcess python;
        python.start(PYTHON3_PROGRAM, {"-c", kTagScript, m_dir.path()});
        QVERIFY(python.waitForFinished(20000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    }

    // Before registration: the class cannot be created, so every operation
    // says False and the buffers keep what they held.
    void unregisteredLibrary()
    {
        verifyAllFourFail(copy("full.mp3"));
        QVERIFY(!modID3v2::TagObject());

        QVERIFY(comreg({TAGLOOM_LIBRARY}));
    }

    void read_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QStringList>("texts"); // the twelve fields in selector order

        QTest::newRow("no tag") << "none.mp3" << false << QStringList(12, QString());
        QStringList title(12, QString());
        title[1] = "Only a title";
        QTest::newRow("only a title") << "title.mp3" << true << title;
        QTest::newRow("twelve frames and more")
            << "full.mp3" << true
            << QStringList{"7", "Title", "Artist", "Album", "1999", "(13)Pop", "Comment", "Composer",
                           "Original", "Copyright", "http://example.org/", "Encoder"};
        QTest::newRow("ID3v2.4 counts as none") << "v24.mp3" << false << QStringList(12, QString());
        QTest::newRow("ID3v2.2 counts as none") << "v22.mp3" << false << QStringList(12, QString());
    }

    void read()
    {
        QFETCH(QString, file);
        QFETCH(bool, found);
        QFETCH(QStringList, texts);
        const QString target = copy(file);

        QCOMPARE(modID3v2::HasID3v2(target), found);

        const std::optional<ID3v2Record> read = modID3v2::ReadID3v2(target);
        QCOMPARE(read.has_value(), found);
        const ID3v2Record tag = read.value_or(ID3v2Record());
        const QStringList got = {tag.Track, tag.Title, tag.Artist, tag.Album, tag.Year, tag.Genre, tag.Comment,
                                 tag.Composer, tag.OrigArtist, tag.Copyright, tag.URL, tag.EncodedBy};
        QCOMPARE(got, texts);
    }

    // A write replaces the twelve texts and keeps the picture and the lyrics.
    void writeKeepsOtherFrames()
    {
        const QString target = copy("full.mp3");
        QVERIFY(modID3v2::WriteID3v2(target, someRecord()));

        const QStringList dump = mutagenDump(target);
        for (const QString &line : {QString("version=2.3"), QString("TIT2=") + someRecord().Title,
                                    QString("TPE1=New artist"), QString("TCON=(17)Rock"), QString("TYER=2024"),
                                    QString("COMM=New comment"), QString("WXXX=http://example.com/"),
                                    QString::fromLatin1("APIC=\x89PNG picture bytes"), QString("USLT=Some lyrics")})
            QVERIFY2(dump.contains(line), qPrintable(line + " not in " + dump.join(" | ")));
        QCOMPARE(afterTag(fileBytes(target)), m_audio);

        QVERIFY(modID3v2::ReadID3v2(target) == someRecord());
    }

    // A file without a tag gets the new version-3 tag in front of its audio.
    void writeWhereNoTagIsRead()
    {
        const QString target = copy("none.mp3");
        QVERIFY(modID3v2::WriteID3v2(target, someRecord()));
        QVERIFY(modID3v2::HasID3v2(target));
        QCOMPARE(afterTag(fileBytes(target)), m_audio);
        QVERIFY(mutagenDump(target).contains("version=2.3"));
        QVERIFY(modID3v2::ReadID3v2(target) == someRecord());
    }

    // A tag of another version is not replaced by a version-3 tag, which
    // would drop all its frames, the picture included: the write says False
    // and leaves the file as it was. Removing it stays possible.
    void writeOverATagOfAnotherVersion_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("version");
        QTest::newRow("ID3v2.4 by mutagen") << "v24.mp3" << "2.4";
        QTest::newRow("ID3v2.2") << "v22.mp3" << "2.2";
    }

    void writeOverATagOfAnotherVersion()
    {
        QFETCH(QString, file);
        QFETCH(QString, version);
        const QString target = copy(file);
        const QByteArray before = fileBytes(target);
        const QStringList dump = mutagenDump(target);
        QVERIFY2(dump.contains("version=" + version), qPrintable(dump.join(" | ")));
        QVERIFY2(dump.filter("APIC=").size() == 1, qPrintable(dump.join(" | ")));
        const QStringList entries = QDir(m_dir.path()).entryList(QDir::Files);

        QVERIFY(!modID3v2::WriteID3v2(target, someRecord()));
        QCOMPARE(fileBytes(target), before);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), entries);
        QCOMPARE(mutagenDump(target), dump);

        QVERIFY(modID3v2::RemoveID3v2(target));
        QCOMPARE(fileBytes(target), m_audio);
    }

    void writeEmptyTexts()
    {
        const QString target = copy("title.mp3");
        QVERIFY(modID3v2::WriteID3v2(target, ID3v2Record()));
        QVERIFY(modID3v2::ReadID3v2(target) == ID3v2Record());
    }

    // A version-3 tag the library cannot read is not replaced by the twelve
    // texts: its picture and other frames would be lost. The write says False
    // and leaves the file as it was, with no new file beside it.
    void writeOverAnUnreadableTag_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("frame larger than the tag") << "damaged.mp3";
    }

    void writeOverAnUnreadableTag()
    {
        QFETCH(QString, file);
        const QString target = copy(file);
        const QByteArray before = fileBytes(target);
        const QStringList entries = QDir(m_dir.path()).entryList(QDir::Files);

        QVERIFY(!modID3v2::ReadID3v2(target));
        QVERIFY(!modID3v2::WriteID3v2(target, someRecord()));
        QCOMPARE(fileBytes(target), before);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), entries);
    }

    // Of several comments the one without a description is the comment: an
    // edit of the title leaves every comment as it was, an edit of the
    // comment changes that one only.
    void severalComments()
    {
        const QString target = copy("comments.mp3");
        const QByteArray note = commentFrame(fileBytes(target), "iTunNORM");
        const QByteArray second = commentFrame(fileBytes(target), QByteArray("\xff\xfe\x00\x00", 4));
        QVERIFY(!note.isEmpty() && !second.isEmpty());
        ID3v2Record tag = modID3v2::ReadID3v2(target).value_or(someRecord());
        QCOMPARE(tag.Comment, QString("User comment"));

        tag.Title = "New";
        QVERIFY(modID3v2::WriteID3v2(target, tag));
        QCOMPARE(commentFrame(fileBytes(target), "iTunNORM"), note);
        QCOMPARE(commentFrame(fileBytes(target), QByteArray("\xff\xfe\x00\x00", 4)), second);
        QVERIFY(!commentFrame(fileBytes(target), "User comment").isEmpty());

        tag.Comment = "Edited";
        QVERIFY(modID3v2::WriteID3v2(target, tag));
        QCOMPARE(commentFrame(fileBytes(target), "iTunNORM"), note);
        QCOMPARE(commentFrame(fileBytes(target), QByteArray("\xff\xfe\x00\x00", 4)), second);
        const QStringList dump = mutagenDump(target);
        for (const QString &line : {QString("COMM= 0000 1111"), QString("COMM=Edited"),
                                    QString::fromUtf8("COMM=Zweiter \u2013 Kommentar"), QString("TIT2=New")})
            QVERIFY2(dump.contains(line), qPrintable(line + " not in " + dump.join(" | ")));
        QVERIFY2(!dump.contains("COMM=User comment"), qPrintable(dump.join(" | ")));
        QCOMPARE(Kid3Get(target, "comment", 2), QString("Edited"));
        QCOMPARE(modID3v2::ReadID3v2(target).value_or(someRecord()).Comment, QString("Edited"));
    }

    // An emptied UTF-16 comment is still a comment other tools read.
    void emptiedComment()
    {
        const QString target = copy("utf16comment.mp3");
        ID3v2Record tag = modID3v2::ReadID3v2(target).value_or(someRecord());
        QCOMPARE(tag.Comment, QString::fromUtf8("\u65e5"));
        tag.Comment.clear();
        QVERIFY(modID3v2::WriteID3v2(target, tag));
        const QStringList dump = mutagenDump(target);
        QVERIFY2(dump.contains("COMM="), qPrintable(dump.join(" | ")));
        QCOMPARE(Kid3Get(target, "comment", 2), QString());
        QCOMPARE(modID3v2::ReadID3v2(target).value_or(someRecord()).Comment, QString());
    }

    // A comment of 40,000 bytes does not hide the other fields, and as long as
    // no write gives it a new value it is written back as it is, whether it is
    // the comment or a second one: only frames given new values are held to
    // the 32,767 bytes the library writes a frame.
    void longComment_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("comment"); // what the read gives
        QTest::newRow("the only comment") << "longcomment.mp3" << QString(40000, 'c');
        QTest::newRow("a second comment") << "longsecond.mp3" << QString("Short");
    }

    void longComment()
    {
        QFETCH(QString, file);
        QFETCH(QString, comment);
        const QString target = copy(file);
        const QByteArray longFrame = commentFrame(fileBytes(target), QByteArray(40000, 'c'));
        QVERIFY(!longFrame.isEmpty());
        const std::optional<ID3v2Record> read = modID3v2::ReadID3v2(target);
        QVERIFY(read);
        ID3v2Record tag = *read;
        QCOMPARE(tag.Title, QString("Long"));
        QCOMPARE(tag.Comment, comment);
        QCOMPARE(tag.Artist, QString());

        tag.Title = "Longer";
        QVERIFY(modID3v2::WriteID3v2(target, tag));
        QCOMPARE(commentFrame(fileBytes(target), QByteArray(40000, 'c')), longFrame);
        QCOMPARE(afterTag(fileBytes(target)), m_audio);
        const QStringList dump = mutagenDump(target);
        QVERIFY2(dump.contains("TIT2=Longer"), qPrintable(dump.join(" | ")));
        QCOMPARE(Kid3Get(target, "title", 2), QString("Longer"));

        // A new value that long is refused, and the file stays as it was.
        const QByteArray before = fileBytes(target);
        const QStringList entries = QDir(m_dir.path()).entryList(QDir::Files);
        tag.Comment = QString(40000, 'n');
        QVERIFY(!modID3v2::WriteID3v2(target, tag));
        QCOMPARE(fileBytes(target), before);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), entries);
    }

    // A tag whose size is no valid 7-bit number, or that does not end in
    // padding where its size says, may claim bytes of the audio: neither an
    // edit nor a removal touches such a file.
    void tagThatMayRunIntoTheAudio_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("size with bit 7 set") << "bit7";
        QTest::newRow("a stray byte in the padding") << "padding";
        QTest::newRow("size claiming the audio") << "claim";
    }

    void tagThatMayRunIntoTheAudio()
    {
        QFETCH(QString, damage);
        const QString target = copy("full.mp3");
        QByteArray bytes = fileBytes(target);
        const int tagEnd = int(bytes.size() - m_audio.size());
        QVERIFY(bytes.at(tagEnd - 1) == 0); // mutagen's padding
        if (damage == "bit7") {
            bytes[9] = char(bytes.at(9) | 0x80);
        } else if (damage == "padding") {
            bytes[tagEnd - 1] = 1;
        } else {
            const int size = tagEnd - 10 + 300;
            for (int i = 0; i < 4; ++i)
                bytes[6 + i] = char((size >> (21 - 7 * i)) & 0x7F);
        }
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        f.close();
        const QStringList entries = QDir(m_dir.path()).entryList(QDir::Files);

        QVERIFY(!modID3v2::WriteID3v2(target, someRecord()));
        QCOMPARE(fileBytes(target), bytes);
        QVERIFY(!modID3v2::RemoveID3v2(target));
        QCOMPARE(fileBytes(target), bytes);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), entries);
    }

    void remove()
    {
        const QString target = copy("full.mp3");
        QVERIFY(modID3v2::RemoveID3v2(target));
        QVERIFY(!modID3v2::HasID3v2(target));
        QCOMPARE(fileBytes(target), m_audio);
        QCOMPARE(mutagenDump(target), QStringList{"none"});
    }

    void missingFile()
    {
        const QString missing = path("missing.mp3");
        QVERIFY(!modID3v2::ReadID3v2(missing));
        QVERIFY(!modID3v2::HasID3v2(missing));
        QVERIFY(!modID3v2::WriteID3v2(missing, someRecord()));
        QVERIFY(!modID3v2::RemoveID3v2(missing));
        QVERIFY(!QFile::exists(missing));
    }

    // Each call makes its own object and lets go of the one before.
    void latestObject()
    {
        const QString target = copy("title.mp3");
        QVERIFY(modID3v2::HasID3v2(target));
        _clsID3v2 *first = modID3v2::TagObject();
        QVERIFY(first);
        first->AddRef();
        QVERIFY(modID3v2::ReadID3v2(target));
        QVERIFY(modID3v2::TagObject() != first);
        QCOMPARE(first->Release(), ULONG(0)); // the module held it no longer
    }

    // After unregistration the operations fail again.
    void unregisteredAgain()
    {
        const QString target = copy("full.mp3");
        QVERIFY(modID3v2::ReadID3v2(target));
        QVERIFY(comreg({"-u", TAGLOOM_LIBRARY}));
        verifyAllFourFail(target);
    }

    void cleanupTestCase() { modID3v2::ReleaseTagObject(); }
};

QTEST_GUILESS_MAIN(tst_modID3v2)
#include "tst_modID3v2.moc"
