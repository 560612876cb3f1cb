// The profile-string functions against a table of the Windows behaviours, on files the test
// writes into a scratch folder.

#include "ReplacementFaults.h"
#include "platform/ini/ProfileString.h"

#include <QtTest>
#include <QFile>
#include <QTemporaryDir>

// Checks reading, listing and writing of profile strings in INI files, mostly through tables of
// file bytes, arguments and the result wanted. For each test or table row, init sets up a new
// scratch folder; the test puts raw bytes there, calls the functions and compares the answer or
// the bytes now on disk. The fault and kill tests run a key write with replacement calls that fail
// or die at a chosen step. The batch tests take the key-by-key writes as their reference, whose
// exact bytes the write table pins down.
class TestIniProfile : public QObject {
    Q_OBJECT
private slots:
    // Qt Test knows this slot by its name and calls it before each test function and again before
    // each data row, so rows cannot see each other's files.
    void init();
    // The _data suffix ties a slot to the test of the same name: it fills the table, and the test
    // then runs once for each row.
    void read_data();
    void read();
    void readMissingFileAndFolder();
    void readIsNotCached();
    void keys_data();
    void keys();
    void write_data();
    void write();
    void writeCreatesFile();
    void writeRefusals();
    void writeKeepsModeAndRoundTrips();
    void writeThroughSymlinkKeepsLink();
    void everyWriteFaultKeepsTheFile_data();
    void everyWriteFaultKeepsTheFile();
    void killBeforeTheRenameKeepsTheFile();
    void batchGivesTheBytesOfKeyByKeyWrites_data();
    void batchGivesTheBytesOfKeyByKeyWrites();
    void batchOfAFileThatCannotBeRead();

private:
    // Gives a path inside the scratch folder without making or checking anything, so it also
    // serves for files that must not exist.
    QString Path(const QString& name) const { return dir_->filePath(name); }
    void Put(const QString& name, const QByteArray& bytes);
    QByteArray Get(const QString& name);
    // Held by pointer because a QTemporaryDir cannot be assigned anew; destroying the old object
    // deletes its folder with the files in it.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestIniProfile::init()
{
    // The new folder is made before the assignment destroys the old one, so the two cannot share a
    // name.
    dir_ = std::make_unique<QTemporaryDir>();
    // A failed check in init makes Qt Test skip the body of the test, so no test runs without a
    // folder.
    QVERIFY(dir_->isValid());
}

void TestIniProfile::Put(const QString& name, const QByteArray& bytes)
{
    // WriteOnly without Append empties a file that is there, and without the Text flag the bytes
    // go out as given, so CRLF and NUL rows reach the disk untouched. The destructor of f flushes
    // and closes before the code under test opens the file.
    QFile f(Path(name));
    // QVERIFY returns from this helper only: the test is marked as failed, but its caller goes on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray TestIniProfile::Get(const QString& name)
{
    // The marker keeps a file that is not there apart from an empty one, which reads as no bytes.
    // The batch test relies on that to show that nothing was made before the commit.
    QFile f(Path(name));
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

void TestIniProfile::read_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("bufferSize");
    // The test passes "1" as the default, so a row that expects "1" says that the key was not
    // found. An empty expected text says that it was found with nothing in it.
    QTest::addColumn<QString>("expected");

    const QByteArray basic = "[Tav Player]\nSkin=Platinum\nVolume=80\n[Device]\nNum=2\n";
    QTest::newRow("plain") << basic << "Tav Player" << "Skin" << 255 << "Platinum";
    QTest::newRow("section and key in any case") << basic << "TAV player" << "sKIN" << 255 << "Platinum";
    QTest::newRow("key of another section") << basic << "Device" << "Skin" << 255 << "1";
    QTest::newRow("missing section") << basic << "Nope" << "Skin" << 255 << "1";
    QTest::newRow("missing key") << basic << "Device" << "Nope" << 255 << "1";
    // A key with nothing after the = exists, so the caller's default must not replace its empty
    // value.
    QTest::newRow("empty value is not the default") << QByteArray("[S]\nk=\n") << "S" << "k" << 255 << "";
    QTest::newRow("blank value is empty") << QByteArray("[S]\nk=   \n") << "S" << "k" << 255 << "";
    QTest::newRow("line without = is no key") << QByteArray("[S]\nk\n") << "S" << "k" << 255 << "1";
    QTest::newRow("first section wins") << QByteArray("[S]\na=1st\n[s]\na=2nd\nb=only\n") << "S" << "a" << 255
                                        << "1st";
    // The key stands only in the second [s]. A search that went on past the first matching section
    // would give "only" in place of the default.
    QTest::newRow("only the first section is searched")
        << QByteArray("[S]\na=1st\n[s]\nb=only\n") << "S" << "b" << 255 << "1";
    QTest::newRow("first key wins") << QByteArray("[S]\nK=one\nk=two\n") << "S" << "k" << 255 << "one";
    QTest::newRow("blanks trimmed") << QByteArray("[S]\n  key \t=  a b  \n") << "S" << "key" << 255 << "a b";
    QTest::newRow("blanks in the section line") << QByteArray("  [ S ]  \nk=v\n") << "S" << "k" << 255 << "v";
    QTest::newRow("blanks around the arguments") << QByteArray("[S]\nk=v\n") << " S " << " k " << 255 << "v";
    QTest::newRow("double quotes stripped") << QByteArray("[S]\nk=\" x \"\n") << "S" << "k" << 255 << " x ";
    QTest::newRow("single quotes stripped") << QByteArray("[S]\nk='x'\n") << "S" << "k" << 255 << "x";
    // One quote goes from each end and no more: \"\"x\"\" with four quotes around the x comes back
    // with two.
    QTest::newRow("one pair only") << QByteArray("[S]\nk=\"\"x\"\"\n") << "S" << "k" << 255 << "\"x\"";
    QTest::newRow("unmatched quotes kept") << QByteArray("[S]\nk=\"x'\n") << "S" << "k" << 255 << "\"x'";
    QTest::newRow("a lone quote kept") << QByteArray("[S]\nk=\"\n") << "S" << "k" << 255 << "\"";
    QTest::newRow("= in the value") << QByteArray("[S]\nk=a=b\n") << "S" << "k" << 255 << "a=b";
    QTest::newRow("comments are no keys") << QByteArray("[S]\n; k=no\nk=yes\n") << "S" << "k" << 255 << "yes";
    QTest::newRow("CRLF") << QByteArray("[S]\r\nk=v\r\nn=w\r\n") << "S" << "n" << 255 << "w";
    QTest::newRow("no line end at the end") << QByteArray("[S]\nk=v") << "S" << "k" << 255 << "v";
    QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBF[S]\nk=v\n") << "S" << "k" << 255 << "v";
    QTest::newRow("UTF-8 text") << QByteArray("[S]\nk=caf\xC3\xA9\n") << "S" << "k" << 255 << QString::fromUtf8("café");
    // E9 followed by a blank is not valid UTF-8, so the bytes are read as Windows-1252, where E9
    // is é and 80 is the euro sign.
    QTest::newRow("Windows-1252 text") << QByteArray("[S]\nk=caf\xE9 \x80\n") << "S" << "k" << 255
                                       << QString::fromUtf8("café €");
    // The file has É and the argument é, so matching without regard to case has to reach past
    // ASCII.
    QTest::newRow("UTF-8 section name") << QByteArray("[\xC3\x89t\xC3\xA9]\nk=v\n") << QString::fromUtf8("été")
                                        << "k" << 255 << "v";
    // The size counts a closing NUL as a C buffer would: 255 leaves room for 254 characters, so
    // 300 are cut to 254. The next row has a value of just 254, which must lose nothing.
    QTest::newRow("254 characters at most") << "[S]\nk=" + QByteArray(300, 'x') + "\n" << "S" << "k" << 255
                                            << QString(254, u'x');
    QTest::newRow("254 characters stay whole") << "[S]\nk=" + QByteArray(254, 'y') + "\n" << "S" << "k" << 255
                                               << QString(254, u'y');
    // A size of 5 leaves four characters, "abcd"; the row below shows that a size of 0 gives an
    // empty text and not the default.
    QTest::newRow("smaller buffer") << QByteArray("[S]\nk=abcdef\n") << "S" << "k" << 5 << "abcd";
    QTest::newRow("no buffer") << QByteArray("[S]\nk=abcdef\n") << "S" << "k" << 0 << "";
    // The length is spelt out because a QByteArray made from a bare literal stops at the first
    // NUL. 11 bytes reach to the d, so the file has text after the NUL that must not come back.
    QTest::newRow("NUL in the value") << QByteArray("[S]\nk=ab\0cd\n", 11) << "S" << "k" << 255 << "ab";
    // The key argument also ends at its NUL, as a C string would: "k", NUL, "zz" finds k.
    QTest::newRow("NUL in the key argument") << QByteArray("[S]\nk=v\n") << "S" << QStringLiteral("k") + QChar(0) + "zz"
                                             << 255 << "v";
    // An empty name finds nothing, even where the file has a line with an empty key or, in the
    // next row, an empty section.
    QTest::newRow("empty key argument") << QByteArray("[S]\n=v\n") << "S" << "" << 255 << "1";
    QTest::newRow("empty section argument") << QByteArray("[]\nk=v\n") << "" << "k" << 255 << "1";
    QTest::newRow("key before any section") << QByteArray("k=v\n[S]\n") << "S" << "k" << 255 << "1";
    // A line with [ but no ] opens no section, so k still belongs to S.
    QTest::newRow("unclosed section line") << QByteArray("[S]\n[T\nk=v\n") << "S" << "k" << 255 << "v";
    QTest::newRow("empty file") << QByteArray() << "S" << "k" << 255 << "1";
    // The length 12 takes in the NUL and ends at the v. The junk in front of the bracket keeps the
    // line from opening S, so the default comes back.
    QTest::newRow("binary junk") << QByteArray("\xFF\xFE\0\x01[S]\x80\nk=v\n", 12) << "S" << "k" << 255 << "1";
}

void TestIniProfile::read()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(int, bufferSize);
    QFETCH(QString, expected);
    Put("a.ini", content);
    // The argument order is section, key, default, path, size; the fixed "1" here is what the rows
    // for keys not found expect.
    QCOMPARE(GetPrivateProfileString(section, key, "1", Path("a.ini"), bufferSize), expected);
    QCOMPARE(Get("a.ini"), content); // reading never writes
}

void TestIniProfile::readMissingFileAndFolder()
{
    QCOMPARE(GetPrivateProfileString("S", "k", "dflt", Path("none.ini")), QStringLiteral("dflt"));
    // Blanks at the end of the default are trimmed too, though no file was read.
    QCOMPARE(GetPrivateProfileString("S", "k", "dflt  ", Path("none.ini")), QStringLiteral("dflt"));
    QCOMPARE(GetPrivateProfileString("S", "k", "dflt", dir_->path()), QStringLiteral("dflt")); // a folder
    QCOMPARE(GetPrivateProfileString("S", "k", "dflt", QString()), QStringLiteral("dflt"));
    // A name of 5000 characters is longer than common file systems allow, so the open fails with
    // an error other than a missing file; the default must come back all the same.
    QCOMPARE(GetPrivateProfileString("S", "k", "dflt", Path(QString(5000, u'n'))), QStringLiteral("dflt"));
    // A read of a missing file must not make it.
    QVERIFY(!QFile::exists(Path("none.ini")));
}

void TestIniProfile::readIsNotCached()
{
    // Both contents have the same length and are written in quick succession, so a cache that
    // checked only the size of the file would be caught too.
    Put("a.ini", "[S]\nk=old\n");
    QCOMPARE(GetPrivateProfileString("S", "k", "1", Path("a.ini")), QStringLiteral("old"));
    Put("a.ini", "[S]\nk=new\n");
    QCOMPARE(GetPrivateProfileString("S", "k", "1", Path("a.ini")), QStringLiteral("new"));
}

void TestIniProfile::keys_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("in file order, as spelt") << QByteArray("[S]\nZeta=1\nalpha=2\nMid=3\n") << "S"
                                             << QStringList{"Zeta", "alpha", "Mid"};
    QTest::newRow("section in any case") << QByteArray("[Skin Info]\nName=x\n") << "sKIN iNFO" << QStringList{"Name"};
    // The list is not made unique: two spellings of one key both appear, though a read of k finds
    // just the first.
    QTest::newRow("a repeated key twice") << QByteArray("[S]\nk=1\nK=2\n") << "S" << QStringList{"k", "K"};
    QTest::newRow("only the first matching section")
        << QByteArray("[S]\na=1\n[T]\nb=2\n[s]\nc=3\n") << "S" << QStringList{"a"};
    QTest::newRow("keys of the section only") << QByteArray("x=0\n[T]\nb=2\n[S]\na=1\n[U]\nc=3\n") << "S"
                                              << QStringList{"a"};
    QTest::newRow("blanks trimmed") << QByteArray("  [ S ]\n \t key one \t=v\n") << "S" << QStringList{"key one"};
    QTest::newRow("comments, blank lines and lines without = left out")
        << QByteArray("[S]\n; c=1\n# d=2\n\nplain\n=nameless\nk=v\n") << "S" << QStringList{"k"};
    QTest::newRow("empty value is a key") << QByteArray("[S]\nk=\n") << "S" << QStringList{"k"};
    QTest::newRow("CRLF") << QByteArray("[S]\r\na=1\r\nb=2\r\n") << "S" << QStringList{"a", "b"};
    // The names are decoded like the values: E9 followed by = is no UTF-8, so the name is read as
    // Windows-1252.
    QTest::newRow("Windows-1252 name") << QByteArray("[S]\ncaf\xE9=1\n") << "S" << QStringList{QString::fromUtf8("café")};
    QTest::newRow("missing section") << QByteArray("[S]\nk=v\n") << "T" << QStringList{};
    QTest::newRow("empty section argument") << QByteArray("[]\nk=v\n") << "" << QStringList{};
    QTest::newRow("empty section") << QByteArray("[S]\n[T]\nk=v\n") << "S" << QStringList{};
    QTest::newRow("empty file") << QByteArray() << "S" << QStringList{};
}

