// Code page and number/text conversions of the text layer.

#include "platform/text/CodePage.h"
#include "platform/text/VbConvert.h"

#include <QLocale>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Checks the conversion between bytes and text and between text and numbers, mostly with tables of
// input and expected result. Table slots ending in _data fill the rows, and the matching slot runs
// once per row. Many conversions are run in both directions, so that what is written is also read
// back. Functions that return success and fill an argument are tested on both. The last test
// switches the C library to a decimal comma with the help of the two functions in this namespace,
// and has to switch it back because that setting belongs to the whole process.
bool NumericLocaleHasComma() { return *std::localeconv()->decimal_point == ','; }

// Sets the C library's LC_NUMERIC to a locale with a decimal comma, as a Qt program of a German
// user runs with: an installed one, else one compiled by localedef into `dir` (through LOCPATH).
// False when neither can be had.
bool SetCommaNumericLocale(const QString& dir)
{
    // Systems spell the encoding part of a locale name differently, hence two forms of each.
    // setlocale returns null for a locale that is not installed and leaves the current one in
    // force, so the loop can simply go on to the next name.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
        if (std::setlocale(LC_NUMERIC, name) && NumericLocaleHasComma())
            return true;
    // LOCALEDEF_PROGRAM must be a string literal, as it is joined to its neighbours at compile
    // time. The option -c makes localedef write its output in spite of warnings, and its messages
    // are thrown away.
    const QByteArray command = "'" LOCALEDEF_PROGRAM "' -c -i de_DE -f UTF-8 '" + dir.toLocal8Bit() + "/de_DE.UTF-8' >/dev/null 2>&1";
    // -1 means that no command could be started at all. A localedef that ran and failed is not
    // noticed here but by setlocale below, which then finds no such locale.
    if (std::system(command.constData()) == -1)
        return false;
    // Has to be set before the setlocale call, which looks in this folder for the locale just
    // compiled.
    qputenv("LOCPATH", dir.toLocal8Bit());
    return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && NumericLocaleHasComma();
}

} // namespace

// The slots come in pairs of table and test, apart from the first and the last, which need no
// rows.
class TestTextConversions : public QObject {
    Q_OBJECT
private slots:
    void windows1252RoundTripsEveryByte();
    void windows1252Characters_data();
    void windows1252Characters();
    void unmappableBecomesQuestionMark_data();
    void unmappableBecomesQuestionMark();
    void decodeText_data();
    void decodeText();
    void val_data();
    void val();
    void clng_data();
    void clng();
    void cbool_data();
    void cbool();
    void csng_data();
    void csng();
    void singleText_data();
    void singleText();
    void roundHalfEven_data();
    void roundHalfEven();
    void localeNumbers_data();
    void localeNumbers();
    void localeSingleText_data();
    void localeSingleText();
    void numbersIgnoreTheCLibraryLocale();
};

// Puts all 256 byte values in one array. The size check shows that each byte gives one UTF-16
// unit, and the way back shows that no two bytes share a character, including those to which
// Windows-1252 assigns nothing.
void TestTextConversions::windows1252RoundTripsEveryByte()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = codepage::FromWindows1252(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(codepage::ToWindows1252(text), all);
}

// The table concentrates on 80 to 9F, where Windows-1252 differs from Latin-1. From A0 on, the
// byte and the character number are the same.
void TestTextConversions::windows1252Characters_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("unicode");
    QTest::newRow("euro") << 0x80 << 0x20AC;
    // The code page assigns no character to 81, so the byte becomes U+0081 instead of an error
    // mark and can be turned back without loss.
    QTest::newRow("undefined 81 keeps its number") << 0x81 << 0x81;
    QTest::newRow("low quote") << 0x82 << 0x201A;
    QTest::newRow("S caron") << 0x8A << 0x0160;
    QTest::newRow("en dash") << 0x96 << 0x2013;
    QTest::newRow("trade mark") << 0x99 << 0x2122;
    QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
    QTest::newRow("nbsp") << 0xA0 << 0xA0;
    QTest::newRow("e acute") << 0xE9 << 0xE9;
    QTest::newRow("y diaeresis") << 0xFF << 0xFF;
}

// Runs the pair both ways, since decoding and encoding could disagree on a single entry.
void TestTextConversions::windows1252Characters()
{
    QFETCH(int, byte);
    QFETCH(int, unicode);
    const QString text = codepage::FromWindows1252(QByteArray(1, char(byte)));
    QCOMPARE(int(text[0].unicode()), unicode);
    QCOMPARE(codepage::ToWindows1252(QString(QChar(char16_t(unicode)))), QByteArray(1, char(byte)));
}

