// The shared procedures: time texts, tag-text clean-up, skin colours, INI reading through the
// default "1", the file test and keeping a window on top.

#include "shared/modMisc.h"

#include <QtTest>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <sys/stat.h>

// The slots share no fields, so they can run alone or in any order. QtTest pairs a slot with the
// one of the same name plus _data and runs it once per row, so columns and QFETCH names and types
// must match. The text and colour tests are tables of inputs with exact results; the INI and file
// tests build what they need in a temporary folder of their own, and the window test uses a real
// widget.
class TestModMisc : public QObject {
    Q_OBJECT
private slots:
    void formatTime_data();
    void formatTime();
    void formatHoursMinutes_data();
    void formatHoursMinutes();
    void stripGenreNumber_data();
    void stripGenreNumber();
    void stripTrailingNulls_data();
    void stripTrailingNulls();
    void skinColours_data();
    void skinColours();
    void readIniDefaultsToOne();
    void writeIni();
    void fileExists_data();
    void fileExists();
    void setTopMostShowsWithoutMoving();
};

// The question flag matters only for 0 seconds: 61 with the flag set still gives "01:01". Hours
// appear from 3600 on, without padding, and minutes and seconds keep two digits.
void TestModMisc::formatTime_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("question");
    QTest::addColumn<QString>("text");
    QTest::newRow("0 asked") << 0 << true << "??:??";
    QTest::newRow("0") << 0 << false << "00:00";
    QTest::newRow("59") << 59 << false << "00:59";
    QTest::newRow("61") << 61 << true << "01:01";
    QTest::newRow("an hour less a second") << 3599 << false << "59:59";
    QTest::newRow("an hour") << 3600 << false << "1:00:00";
    QTest::newRow("ten hours") << 36000 << false << "10:00:00";
    QTest::newRow("hours, minutes, seconds") << 3725 << false << "1:02:05";
    // The largest 32-bit value: 596523 hours take 2147482800 seconds, and the remaining 847 are 14
    // minutes and 7 seconds.
    QTest::newRow("largest") << 2147483647 << false << "596523:14:07";
    // The sign is written once in front and the rest is formatted as for 61.
    QTest::newRow("negative") << -61 << false << "-01:01";
}

void TestModMisc::formatTime()
{
    QFETCH(int, seconds);
    QFETCH(bool, question);
    QFETCH(QString, text);
    QCOMPARE(modMisc::FormatTime(seconds, question), text);
}

// The input is in minutes: 125 is 2 * 60 + 5, hence "2:05". Hours stay even when 0 and do not wrap
// at 24 or 100.
void TestModMisc::formatHoursMinutes_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "0:00";
    QTest::newRow("125") << 125 << "2:05";
    QTest::newRow("6000") << 6000 << "100:00";
    QTest::newRow("59") << 59 << "0:59";
    QTest::newRow("negative") << -125 << "-2:05";
}

void TestModMisc::formatHoursMinutes()
{
    QFETCH(int, minutes);
    QFETCH(QString, text);
    QCOMPARE(modMisc::FormatHoursMinutes(minutes), text);
}

// The text is cut just after the first closing parenthesis and nothing is trimmed, so "(1)(2)x"
// keeps "(2)x" and a blank after the number survives.
void TestModMisc::stripGenreNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("number and name") << "(17)Rock" << "Rock";
    QTest::newRow("number only") << "(17)" << "";
    QTest::newRow("name only") << "Rock" << "Rock";
    QTest::newRow("blank kept") << "(17) Rock" << " Rock";
    QTest::newRow("first parenthesis") << "(1)(2)x" << "(2)x";
    QTest::newRow("empty") << "" << "";
}

void TestModMisc::stripGenreNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(modMisc::StripGenreNumber(text), result);
}

void TestModMisc::stripTrailingNulls_data()
{
    // The NULs are joined on as characters because a plain C string literal would end at the first
    // one.
    const QChar nul(0);
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("middle one stays, last two go") << QString("ab") + nul + "c" + nul + nul << QString("ab") + nul + "c";
    QTest::newRow("NULs only") << QString(3, nul) << "";
    QTest::newRow("none") << "abc" << "abc";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blank before the NUL stays") << QString("a ") + nul << "a ";
}