void TestIniProfile::keys()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QStringList, expected);
    Put("a.ini", content);
    QCOMPARE(GetPrivateProfileKeys(section, Path("a.ini")), expected);
    QCOMPARE(Get("a.ini"), content); // reading never writes
    // A missing file and a section without keys both give an empty list, so callers cannot tell
    // them apart by it.
    QCOMPARE(GetPrivateProfileKeys(section, Path("none.ini")), QStringList{});
    QVERIFY(!QFile::exists(Path("none.ini")));
}

void TestIniProfile::write_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // The arguments differ in case from the file, and the spelling in the file wins: "Volume = 80"
    // becomes "Volume=55", not "VOLUME=55". The blanks around the = go, because the line is
    // written anew.
    QTest::newRow("replace in place, other lines and comments kept")
        << QByteArray("; settings\n[Tav Player]\nSkin=Old\n; volume next\nVolume = 80\n\n[Device]\nNum=2\n")
        << "tav player" << "VOLUME" << "55"
        << QByteArray("; settings\n[Tav Player]\nSkin=Old\n; volume next\nVolume=55\n\n[Device]\nNum=2\n");
    QTest::newRow("CRLF kept") << QByteArray("[S]\r\na=1\r\nb=2\r\n") << "S" << "a" << "9"
                               << QByteArray("[S]\r\na=9\r\nb=2\r\n");
    // A new key goes after the last key of its section and before the blank line, so the gap
    // between the sections stays where it was.
    QTest::newRow("new key at the end of its section")
        << QByteArray("[A]\nx=1\n\n[B]\ny=2\n") << "A" << "z" << "3" << QByteArray("[A]\nx=1\nz=3\n\n[B]\ny=2\n");
    QTest::newRow("new key before the next section's comment")
        << QByteArray("[A]\nx=1\n; about B\n[B]\n") << "A" << "z" << "3"
        << QByteArray("[A]\nx=1\nz=3\n; about B\n[B]\n");
    QTest::newRow("new key in an empty section") << QByteArray("[A]\n[B]\n") << "A" << "z" << "3"
                                                 << QByteArray("[A]\nz=3\n[B]\n");
    // The last line has no end, so it gets one first; otherwise the new key would run on as
    // "x=1z=3".
    QTest::newRow("new key in the last section without line end")
        << QByteArray("[A]\nx=1") << "A" << "z" << "3" << QByteArray("[A]\nx=1\nz=3\n");
    QTest::newRow("new key uses the file's CRLF") << QByteArray("[A]\r\nx=1\r\n") << "a" << "z" << "3"
                                                  << QByteArray("[A]\r\nx=1\r\nz=3\r\n");
    // A blank line is put before a section that is added to a file with content. An empty file
    // gets none, as a row below shows.
    QTest::newRow("new section at the end") << QByteArray("[A]\nx=1\n") << "B" << "y" << "2"
                                            << QByteArray("[A]\nx=1\n\n[B]\ny=2\n");
    QTest::newRow("new section, file without line end") << QByteArray("[A]\nx=1") << "B" << "y" << "2"
                                                        << QByteArray("[A]\nx=1\n\n[B]\ny=2\n");
    QTest::newRow("new section in an empty file") << QByteArray() << "B" << "y" << "2" << QByteArray("[B]\ny=2\n");
    QTest::newRow("first of two keys replaced") << QByteArray("[S]\nk=1\nk=2\n") << "S" << "k" << "3"
                                                << QByteArray("[S]\nk=3\nk=2\n");
    QTest::newRow("empty value") << QByteArray("[S]\nk=1\n") << "S" << "k" << "" << QByteArray("[S]\nk=\n");
    // With an equal value the line is not rewritten, so its blanks around the = survive, unlike in
    // the first row.
    QTest::newRow("same value leaves the line alone") << QByteArray("[S]\nk = 1\n") << "S" << "k" << "1"
                                                      << QByteArray("[S]\nk = 1\n");
    QTest::newRow("BOM kept") << QByteArray("\xEF\xBB\xBF[S]\nk=1\n") << "S" << "k" << "2"
                              << QByteArray("\xEF\xBB\xBF[S]\nk=2\n");
    // A file of plain ASCII fits both encodings; text outside ASCII goes into it as UTF-8.
    QTest::newRow("UTF-8 value") << QByteArray("[S]\nk=1\n") << "S" << "k" << QString::fromUtf8("中é")
                                 << QByteArray("[S]\nk=\xE4\xB8\xAD\xC3\xA9\n");
    // The E9 already in the file marks it as Windows-1252, so the new é is written as the single
    // byte E9. As UTF-8 it would leave a file in two encodings.
    QTest::newRow("Windows-1252 file stays byte for byte")
        << QByteArray("[S]\nn=caf\xE9\nk=1\n") << "S" << "k" << QString::fromUtf8("né")
        << QByteArray("[S]\nn=caf\xE9\nk=n\xE9\n");
    // One character outside Windows-1252 turns the whole file: the é on the untouched line changes
    // from E9 to C3 A9 along with it.
    QTest::newRow("Windows-1252 file becomes UTF-8 for a text it cannot hold")
        << QByteArray("[S]\nn=caf\xE9\nk=1\n") << "S" << "k" << QString::fromUtf8("中")
        << QByteArray("[S]\nn=caf\xC3\xA9\nk=\xE4\xB8\xAD\n");
    // The value is cut at its first line break, so text from a caller cannot add a section or a
    // key. The write still succeeds, with "a".
    QTest::newRow("line break ends the value") << QByteArray("[S]\nk=1\n") << "S" << "k" << "a\n[Evil]\nx=1"
                                               << QByteArray("[S]\nk=a\n");
    QTest::newRow("NUL ends the value") << QByteArray("[S]\nk=1\n") << "S" << "k" << QStringLiteral("ab") + QChar(0) + "c"
                                        << QByteArray("[S]\nk=ab\n");
}