void TestTextConversions::unmappableBecomesQuestionMark_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("A macron") << QString(QChar(0x0100)) << QByteArray("?");
    QTest::newRow("CJK between letters") << QString::fromUtf8("a中b") << QByteArray("a?b");
    // The four UTF-8 bytes make one character that takes two UTF-16 units. It must give one
    // question mark, not one per unit.
    QTest::newRow("emoji is one character") << QString::fromUtf8("x\xF0\x9F\x8E\xB5y") << QByteArray("x?y");
    // Half a surrogate pair is no character, but it still gives one question mark and is not
    // dropped.
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
    // NUL is an ordinary character here and does not end the text. The byte array is built with a
    // count because a literal would end at the NUL.
    QTest::newRow("NUL kept") << QString(QChar(0)) << QByteArray(1, '\0');
}

void TestTextConversions::unmappableBecomesQuestionMark()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(codepage::ToWindows1252(text), bytes);
}

// The utf8 column tells which way a row is decoded: bytes that are valid UTF-8 are read as such,
// and anything else is read as Windows-1252 as a whole.
void TestTextConversions::decodeText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("ascii") << QByteArray("Tav") << QStringLiteral("Tav") << true;
    QTest::newRow("utf-8") << QByteArray("caf\xC3\xA9") << QString::fromUtf8("café") << true;
    // The three bytes of the mark are left out of the text, so a key on the first line keeps its
    // plain name.
    QTest::newRow("bom skipped") << QByteArray("\xEF\xBB\xBFk=v") << QStringLiteral("k=v") << true;
    QTest::newRow("latin bytes") << QByteArray("\xE9t\xE9") << QString::fromUtf8("été") << false;
    QTest::newRow("euro byte") << QByteArray("5\x80") << QString::fromUtf8("5€") << false;
    // C0 AF is a two-byte form of the slash, which UTF-8 forbids because a shorter form exists. It
    // is therefore read as the two Windows-1252 characters À and ¯.
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QString::fromUtf8("À¯") << false;
    // ED A0 80 would decode to the surrogate D800, which valid UTF-8 may not contain, so three
    // Windows-1252 characters come out.
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << QString::fromUtf8("í\u00A0€") << false;
    // C3 announces a second byte that never comes. One such cut sequence is enough to turn the
    // whole text to Windows-1252.
    QTest::newRow("cut sequence at end") << QByteArray("a\xC3") << QString::fromUtf8("aÃ") << false;
    QTest::newRow("empty") << QByteArray() << QString() << true;
}

void TestTextConversions::decodeText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(bool, utf8);
    QCOMPARE(codepage::IsValidUtf8(bytes), utf8);
    QCOMPARE(codepage::DecodeText(bytes), text);
}

// Val reads as much of the start as makes a number and gives 0 if there is none; it has no way to
// report an error.
void TestTextConversions::val_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("leading blanks, trailing junk") << QStringLiteral("  12abc") << 12.0;
    // Blanks and tabs are skipped inside the number as well, so the three digits join to 123.
    QTest::newRow("blanks inside the number") << QStringLiteral(" 1 2\t3") << 123.0;
    QTest::newRow("sign, fraction, exponent") << QStringLiteral("-3.5e2x") << -350.0;
    QTest::newRow("D exponent") << QStringLiteral("1d2") << 100.0;
    // An e without digits after it is not an exponent, and the number ends before it.
    QTest::newRow("exponent without digits") << QStringLiteral("1e") << 1.0;
    QTest::newRow("point first") << QStringLiteral(".5") << 0.5;
    QTest::newRow("second point ends it") << QStringLiteral("1.5.3") << 1.5;
    QTest::newRow("plus") << QStringLiteral("+7") << 7.0;
    QTest::newRow("hex") << QStringLiteral("&HFF") << 255.0;
    QTest::newRow("hex lower case") << QStringLiteral("&hff") << 255.0;
    // Eight hex digits fill 32 bits, and the top bit makes the value negative. Four digits, as in
    // the next row, leave it clear and give 65535.
    QTest::newRow("hex 32-bit two's complement") << QStringLiteral("&HFFFFFFFF") << -1.0;
    QTest::newRow("hex 16 bits stays positive") << QStringLiteral("&HFFFF") << 65535.0;
    QTest::newRow("octal") << QStringLiteral("&O17") << 15.0;
    QTest::newRow("hex without digits") << QStringLiteral("&H") << 0.0;
    QTest::newRow("no number") << QStringLiteral("abc") << 0.0;
    QTest::newRow("empty") << QString() << 0.0;
    // A number too large for a double gives 0, not infinity.
    QTest::newRow("beyond double") << QStringLiteral("1e999") << 0.0;
    // Were the NUL skipped like a blank, the result would be 42.
    QTest::newRow("NUL ends it") << QStringLiteral("4") + QChar(0) + QStringLiteral("2") << 4.0;
}