void TestModMisc::stripTrailingNulls()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    // The procedure changes the variable it is given, so it gets a copy and the fetched text stays
    // as it was.
    QString variable = text;
    QCOMPARE(modMisc::StripTrailingNulls(variable), result);
    QCOMPARE(variable, result); // the caller's text is shortened too
}

// The colour text is "&H00", then the last two characters, the two from the third on, and the
// first two, which turns RRGGBB into BBGGRR. FFAA00 becomes 00, AA, FF.
void TestModMisc::skinColours_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<uint>("value");
    QTest::newRow("FFAA00") << "FFAA00" << "&H0000AAFF" << true << 0x0000AAFFu;
    QTest::newRow("blue") << "0000FF" << "&H00FF0000" << true << 0x00FF0000u;
    QTest::newRow("yellow, 16 bits") << "FFFF00" << "&H0000FFFF" << true << 0x0000FFFFu;
    QTest::newRow("lower case") << "ffaa00" << "&H0000aaff" << true << 0x0000AAFFu;
    // The "1" that ReadINI gives for a missing key is both the last and the first part, with an
    // empty middle: "11", which is 17.
    QTest::newRow("missing key reads 1") << "1" << "&H0011" << true << 17u;
    QTest::newRow("empty") << "" << "&H00" << true << 0u;
    // Short texts overlap: the last two are BC, the middle is only C, the first two are AB, giving
    // BCCAB.
    QTest::newRow("three characters") << "ABC" << "&H00BCCAB" << true << 0x00BCCABu;
    QTest::newRow("not hexadecimal") << "ZZ0000" << "&H000000ZZ" << false << 0u;
    QTest::newRow("blanks") << "FF 000" << "&H0000 0FF" << false << 0u;
}

void TestModMisc::skinColours()
{
    QFETCH(QString, skin);
    QFETCH(QString, hex);
    QFETCH(bool, ok);
    QFETCH(uint, value);
    const QString text = modMisc::HexToColor(skin);
    QCOMPARE(text, hex);
    // A starting value that no row expects, so that a failed conversion can be seen to leave the
    // variable untouched.
    uint32_t colour = 12345;
    QCOMPARE(modMisc::ColorValue(text, colour), ok);
    QCOMPARE(colour, ok ? value : 12345u);
    if (ok) {
        const QColor c = modMisc::ToQColor(colour);
        // Red sits in the lowest byte: for 0x0000AAFF red is FF, green AA and blue 00, and
        // shifting them back must give the same number.
        QCOMPARE(uint32_t(c.red() | c.green() << 8 | c.blue() << 16), colour);
    }
}

void TestModMisc::readIniDefaultsToOne()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("skin.ini");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Colors]\nArtistEnabledText=FFAA00\nEmpty=\n[Images]\nCloseUp=\"close up.bmp\"\n");
    f.close();
    QCOMPARE(modMisc::ReadINI("Colors", "ArtistEnabledText", file), QStringLiteral("FFAA00"));
    // Section and key match in any letter case. A key that is present but empty gives an empty
    // text, not the default.
    QCOMPARE(modMisc::ReadINI("colors", "empty", file), QString(""));
    QCOMPARE(modMisc::ReadINI("Colors", "Missing", file), QStringLiteral("1"));
    QCOMPARE(modMisc::ReadINI("Missing", "Empty", file), QStringLiteral("1"));
    QCOMPARE(modMisc::ReadINI("Colors", "Empty", dir.filePath("none.ini")), QStringLiteral("1"));
    // The quotes around the value are removed and the blank inside is kept.
    QCOMPARE(modMisc::ReadINI("Images", "CloseUp", file), QStringLiteral("close up.bmp"));
}