void TestIniProfile::write()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    Put("w.ini", before);
    QVERIFY(WritePrivateProfileString(section, key, value, Path("w.ini")));
    QCOMPARE(Get("w.ini"), after);
}

void TestIniProfile::writeCreatesFile()
{
    QVERIFY(WritePrivateProfileString("Tav Player", "Skin", "Platinum", Path("new.ini")));
    QCOMPARE(Get("new.ini"), QByteArray("[Tav Player]\nSkin=Platinum\n"));
    // The same file gets a key in a section it has and then a section it lacks; only the new
    // section brings a blank line with it.
    QVERIFY(WritePrivateProfileString("Tav Player", "Volume", "80", Path("new.ini")));
    QVERIFY(WritePrivateProfileString("Device", "Num", "1", Path("new.ini")));
    QCOMPARE(Get("new.ini"), QByteArray("[Tav Player]\nSkin=Platinum\nVolume=80\n\n[Device]\nNum=1\n"));
}

void TestIniProfile::writeRefusals()
{
    Put("r.ini", "[S]\nk=1\n");
    QVERIFY(!WritePrivateProfileString("", "k", "2", Path("r.ini")));
    // The key is trimmed before it is checked, so blanks alone count as empty.
    QVERIFY(!WritePrivateProfileString("S", "  ", "2", Path("r.ini")));
    // Names whose line would not read back as them: no key of their own gets into the file.
    QVERIFY(!WritePrivateProfileString("S", "k\nVolume", "2", Path("r.ini")));
    // A carriage return is refused in a name just as a newline is, whereas in a value a line break
    // only cuts the text short.
    QVERIFY(!WritePrivateProfileString("S", "k\rx", "2", Path("r.ini")));
    // The line would be "Skin=Midnight=2", which reads back as key Skin with the value
    // "Midnight=2".
    QVERIFY(!WritePrivateProfileString("S", "Skin=Midnight", "2", Path("r.ini")));
    // Neither part is a section by itself, but joined they make "[T=x]", a line that would open a
    // section.
    QVERIFY(!WritePrivateProfileString("S", "[T", "x]", Path("r.ini")));
    // Written out, this name would close [S] and open [T on a line of its own.
    QVERIFY(!WritePrivateProfileString("S]\n[T", "k", "2", Path("r.ini")));
    QVERIFY(!WritePrivateProfileString("S]", "k", "2", Path("r.ini")));
    // Checked once after the eight refusals above: not one of them may have changed a byte.
    QCOMPARE(Get("r.ini"), QByteArray("[S]\nk=1\n"));
    QVERIFY(!WritePrivateProfileString("S", "k", "2", Path("no/such/folder.ini")));
    QVERIFY(!WritePrivateProfileString("S", "k", "2", dir_->path())); // a folder
    QVERIFY(!WritePrivateProfileString("S", "k", "2", QString()));
}