// QCOMPARE allows doubles a tiny relative difference, so the last bits of the result are not
// checked.
void TestTextConversions::val()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(vb::Val(text), value);
}

// Unlike Val, CLng wants the whole text to be a number: blanks are allowed around it, but not
// inside, and trailing junk makes it fail.
void TestTextConversions::clng_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << QStringLiteral("42") << true << 42;
    QTest::newRow("blanks around") << QStringLiteral(" \t42 ") << true << 42;
    // A half goes to the even neighbour, so 2.5 gives 2 while 3.5 in the next row gives 4.
    QTest::newRow("half to even down") << QStringLiteral("2.5") << true << 2;
    QTest::newRow("half to even up") << QStringLiteral("3.5") << true << 4;
    QTest::newRow("negative half") << QStringLiteral("-2.5") << true << -2;
    QTest::newRow("not a half") << QStringLiteral("2.51") << true << 3;
    QTest::newRow("exponent") << QStringLiteral("1e3") << true << 1000;
    QTest::newRow("hex") << QStringLiteral("&H10") << true << 16;
    QTest::newRow("hex colour") << QStringLiteral("&H0000AAFF") << true << 0xAAFF;
    QTest::newRow("hex all ones") << QStringLiteral("&HFFFFFFFF") << true << -1;
    QTest::newRow("largest") << QStringLiteral("2147483647") << true << 2147483647;
    QTest::newRow("smallest") << QStringLiteral("-2147483648") << true << int(std::numeric_limits<int32_t>::min());
    // The range is checked after rounding. -2147483648.5 goes to the even -2147483648, which still
    // fits.
    QTest::newRow("smallest by rounding") << QStringLiteral("-2147483648.5") << true
                                         << int(std::numeric_limits<int32_t>::min());
    QTest::newRow("one too large") << QStringLiteral("2147483648") << false << 0;
    // The mirror case at the upper end: the even neighbour of 2147483647.5 is 2147483648, one more
    // than 32 bits can hold.
    QTest::newRow("rounds out of range") << QStringLiteral("2147483647.5") << false << 0;
    QTest::newRow("hex too long") << QStringLiteral("&H100000000") << false << 0;
    QTest::newRow("hex without digits") << QStringLiteral("&H") << false << 0;
    QTest::newRow("trailing junk") << QStringLiteral("12abc") << false << 0;
    QTest::newRow("blank inside") << QStringLiteral("1 2") << false << 0;
    QTest::newRow("word") << QStringLiteral("abc") << false << 0;
    QTest::newRow("empty") << QString() << false << 0;
    QTest::newRow("NUL inside") << QStringLiteral("1") + QChar(0) << false << 0;
}

void TestTextConversions::clng()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    // 777 is a value that no row expects, so the last line can tell that a failed conversion
    // leaves the argument untouched.
    int32_t out = 777;
    QCOMPARE(vb::CLng(text, out), ok);
    QCOMPARE(out, ok ? value : 777);
}

void TestTextConversions::cbool_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("value");
    QTest::newRow("True") << QStringLiteral("True") << true << true;
    QTest::newRow("FALSE") << QStringLiteral("FALSE") << true << false;
    QTest::newRow("blanks around") << QStringLiteral(" true ") << true << true;
    QTest::newRow("zero") << QStringLiteral("0") << true << false;
    QTest::newRow("minus one") << QStringLiteral("-1") << true << true;
    // Anything other than zero is true, and the number is not rounded first: rounding 0.5 to even
    // would give 0 and so false.
    QTest::newRow("fraction") << QStringLiteral("0.5") << true << true;
    QTest::newRow("word") << QStringLiteral("yes") << false << false;
    QTest::newRow("empty") << QString() << false << false;
}

void TestTextConversions::cbool()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(bool, value);
    bool out = false;
    QCOMPARE(vb::CBool(text, out), ok);
    // The result is compared on success alone; nothing is demanded of the argument after a
    // failure.
    if (ok)
        QCOMPARE(out, value);
}