void TestModMisc::writeIni()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("settings.ini");
    modMisc::WriteINI("Tav Player", "Skin", "Platinum", file);
    modMisc::WriteINI("Tav Player", "Volume", "80", file);
    // Writing a key again replaces its value and leaves Volume, in the same section, alone.
    modMisc::WriteINI("Tav Player", "Skin", "Dark", file);
    QCOMPARE(modMisc::ReadINI("Tav Player", "Skin", file), QStringLiteral("Dark"));
    QCOMPARE(modMisc::ReadINI("Tav Player", "Volume", file), QStringLiteral("80"));
    modMisc::WriteINI("Tav Player", "Skin", "x", dir.filePath("no/folder.ini")); // silent failure
    // The missing parent folder must not be created by the failed write.
    QVERIFY(!QFile::exists(dir.filePath("no")));
}

void TestModMisc::fileExists_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("exists");
    QTest::newRow("plain file") << "song.mp3" << true;
    QTest::newRow("other letter case") << "SONG.MP3" << true;
    QTest::newRow("missing") << "nope.mp3" << false;
    QTest::newRow("folder") << "sub" << false;
    QTest::newRow("hidden file") << ".hidden.mp3" << false;
    QTest::newRow("FIFO") << "pipe.mp3" << false;
    QTest::newRow("link to a file") << "link.mp3" << true;
    QTest::newRow("dangling link") << "dangling.mp3" << false;
    QTest::newRow("wildcard matching a file") << "*.mp3" << true;
    // "su?" matches the folder "sub", but a wildcard counts only when it finds a file.
    QTest::newRow("wildcard matching only a folder") << "su?" << false;
    QTest::newRow("wildcard matching nothing") << "*.wav" << false;
    // A closing slash asks whether the folder holds a file: "sub/" has inner.txt, "empty/" has
    // nothing.
    QTest::newRow("folder with a file, closing slash") << "sub/" << true;
    QTest::newRow("empty folder, closing slash") << "empty/" << false;
    QTest::newRow("in a missing folder") << "none/song.mp3" << false;
    QTest::newRow("under a file") << "song.mp3/x" << false;
    // The part before the NUL names a file that exists, so a path cut short there would wrongly
    // give true.
    QTest::newRow("NUL in the path") << QString("song.mp3") + QChar(0) + "x" << false;
    QTest::newRow("very long") << QString(5000, u'a') << false;
}

void TestModMisc::fileExists()
{
    QFETCH(QString, relative);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    const auto touch = [&](const QString& rel) {
        QFile f(dir.filePath(rel));
        QVERIFY(f.open(QIODevice::WriteOnly));
    };
    QVERIFY(QDir(dir.path()).mkpath("sub"));
    QVERIFY(QDir(dir.path()).mkpath("empty"));
    touch("song.mp3");
    touch(".hidden.mp3");
    touch("sub/inner.txt");
    QVERIFY(QFile::link(dir.filePath("song.mp3"), dir.filePath("link.mp3")));
    // "gone" is never created, so this link has no target.
    QVERIFY(QFile::link(dir.filePath("gone"), dir.filePath("dangling.mp3")));
    // QFile makes only regular files, so the FIFO needs the system call, which returns 0 on
    // success.
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath("pipe.mp3")).constData(), 0600), 0);
    QCOMPARE(modMisc::FileExists(dir.path() + u'/' + relative), exists);
    QVERIFY(!modMisc::FileExists(QString()));
}

void TestModMisc::setTopMostShowsWithoutMoving()
{
    QWidget w;
    w.setGeometry(30, 40, 200, 100);
    modMisc::SetTopMost(&w, true);
    QVERIFY(w.isVisible());
    QVERIFY(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(w.size(), QSize(200, 100));
    const QRect placed = w.geometry(); // the window system may add its frame once
    // The same window id afterwards shows that the flag was changed on the existing native window,
    // not by creating a new one.
    const WId id = w.winId();
    modMisc::SetTopMost(&w, false);
    QVERIFY(w.isVisible());
    QCOMPARE(w.winId(), id);
    QVERIFY(!w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(w.geometry(), placed);
    w.hide();
    modMisc::SetTopMost(&w, false); // a hidden window is shown again
    QVERIFY(w.isVisible());
    // A null window must be accepted without a crash; there is no result to compare.
    modMisc::SetTopMost(nullptr, true);
}

// Supplies main with the application object that the QWidget in the last test needs.
QTEST_MAIN(TestModMisc)
#include "test_modMisc.moc"