void TestIniProfile::writeKeepsModeAndRoundTrips()
{
    Put("m.ini", "[S]\nk=1\n");
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(Path("m.ini"), mode));
    QVERIFY(WritePrivateProfileString("S", "k", "  padded value  ", Path("m.ini")));
    // The mask keeps the owner, group and other bits and drops the 0x0700 ones, which Qt fills in
    // for the current user and which were not set here.
    QCOMPARE(QFile::permissions(Path("m.ini")) & QFile::Permissions(0x7077), mode);
    // The blanks around the value do not survive the round trip; a caller who needs them has to
    // put quotes around the value.
    QCOMPARE(GetPrivateProfileString("S", "k", "1", Path("m.ini")), QStringLiteral("padded value"));
    const QString longValue(1000, u'v');
    QVERIFY(WritePrivateProfileString("S", "long", longValue, Path("m.ini")));
    // The call leaves the size out, and the default lets 254 of the 1000 characters through. The
    // write itself is not limited to that.
    QCOMPARE(GetPrivateProfileString("S", "long", "1", Path("m.ini")), longValue.left(254));
    // A key that begins with U+FEFF (twice) is found again: written twice, it is one line.
    const QString bomKey = QString(2, QChar(0xFEFF)) + QStringLiteral("k2");
    // If a leading U+FEFF were dropped as a byte-order mark when the file is read, the second
    // write would not find the key and would add another line.
    QVERIFY(WritePrivateProfileString("S", bomKey, "x", Path("m.ini")));
    const QByteArray once = Get("m.ini");
    QVERIFY(WritePrivateProfileString("S", bomKey, "x", Path("m.ini")));
    QCOMPARE(Get("m.ini"), once);
    QCOMPARE(GetPrivateProfileString("S", bomKey, "1", Path("m.ini")), QStringLiteral("x"));
    // No temporary file is left behind.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"m.ini"});
}