void TestTextConversions::csng_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<float>("value");
    QTest::newRow("fraction") << QStringLiteral("0.3") << true << 0.3f;
    QTest::newRow("blanks") << QStringLiteral(" 1.5 ") << true << 1.5f;
    QTest::newRow("negative exponent") << QStringLiteral("-2E-3") << true << -0.002f;
    // The largest single is about 3.4E+38, so this number is refused and does not turn into
    // infinity.
    QTest::newRow("beyond single") << QStringLiteral("1e39") << false << 0.0f;
    QTest::newRow("word") << QStringLiteral("x") << false << 0.0f;
}

void TestTextConversions::csng()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(float, value);
    float out = 0;
    QCOMPARE(vb::CSng(text, out), ok);
    if (ok)
        QCOMPARE(out, value);
}

// Singles are written with at most seven significant digits, which hides the error of a binary
// fraction.
void TestTextConversions::singleText_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("0.3") << 0.3f << QStringLiteral("0.3");
    // The sum is slightly more than 0.3 in single precision, but the difference lies beyond the
    // seventh digit.
    QTest::newRow("sum that is not exact") << (0.1f + 0.2f) << QStringLiteral("0.3");
    QTest::newRow("whole") << 1200.0f << QStringLiteral("1200");
    QTest::newRow("zero") << 0.0f << QStringLiteral("0");
    // The sign of a negative zero is dropped.
    QTest::newRow("negative zero") << -0.0f << QStringLiteral("0");
    QTest::newRow("negative") << -2.5f << QStringLiteral("-2.5");
    QTest::newRow("third") << (1.0f / 3.0f) << QStringLiteral("0.3333333");
    QTest::newRow("seven digits") << 9999999.0f << QStringLiteral("9999999");
    // Ten million needs eight digits before the point, one more than a single shows, so the form
    // changes to an exponent of at least two digits. 9999999 above is the last whole number
    // written plainly.
    QTest::newRow("ten million") << 1e7f << QStringLiteral("1E+07");
    // Rounded to seven digits, 1.2345678 becomes 1.234568.
    QTest::newRow("eight digits") << 12345678.0f << QStringLiteral("1.234568E+07");
    QTest::newRow("small plain") << 0.0001f << QStringLiteral("0.0001");
    // The lower limit of the plain form lies between this value and the 0.0001 of the row above.
    QTest::newRow("small scientific") << 0.00001f << QStringLiteral("1E-05");
}

// The way back compares texts and not the numbers, because digits may be lost: 12345678 is written
// as 1.234568E+07 and read as 12345680, which gives the same text again.
void TestTextConversions::singleText()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(vb::SingleText(value), text);
    float back = 0;
    QVERIFY(vb::CSng(text, back));
    QCOMPARE(vb::SingleText(back), text);
}

void TestTextConversions::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("2.4999") << 2.4999 << 2;
    QTest::newRow("-0.5") << -0.5 << 0;
    QTest::newRow("-1.5") << -1.5 << -2;
    // Values outside 32 bits stop at the nearest limit, and NaN gives 0. A plain cast would be
    // undefined in these cases.
    QTest::newRow("huge") << 1e20 << int(std::numeric_limits<int32_t>::max());
    QTest::newRow("huge negative") << -1e20 << int(std::numeric_limits<int32_t>::min());
    QTest::newRow("NaN") << std::nan("") << 0;
}

void TestTextConversions::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(vb::RoundHalfEven(value), rounded);
}

// The locale given decides which decimal sign is accepted, and the other sign makes the conversion
// fail instead of being passed over.
void TestTextConversions::localeNumbers_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<float>("value");
    QTest::newRow("comma") << "de_DE" << QStringLiteral("0,5") << true << 0.5f;
    QTest::newRow("comma, blanks around") << "de_DE" << QStringLiteral(" 2,25 ") << true << 2.25f;
    QTest::newRow("comma, sign and exponent") << "de_DE" << QStringLiteral("-1,5E+07") << true << -1.5e7f;
    QTest::newRow("comma, whole") << "de_DE" << QStringLiteral("2") << true << 2.0f;
    QTest::newRow("point under a comma locale") << "de_DE" << QStringLiteral("0.5") << false << 0.0f;
    // In German the point groups thousands. The text is refused, so it is read neither as 1500 nor
    // as 1.5.
    QTest::newRow("no group separators") << "de_DE" << QStringLiteral("1.500") << false << 0.0f;
    QTest::newRow("comma, word") << "de_DE" << QStringLiteral("lang") << false << 0.0f;
    QTest::newRow("comma, empty") << "de_DE" << QString() << false << 0.0f;
    QTest::newRow("comma, beyond single") << "de_DE" << QStringLiteral("1E+39") << false << 0.0f;
    // Swedish writes U+2212 for minus where other locales use the ASCII hyphen.
    QTest::newRow("Swedish minus sign") << "sv_SE" << QStringLiteral("\u22120,5") << true << -0.5f;
    QTest::newRow("point") << "en_US" << QStringLiteral("0.5") << true << 0.5f;
    QTest::newRow("comma under a point locale") << "en_US" << QStringLiteral("1,5") << false << 0.0f;
}