void TestIniProfile::everyWriteFaultKeepsTheFile_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("nth");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("partial");
    Put("count.ini", "[Tav Player]\nVolume=80\n");
    // The rows come from a real key write, so the table follows the calls that such a write makes
    // and needs no list kept by hand.
    const auto faults =
        testsupport::FaultsOf([&] { QVERIFY(WritePrivateProfileString("Tav Player", "Volume", "55", Path("count.ini"))); });
    // Without this check, an empty list would leave the fault test with no rows and nothing
    // tested.
    QVERIFY(!faults.empty());
    for (const testsupport::ReplacementFault& fault : faults)
        QTest::newRow(fault.Name().constData()) << int(fault.Step) << fault.Nth << fault.Error << fault.Partial;
}

// ENOSPC and EIO at the write (also cut short), the flush and the rename: the key write fails and
// the file keeps its bytes, with nothing left beside it.
void TestIniProfile::everyWriteFaultKeepsTheFile()
{
    QFETCH(int, step);
    QFETCH(int, nth);
    QFETCH(int, error);
    QFETCH(bool, partial);
    const QByteArray old = "; settings\n[Tav Player]\nSkin=Platinum\nVolume=80\n\n[Device]\nBuffer=1\n";
    Put("settings.ini", old);
    testsupport::FaultyCalls calls(testsupport::ReplacementStep(step), nth, error, partial);
    // Declared outside the braces so that the answer outlives the scope in which the faulty calls
    // are in place.
    bool written;
    {
        testsupport::ScopedReplacementCalls use(calls);
        written = WritePrivateProfileString("Tav Player", "Volume", "55", Path("settings.ini"));
    }
    // If the chosen call was never reached, the row would prove nothing, so that counts as a
    // failure.
    QVERIFY(calls.Fired());
    QVERIFY(!written);
    // The folder is flushed after the rename, so at that step the new bytes are already in place
    // although the write answers false. A caller must not take false to mean that the old content
    // is still there.
    if (testsupport::ReplacementStep(step) == testsupport::ReplacementStep::SyncFolder)
        QCOMPARE(Get("settings.ini"), QByteArray("; settings\n[Tav Player]\nSkin=Platinum\nVolume=55\n\n[Device]\nBuffer=1\n"));
    else
        QCOMPARE(Get("settings.ini"), old);
    // The new files have names that begin with a dot, so without QDir::Hidden a leftover would not
    // be listed and the check would pass wrongly.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.ini"});
}

// A key write killed before its rename: the file keeps its bytes, and the next write removes
// what the dead one left.
void TestIniProfile::killBeforeTheRenameKeepsTheFile()
{
    const QByteArray old = "[Tav Player]\nVolume=80\n";
    Put("settings.ini", old);
    // The kill comes at the first rename, when the new content is written but not yet under the
    // file's name.
    QVERIFY(testsupport::KilledAt(testsupport::ReplacementStep::Rename, 1,
                                  [&] { WritePrivateProfileString("Tav Player", "Volume", "55", Path("settings.ini")); }));
    QCOMPARE(Get("settings.ini"), old);
    // A killed process runs no destructors or error paths, so its new file has to be there. This
    // also proves that the kill came after the file was made.
    QCOMPARE(testsupport::StrayNewFiles(dir_->path()).size(), 1);
    QVERIFY(WritePrivateProfileString("Tav Player", "Volume", "55", Path("settings.ini")));
    QCOMPARE(Get("settings.ini"), QByteArray("[Tav Player]\nVolume=55\n"));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.ini"});
}

void TestIniProfile::writeThroughSymlinkKeepsLink()
{
    Put("target.ini", "[S]\nk=1\n");
    QVERIFY(QFile::link(Path("target.ini"), Path("link.ini")));
    // A rename onto the link's own path would put a plain file in its place and leave the target
    // old; both checks below would catch that.
    QVERIFY(WritePrivateProfileString("S", "k", "2", Path("link.ini")));
    QVERIFY(QFileInfo(Path("link.ini")).isSymLink());
    QCOMPARE(Get("target.ini"), QByteArray("[S]\nk=2\n"));
}