void TestTextConversions::localeNumbers()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(float, value);
    // No row expects -7, so finding it afterwards shows that a failed conversion has not written
    // to the argument.
    float out = -7;
    QCOMPARE(vb::CSng(text, QLocale(locale), out), ok);
    QCOMPARE(out, ok ? value : -7.0f);
}

void TestTextConversions::localeSingleText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("comma") << "de_DE" << 0.5f << QStringLiteral("0,5");
    QTest::newRow("comma, not exact") << "de_DE" << (0.1f + 0.2f) << QStringLiteral("0,3");
    QTest::newRow("comma, third") << "de_DE" << (1.0f / 3.0f) << QStringLiteral("0,3333333");
    // Written without a point after the 1, which matters because reading refuses group separators.
    QTest::newRow("comma, no group separator") << "de_DE" << 1200.0f << QStringLiteral("1200");
    QTest::newRow("comma, exponent") << "de_DE" << 12345678.0f << QStringLiteral("1,234568E+07");
    QTest::newRow("comma, negative") << "de_DE" << -2.5f << QStringLiteral("-2,5");
    // The decimal sign is taken from the locale, here U+066B, while the digits stay the ASCII
    // ones.
    QTest::newRow("Arabic separator") << "ar_EG" << 1.5f << QStringLiteral("1\u066B5");
    QTest::newRow("point") << "en_US" << 0.5f << QStringLiteral("0.5");
}

void TestTextConversions::localeSingleText()
{
    QFETCH(QString, locale);
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(vb::SingleText(value, QLocale(locale)), text);
    // What is written under a locale reads back under it.
    float back = 0;
    QVERIFY(vb::CSng(text, QLocale(locale), back));
    QCOMPARE(vb::SingleText(back, QLocale(locale)), text);
}

void TestTextConversions::numbersIgnoreTheCLibraryLocale()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Set up before the locale is changed, since a failed QVERIFY returns from the function at
    // once and the decimal comma would stay for the rest of the process. It is declared after dir
    // and so runs before the folder with the compiled locale is deleted.
    const auto restore = qScopeGuard([] {
        std::setlocale(LC_NUMERIC, "C");
        qunsetenv("LOCPATH");
    });
    // Without such a locale the test fails and is not skipped, because the checks below would
    // prove nothing under a decimal point.
    QVERIFY2(SetCommaNumericLocale(dir.path()),
             "no C library locale with a decimal comma is installed, and localedef cannot make one");
    // A conversion that followed the C library, as strtod does, would stop at the point and give
    // 10.
    QCOMPARE(vb::Val(QStringLiteral("10.5")), 10.5);
    QCOMPARE(vb::Val(QStringLiteral("-3.5e2")), -350.0);
    float single = 0;
    QVERIFY(vb::CSng(QStringLiteral("0.3"), single));
    QCOMPARE(single, 0.3f);
    // The reverse must hold as well: the comma of the C library locale is not accepted when no
    // locale is passed.
    QVERIFY(!vb::CSng(QStringLiteral("0,3"), single));
    int32_t whole = 0;
    QVERIFY(vb::CLng(QStringLiteral("2.5"), whole));
    QCOMPARE(whole, 2);
    // Writing is checked too, as printf would put a comma here.
    QCOMPARE(vb::SingleText(0.5f), QStringLiteral("0.5"));
    QCOMPARE(vb::SingleText(12345678.0f), QStringLiteral("1.234568E+07"));
}

// Without an application object Qt does not adopt the user's locale at the start, so LC_NUMERIC is
// "C" until the last test changes it.
QTEST_APPLESS_MAIN(TestTextConversions)
#include "test_text_conversions.moc"