namespace {

// The arguments of one write without the path, so that the same list can go to two files by two
// routes.
struct KeyWrite {
    QString section, key, value;
};

// The writes of a settings save, in its order, with a few a save can meet besides: a location
// Windows-1252 cannot hold (the file turns into UTF-8 there), one it can hold (written in the
// file's code page of that moment), a key written twice and a name that is refused.
std::vector<KeyWrite> SaveWrites()
{
    // The list holds 41 writes, of which one is refused. Their order matters, as the bytes depend
    // on when a key is added and when the encoding changes.
    const QString main = QStringLiteral("Tav Player");
    std::vector<KeyWrite> writes;
    const auto add = [&](const QString& section, const QString& key, const QString& value) {
        writes.push_back({section, key, value});
    };
    for (const auto& [key, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"TotalStart", "5"}, {"TotalTime", "12"}, {"Skin", "Platinum"}, {"Repeat", "True"},
             {"Shuffle", "False"}, {"Volume", "80"}, {"Subdirs", "False"}, {"Windowx", "1500"},
             {"WindowY", "1500.5"}, {"Playlistx", "3000"}, {"PlaylistY", "1500"}, {"Spectrum", "1"},
             {"AlwaysTray", "False"}, {"MinimizeTray", "True"}, {"TrayIcon", "1"}, {"OnTop", "False"},
             {"NoID3", "False"}, {"StartInTray", "False"}, {"Snap", "True"}, {"PlaylistOn", "True"}})
        add(main, QString::fromLatin1(key), QString::fromLatin1(value));
    for (int k = 1; k <= 5; ++k) {
        add(main, QStringLiteral("Hotkey%1Inactive").arg(k), QString::number(k));
        add(main, QStringLiteral("Hotkey%1Active").arg(k), QStringLiteral("0"));
        // The é comes before the note sign of the fourth round, so a Windows-1252 file takes a
        // text in its own encoding first and turns into UTF-8 only later in the same save.
        if (k == 2)
            add(main, QStringLiteral("Hotkey2Location"), QString::fromUtf8("/music/caf\u00e9"));
        if (k == 4)
            add(main, QStringLiteral("Hotkey4Location"), QString::fromUtf8("/music/\u266b"));
    }
    add(main, QStringLiteral("Playing"), QStringLiteral("2"));
    // Volume was written as 80 above. The second write has to find that line, even where it exists
    // only in the batch's memory, and leave one Volume line with 81.
    add(main, QStringLiteral("Volume"), QStringLiteral("81"));
    // The = in the name gets this write refused; the writes after it must go on as if it had not
    // been made.
    add(main, QStringLiteral("bad=key"), QStringLiteral("x"));
    for (const auto& [key, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"DeviceNum", "-1"}, {"Mixing44100", "True"}, {"MixingStereo", "True"}, {"Mixing16bits", "True"},
             {"Buffer", "0.5"}, {"Panning", "0"}})
        add(QStringLiteral("Device"), QString::fromLatin1(key), QString::fromLatin1(value));
    return writes;
}

// The file those writes make from no file, as the writes themselves give it.
QByteArray SavedFromNothing(const QString& folder)
{
    // The folder must not hold a fresh.ini yet, or the writes would update that file and not start
    // from nothing.
    const QString path = folder + QStringLiteral("/fresh.ini");
    // The answers are not looked at, since one write in the list is refused on purpose.
    for (const KeyWrite& w : SaveWrites())
        WritePrivateProfileString(w.section, w.key, w.value, path);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

void TestIniProfile::batchGivesTheBytesOfKeyByKeyWrites_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("content");
    // How often the batch may rename a new file into place: once for a change, not at all for
    // equal bytes.
    QTest::addColumn<int>("replacements");
    // The content is not used in this row: no file is put there, which is a different start from
    // the empty file of the next row.
    QTest::newRow("no file") << false << QByteArray() << 1;
    QTest::newRow("empty file") << true << QByteArray() << 1;
    QTest::newRow("ours, of an earlier run")
        << true << QByteArray("[Tav Player]\nTotalStart=4\nSkin=Blue\nVolume=20\nPlaying=1\n\n[Device]\nBuffer=1\n") << 1;
    // On the way Volume goes from 81 to 80 and back to 81, so a write does change the text for a
    // while. No replacement is allowed all the same: what counts is whether the final bytes differ
    // from those on disk.
    QTest::newRow("ours, already as the save writes it") << true << SavedFromNothing(dir_->path()) << 0;
    // The awkward parts are a Volume in another section that must stay, a last line without an
    // end, and CRLF for the added lines. The wanted bytes are not spelt out; the key-by-key result
    // decides.
    QTest::newRow("a user's, with comments, blank lines and other sections, CRLF, no last line end")
        << true
        << QByteArray("; my player\r\n\r\n[Other]\r\nVolume=1\r\n\r\n[Tav Player]\r\n# hand-made\r\nSkin = Blue \r\n"
                      "\r\n; end of the player's keys\r\n\r\n[Device]\r\nBuffer=\"0.5\"\r\n[Last]\r\nx=1")
        << 1;
    QTest::newRow("keys in another order and case")
        << true << QByteArray("[tav player]\nplaying=3\nVOLUME=7\nhotkey4location=/old\nskin=Dark\n[DEVICE]\npanning=5\nbuffer=2\n")
        << 1;
    QTest::newRow("a section twice, a key twice")
        << true << QByteArray("[Tav Player]\nVolume=1\nVolume=2\n[Device]\n[Tav Player]\nSkin=X\n") << 1;
    // Once Skin is Platinum, no byte is left that marks the file as Windows-1252. Writes one by
    // one read the file afresh and see plain ASCII, and the batch has to come to the same end.
    QTest::newRow("Windows-1252, plain ASCII once its one accented value is replaced")
        << true << QByteArray("[Tav Player]\nSkin=Caf\xE9\n") << 1;
    // Here the E9 in the comment stays, so the file remains Windows-1252 until the note sign, and
    // the comment's é then has to be converted as well.
    QTest::newRow("Windows-1252 elsewhere too")
        << true << QByteArray("; r\xE9glages\n[Tav Player]\nSkin=Caf\xE9\n") << 1;
    QTest::newRow("UTF-8 with a byte-order mark, no line end")
        << true << QByteArray("\xEF\xBB\xBF[Tav Player]\nVolume=3") << 1;
    QTest::newRow("a carriage return alone at the end") << true << QByteArray("[Tav Player]\nVolume=3\r") << 1;
}

// The batch makes the file that the same writes made one by one would make, byte for byte, and
// answers each write as they would; it replaces the file once, or not at all when nothing changes.
void TestIniProfile::batchGivesTheBytesOfKeyByKeyWrites()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, content);
    QFETCH(int, replacements);
    // Both files start from the same bytes, or both are missing.
    if (exists) {
        Put("one-by-one.ini", content);
        Put("batch.ini", content);
    }
    const std::vector<KeyWrite> writes = SaveWrites();
    // The answers are kept in order, so a refusal at the wrong place shows, not just a wrong
    // number of them.
    QList<bool> oneByOne, gathered;
    for (const KeyWrite& w : writes)
        oneByOne << WritePrivateProfileString(w.section, w.key, w.value, Path("one-by-one.ini"));

    // Built without a step to fail at, it serves as a counter of the calls. It is put in place
    // after the one-by-one writes, so their renames are not counted.
    testsupport::FaultyCalls counted;
    {
        testsupport::ScopedReplacementCalls use(counted);
        // Declared after the scope object, the batch is destroyed before it, with the counting
        // calls still in place.
        ProfileWriteBatch batch(Path("batch.ini"));
        for (const KeyWrite& w : writes)
            gathered << batch.Write(w.section, w.key, w.value);
        // The writes have been answered by now, yet the disk must show the old bytes or no file:
        // only the commit may touch it.
        QCOMPARE(Get("batch.ini"), exists ? content : QByteArray("<missing>")); // nothing on disk yet
        QVERIFY(batch.Commit());
    }
    QCOMPARE(Get("batch.ini"), Get("one-by-one.ini"));
    QCOMPARE(gathered, oneByOne);
    // Equal lists alone would also pass if both routes refused everything; this pins the answers
    // to 40 accepted and one refused.
    QCOMPARE(gathered.count(false), 1); // the refused name
    // Each replacement of the file ends in one rename, so the renames count the replacements.
    QCOMPARE(counted.Count(testsupport::ReplacementStep::Rename), replacements);
}

// A path that names a folder: every write and the commit fail, and nothing is made.
void TestIniProfile::batchOfAFileThatCannotBeRead()
{
    // A folder stands where the file should be, so the path exists but has no content to read. A
    // missing file is different: a batch may start from that.
    QVERIFY(QDir(dir_->path()).mkdir("folder.ini"));
    ProfileWriteBatch batch(Path("folder.ini"));
    // The write already answers false, so a caller learns of the trouble before the commit.
    QVERIFY(!batch.Write("S", "k", "v"));
    QVERIFY(!batch.Commit());
    QVERIFY(QFileInfo(Path("folder.ini")).isDir());
    // The filter takes files only, so the folder itself is not listed; a new file left over from
    // the failed commit would be.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Makes a main without an application object, as the tests need no event loop. The .moc file has
// to be included after it because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_APPLESS_MAIN(TestIniProfile)
#include "test_ini_profile.moc"
