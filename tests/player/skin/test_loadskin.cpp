// The skin loader: a complete skin applied to both windows, the conversions of its values, the
// pictures it reads, and the report and fall-back when a value cannot be applied.

#include "PlayerTestHome.h"
#include "TestSkin.h"

#include "shared/AppState.h"
#include "core/frmMain.h"
#include "playlist/frmPlaylist.h"
#include "skin/SkinFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImageWriter>
#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

#include <new>
#include <stdexcept>

namespace {

// Loads skins through frmMain::LoadSkin and checks what the user would get: the geometry,
// pictures, fonts and colours of both windows, the shared state and the messages shown. A case
// writes skin files into the test home, sets engine, list and state flags, calls Load, then
// compares; these settings come before Load because loading picks the looks and pictures from
// them. A working Platinum skin and a new main window are set up before every case and data row,
// so the fall-back has something to fall back to. The free helpers make picture bytes, files and
// the expected report texts.
const QString Opening = "There was an error when loading the skin '";
const QString FallBack = "The Default skin, 'Platinum' will be loaded.";

// The whole report on a skin that failed in a section, by section; %1 is the skin's name.
const QHash<QString, QString> ReportBySection = {
    {"[Dimensions]",
     "There was an error when loading the skin '%1', at sector [Dimensions]. There could be an value missing or "
     "maybe the value isn't an number. There could be spelling mistakes in the ini-file. Correct the error and "
     "try again.\r\n\r\n"},
    {"[Locations]",
     "There was an error when loading the skin '%1', at sector [Locations]. There could be an value missing or "
     "maybe the value isn't an number. There could be spelling mistakes in the ini-file. Correct the error and "
     "try again.\r\n\r\n"},
    {"[Text]",
     "There was an error when loading the skin '%1', at sector [Text]. The skins font could be missing or your "
     "system or any of the font settings could be unavailabe for the font. There could be spelling mistakes in "
     "the ini-file. Correct the error and try again.\r\n\r\n"},
    {"[Images]",
     "There was an error when loading the skin '%1', at sector [Images]. There could be images missing or the "
     "locations could be wrong. There could be spelling mistakes in the ini-file. Correct the error and try "
     "again.\r\n\r\n"},
    {"[Colors]",
     "There was an error when loading the skin '%1', at sector [Colors]. There could be an missing value or one "
     "of the values is in the wrong format (Hex RGB, ex: FFAA00). There could be spelling mistakes in the "
     "ini-file. Correct the error and try again.\r\n\r\n"},
};

// The section is passed with its brackets, as in [Text]. The result ends in a blank line and
// leaves out the fall-back sentence: callers append FallBack when another skin failed, and compare
// the bare report when the default skin itself failed.
QString Report(const QString& skin, const QString& section)
{
    // QHash::value gives an empty string for an unknown key, and the comparison would then look
    // like a loader failure. Stopping here points at the misspelt section in the test instead.
    if (!ReportBySection.contains(section))
        qFatal("no report written out for the section %s", qPrintable(section));
    return ReportBySection.value(section).arg(skin);
}

// The colour of a control's picture at its centre.
QColor PictureColorOf(const QImage& picture) { return picture.pixelColor(picture.width() / 2, picture.height() / 2); }

// A BMP of the given depth, w x h pixels, all of one colour (through a palette up to 8 bits).
QByteArray Bmp(int bpp, int w, int h, QColor color)
{
    // Up to 8 bits a pixel is an index, so the table has 2, 16 or 256 entries; deeper pictures
    // hold the colour itself and have no table.
    const int paletteSize = bpp <= 8 ? (1 << bpp) : 0;
    // BMP rows are padded to a multiple of 4 bytes. Five pixels at 24 bits are 120 bits: (120 +
    // 31) / 32 = 4 words, so 16 bytes for 15 bytes of colour.
    const int rowBytes = ((w * bpp + 31) / 32) * 4;
    // The pixels follow a 14-byte file header, a 40-byte info header and 4 bytes per palette
    // entry: 62 at 1 bit, 54 at 24 bits.
    const int dataOffset = 14 + 40 + paletteSize * 4;
    // The zero fill also serves as content: header fields not written below stay 0, which includes
    // the compression field (0 means uncompressed), and so do palette entry 0 and the padding at
    // the end of each row.
    QByteArray out(dataOffset + rowBytes * h, '\0');
    // BMP numbers are little-endian at fixed offsets, so these writers convert explicitly and do
    // not depend on the byte order of the machine.
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, out.data() + at); };
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, out.data() + at); };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, out.size());
    put32(10, dataOffset);
    put32(14, 40);
    put32(18, w);
    // A positive height means that the rows are stored bottom to top. The order does not show
    // here, as all rows are alike.
    put32(22, h);
    put16(26, 1);
    put16(28, bpp);
    put32(34, rowBytes * h);
    // Palette entries are stored as blue, green, red and an unused byte. The table starts at 54,
    // so entry 1 starts at 58.
    if (paletteSize) {
        // Entry 1 is the colour; every pixel uses it.
        const int at = 54 + 4;
        out[at] = char(color.blue());
        out[at + 1] = char(color.green());
        out[at + 2] = char(color.red());
    }
    for (int y = 0; y < h; ++y) {
        char* row = out.data() + dataOffset + y * rowBytes;
        for (int x = 0; x < w; ++x) {
            switch (bpp) {
            // The leftmost pixel is the highest bit. Five pixels set 0x80, 0x40, 0x20, 0x10 and
            // 0x08, which makes the byte 0xF8.
            case 1: row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8))); break;
            // Two pixels share a byte, the even one in the upper half. Five pixels give 0x11 0x11
            // 0x10.
            case 4: row[x / 2] = char(row[x / 2] | (x % 2 ? 0x01 : 0x10)); break;
            case 8: row[x] = 1; break;
            case 16: {
                // Uncompressed 16-bit BMP has five bits per channel, with red on top. The colour
                // (248, 128, 8) becomes 31, 16, 1 and so 0x7E01; the three low bits of each
                // channel are dropped, which is why callers need a tolerance at this depth.
                const quint16 v = quint16(((color.red() >> 3) << 10) | ((color.green() >> 3) << 5) | (color.blue() >> 3));
                qToLittleEndian(v, row + 2 * x);
                break;
            }
            // Both depths start a pixel with blue, green, red and differ only in the step of 3 or
            // 4 bytes; at 32 bits the fourth byte keeps its 0.
            case 24: case 32: {
                char* p = row + x * (bpp / 8);
                p[0] = char(color.blue());
                p[1] = char(color.green());
                p[2] = char(color.red());
                break;
            }
            }
        }
    }
    return out;
}

// Encodes in memory, so a test can cut the bytes short or store them under a misleading name. The
// format has to be named because there is no file name to take it from.
QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return bytes;
}

// Two frames, red then blue, 3 x 2 pixels.
const unsigned char TwoFrameGif[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x03, 0x00, 0x02, 0x00, 0xf0, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xff, 0x0b, 0x4e, 0x45, 0x54, 0x53, 0x43, 0x41,
    0x50, 0x45, 0x32, 0x2e, 0x30, 0x03, 0x01, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02,
    0x00, 0x00, 0x02, 0x02, 0x84, 0x5f, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00,
    0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0x80, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x02, 0x02, 0x84, 0x5f, 0x00,
    0x3b};

// Creates missing parent folders first and replaces an existing file. The file closes when the
// function returns, so a load that follows reads the complete bytes.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Compares red, green and blue, each within the tolerance, and ignores alpha. The default of 0
// demands an exact match; lossy encodings pass a larger value.
bool SameColor(QColor a, QColor b, int tolerance = 0)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

// Qt Test runs each private slot as a test, feeds it the rows of the slot with the same name plus
// _data, and calls init and cleanup around every row. home_ lasts for the whole run, while the
// window is rebuilt per row. Members are destroyed in reverse order, so main_ stands last and goes
// before the engine and the dialog service it was given.
class TestLoadSkin : public QObject {
    Q_OBJECT

private:
    // The skins are the tests' own, written into the folder.
    testsupport::PlayerTestHome home_{testsupport::PlayerTestHome::Skins::None};
    // The window receives the address of this object, so a test may change Playing, Paused or Mono
    // after init, and the next Load sees the change.
    testsupport::EngineStandIn engine_;
    // Created in init and released in cleanup; a test may replace it with a window on another
    // engine.
    std::unique_ptr<frmMain> main_;

    QString Home() const { return home_.Path(); }
    std::vector<ui::FakeDialogService::Call> Messages() const { return home_.Messages(); }
    // Stores the name in the shared state and loads from there, so afterwards state.CurrentSkin
    // tells which skin ended up current: the requested one, or Platinum after a fall-back.
    void Load(const QString& skin)
    {
        state.CurrentSkin = skin;
        main_->LoadSkin(state.CurrentSkin);
    }
    // Writes the skin "Blue" with one value set, or removed where the value is "<none>".
    void WriteBlueWith(const QString& section, const QString& key, const QString& value)
    {
        TestSkin blue("Blue");
        // Removing a key and setting it to an empty text are different cases: a missing key is
        // read as "1", an empty one as empty. For Spectrum2 that gives 17 against 0.
        if (value == "<none>")
            blue.Remove(section, key);
        else
            blue.Set(section, key, value);
        blue.Write(Home());
    }

private slots:
    // When this check fails, Qt Test runs none of the test functions, so no case works on an
    // unusable folder.
    void initTestCase()
    {
        QVERIFY(home_.IsValid());
    }

    // Removes whatever the previous row left under skins, then rebuilds the default skin, the
    // message list, the engine and the window. The window comes last because it is handed the
    // dialogs and the engine.
    void init()
    {
        QDir(Home() + "/skins").removeRecursively();
        TestSkin platinum("Platinum");
        platinum.Set("Dimensions", "MainHeight", "130"); // tells the default skin's windows apart
        platinum.Write(Home());
        home_.Dialogs.Clear();
        // The state is global and outlives the window, so a mode or flag set by one row would
        // otherwise choose the pictures of the next.
        state.SpectrumMode = 1;
        state.RepeatEnabled = state.ShuffleEnabled = state.SubdirsEnabled = false;
        engine_ = testsupport::EngineStandIn();
        main_ = std::make_unique<frmMain>(home_.Dialogs, &engine_);
    }

    // The window must go while the engine it points to still has this row's values; init
    // overwrites them before it builds the next window.
    void cleanup() { main_.reset(); }

    // The expected sizes and places are read from the same TestSkin object that was written to
    // disk, so the table needs only key prefixes. Colours tell the pictures apart: PictureColor
    // gives the colour that belongs to a key, and a control showing the wrong file fails the
    // comparison.
    void completeSkinSetsEveryTarget()
    {
        TestSkin blue("Blue");
        blue.Write(Home());
        Load("Blue");
        QCOMPARE(Messages().size(), size_t(0));
        QCOMPARE(state.CurrentSkin, QString("Blue"));
        frmMain& m = *main_;
        frmPlaylist& p = *m.PlaylistForm;

        QCOMPARE(m.size(), QSize(300, 120));
        QCOMPARE(m.imgDropdown2->geometry(), QRect(0, 0, 300, 120));
        QCOMPARE(p.size(), QSize(300, 200));
        QCOMPARE(p.imgDropdown->geometry(), QRect(0, 0, 300, 200));

        // Boxes, labels and the list keep the skin's sizes; pictures and sliders take their
        // pictures' sizes; every control stands at the skin's place.
        struct Expect {
            // Start of four keys: with Width and Height it names the size in Dimensions, with X
            // and Y the place in Locations. It is also the text shown when a check fails, so it
            // must match the key exactly, as in PlaylistbList.
            const char* prefix;
            QWidget* control;
            // A default-made QSize is -1 x -1, which isEmpty reports as empty; {} in the table
            // therefore selects the skin's own size.
            QSize pictureSize; // empty: the skin's size
        };
        const Expect controls[] = {
            {"Close", m.imgClose, TestSkin::ButtonPicture},       {"Minimize", m.imgMinimize, TestSkin::ButtonPicture},
            {"Previous", m.imgPrev, TestSkin::ButtonPicture},     {"PlayPause", m.imgPlayPause, TestSkin::ButtonPicture},
            {"Stop", m.imgStop, TestSkin::ButtonPicture},         {"Next", m.imgNext, TestSkin::ButtonPicture},
            {"Playlist", m.imgPlaylist, TestSkin::ButtonPicture}, {"Repeat", m.imgRepeat, TestSkin::ButtonPicture},
            {"Shuffle", m.imgShuffle, TestSkin::ButtonPicture},   {"StereoMono", m.imgStereoMono, TestSkin::StereoMono},
            {"Spectrum", m.PicSpectrum1, {}},                     {"PositionBar", m.Position, TestSkin::PositionTrack},
            {"VolumeBar", m.Volume, TestSkin::VolumeTrack},       {"TextArtistTitle", m.lblArtistTitle, {}},
            {"TextYear", m.lblYear, {}},                          {"TextAlbum", m.lblAlbum, {}},
            {"TextGenre", m.lblGenre, {}},                        {"TextComments", m.lblComments, {}},
            {"TextInfo", m.lblInfo, {}},                          {"TextTime", m.lblTime, {}},
            {"TextTotalTime", m.lblTotalTime, {}},
            {"PlaylistClose", p.imgClose, TestSkin::ButtonPicture}, {"PlaylistAdd", p.imgAdd, TestSkin::ButtonPicture},
            {"PlaylistRemove", p.imgRem, TestSkin::ButtonPicture}, {"PlaylistSelect", p.imgSelect, TestSkin::ButtonPicture},
            {"PlaylistbList", p.imgList, TestSkin::ButtonPicture}, {"PlaylistSubdirs", p.imgSubdirs, TestSkin::ButtonPicture},
            {"PlaylistColumns", p.imgColumns, TestSkin::Columns}, {"PlaylistScroll", p.Scroll, TestSkin::ScrollTrack},
            {"PlaylistList", p.lvwList, {}},                      {"PlaylistTextNum", p.lblTotalNum, {}},
            {"PlaylistTextTime", p.lblTotalTime, {}},
        };
        // Both checks pass the prefix as their message, as a plain comparison in a loop would not
        // tell which control is misplaced.
        for (const Expect& e : controls) {
            const QString prefix = e.prefix;
            const QSize skinSize(blue.Value("Dimensions", prefix + "Width").toInt(),
                                 blue.Value("Dimensions", prefix + "Height").toInt());
            const QPoint place(blue.Value("Locations", prefix + "X").toInt(), blue.Value("Locations", prefix + "Y").toInt());
            QVERIFY2(e.control->pos() == place, e.prefix);
            QVERIFY2(e.control->size() == (e.pictureSize.isEmpty() ? skinSize : e.pictureSize), e.prefix);
        }
        QCOMPARE(p.lvwList->ColumnWidth(1), 110);
        QCOMPARE(p.lvwList->ColumnWidth(2), 50);
        QCOMPARE(p.lvwList->ColumnWidth(3), 40);
        QCOMPARE(p.lvwList->ColumnWidth(4), 35);
        QCOMPARE(p.lvwList->ColumnWidth(5), 0);

        // With the defaults from init, mode 1 and an engine neither paused nor mono, the choices
        // are Spectrum1Background, PauseUp and Stereo. statePicturesAtLoad covers the other
        // choices.
        QVERIFY(SameColor(m.Picture().pixelColor(5, 5), TestSkin::PictureColor("MainBackground")));
        QVERIFY(SameColor(p.Picture().pixelColor(5, 5), TestSkin::PictureColor("PlaylistBackground")));
        QVERIFY(SameColor(PictureColorOf(m.PicSpectrum1->Picture()), TestSkin::PictureColor("Spectrum1Background")));
        QVERIFY(SameColor(PictureColorOf(m.SpectrumBar->Picture()), TestSkin::PictureColor("Spectrum3Bar")));
        QVERIFY(SameColor(PictureColorOf(m.imgPlayPause->Picture()), TestSkin::PictureColor("PauseUp")));
        QVERIFY(SameColor(PictureColorOf(m.imgStereoMono->Picture()), TestSkin::PictureColor("Stereo")));

        // Colours are kept with red in the lowest byte, the reverse of the skin's RRGGBB text.
        // 0x0000FF is therefore red and 0xFF0000 is blue.
        QCOMPARE(state.SpectrumColor1Left, 0x0000FFu);
        QCOMPARE(state.SpectrumColor1Right, 0x00FF00u);
        QCOMPARE(state.SpectrumColor2, 0xFF0000u);
        QCOMPARE(state.SpectrumColor4, 0x00FFFFu);
        QCOMPARE(state.SpectrumColor5, 0xFFFF00u);
        QCOMPARE(p.lvwList->palette().color(QPalette::Base), QColor(0x10, 0x20, 0x30));
        QCOMPARE(p.lvwList->palette().color(QPalette::Text), QColor(0xE0, 0xE0, 0xE0));
        // Stopped engine, empty list: the Disabled look (red byte 1..10 numbers the label).
        QCOMPARE(m.lblArtistTitle->ForeColor(), 0x9020'01u);
        QCOMPARE(m.lblTotalTime->ForeColor(), 0x9020'08u);
        QCOMPARE(p.lblTotalTime->ForeColor(), 0x9020'09u);
        QCOMPARE(p.lblTotalNum->ForeColor(), 0x9020'0Au);

        QCOMPARE(m.lblYear->FontName(), QString("DejaVu Sans"));
        QCOMPARE(m.lblYear->FontSize(), 8.0);
        QCOMPARE(p.lvwList->FontName(), QString("DejaVu Sans"));
    }

    // The opposite of the stopped engine and empty list in completeSkinSetsEveryTarget. The
    // playing engine and the list row are in place before Load, because the look is picked while
    // the colours are applied.
    void labelLooksFollowEngineAndList()
    {
        TestSkin blue("Blue");
        blue.Write(Home());
        engine_.Playing = true;
        ui::ListRow row;
        row.Text = "a";
        main_->PlaylistForm->lvwList->Add(row);
        Load("Blue");
        // The low byte still numbers the label, and the upper two bytes tell the look: 0x10E0 for
        // Enabled against 0x9020 for Disabled. A right look on the wrong label fails as well.
        QCOMPARE(main_->lblArtistTitle->ForeColor(), 0x10E0'01u);
        QCOMPARE(main_->lblAlbum->ForeColor(), 0x10E0'02u);
        QCOMPARE(main_->lblTotalTime->ForeColor(), 0x10E0'08u);
        QCOMPARE(main_->PlaylistForm->lblTotalTime->ForeColor(), 0x10E0'09u);
        QCOMPARE(main_->PlaylistForm->lblTotalNum->ForeColor(), 0x10E0'0Au);
    }

    // Each row changes one value of an otherwise complete skin. The column "what" names the
    // property to read back, and "expected" is text so that one column can hold numbers and font
    // names.
    void valuesThatAreNoFailure_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("expected");
        // &H marks a hexadecimal number: 4 * 16 + 0 = 64.
        QTest::newRow("hex height") << "Dimensions" << "MainHeight" << "&H40" << "mainHeight" << "64";
        // Reading stops at the first character that does not belong to the number, so 100abc
        // counts as 100.
        QTest::newRow("leading number") << "Dimensions" << "MainHeight" << "100abc" << "mainHeight" << "100";
        // Blanks are skipped even between digits, so the text reads as 12 and not as 1.
        QTest::newRow("blanks inside") << "Dimensions" << "MainHeight" << " 1 2" << "mainHeight" << "12";
        // A text without a leading number counts as 0 and is no failure in this section. Bold and
        // colour values are stricter, as the rows of failuresReportTheirSection show.
        QTest::newRow("letters") << "Dimensions" << "TextYearWidth" << "wide" << "yearWidth" << "0";
        QTest::newRow("empty") << "Dimensions" << "TextYearWidth" << "" << "yearWidth" << "0";
        QTest::newRow("fraction") << "Dimensions" << "TextYearWidth" << "10.5" << "yearWidth" << "10";
        // A place may be negative, unlike a size: -3 as a height is reported as a failure.
        QTest::newRow("negative place") << "Locations" << "TextYearX" << "-5" << "yearX" << "-5";
        QTest::newRow("align 2") << "Text" << "GenreAlignment" << "2" << "genreAlign" << "2";
        // Halves round to the even neighbour: 1.5 and 2.5 both give 2, and 0.5 gives 0. Rounding
        // halves up would turn the last two into 3 and 1, and 3 is rejected as an alignment.
        QTest::newRow("align 1.5") << "Text" << "GenreAlignment" << "1.5" << "genreAlign" << "2";
        QTest::newRow("align 2.5") << "Text" << "GenreAlignment" << "2.5" << "genreAlign" << "2";
        QTest::newRow("align 0.5") << "Text" << "GenreAlignment" << "0.5" << "genreAlign" << "0";
        QTest::newRow("align word") << "Text" << "GenreAlignment" << "centre" << "genreAlign" << "0";
        // Bold accepts true and false in any of these spellings, and also numbers, where 0 is
        // false and everything else, -1 and 2 included, is true.
        QTest::newRow("bold false") << "Text" << "YearBold" << "false" << "yearBold" << "0";
        QTest::newRow("bold FALSE") << "Text" << "YearBold" << "FALSE" << "yearBold" << "0";
        QTest::newRow("bold 0") << "Text" << "YearBold" << "0" << "yearBold" << "0";
        QTest::newRow("bold True") << "Text" << "YearBold" << "True" << "yearBold" << "1";
        QTest::newRow("bold -1") << "Text" << "YearBold" << "-1" << "yearBold" << "1";
        QTest::newRow("bold 2") << "Text" << "YearBold" << "2" << "yearBold" << "1";
        QTest::newRow("size 9pt") << "Text" << "InfoSize" << "9pt" << "infoSize" << "9";
        // A font size keeps its fraction, while a width of 10.5 becomes 10.
        QTest::newRow("size 8.25") << "Text" << "InfoSize" << "8.25" << "infoSize" << "8.25";
        // A font that is not installed is no failure; the label keeps the name the skin gave.
        QTest::newRow("unknown font") << "Text" << "YearFont" << "No Such Font" << "yearFont" << "No Such Font";
        // The text is RRGGBB and the stored number has red lowest, so FF, AA, 00 turns into
        // 0x00AAFF.
        QTest::newRow("colour") << "Colors" << "Spectrum2" << "FFAA00" << "spectrum2" << QString::number(0x00AAFF);
        QTest::newRow("colour small") << "Colors" << "Spectrum2" << "ffaa00" << "spectrum2" << QString::number(0x00AAFF);
        // The results fit a number joined from the last two digits, then the third and fourth,
        // then the first two. FFAA gives AA, AA, FF; in the next row FFAA0012 gives 12, AA, FF.
        QTest::newRow("colour 4 digits") << "Colors" << "Spectrum2" << "FFAA" << "spectrum2" << QString::number(0xAAAAFF);
        QTest::newRow("colour long") << "Colors" << "Spectrum2" << "FFAA0012" << "spectrum2" << QString::number(0x12AAFF);
        // A missing key reads as "1". Its last two digits are "1", the middle is empty and the
        // first two are "1" again, which joins to hexadecimal 11, or 17. The empty text in the
        // next row gives 0.
        QTest::newRow("colour missing") << "Colors" << "Spectrum2" << "<none>" << "spectrum2" << "17";
        QTest::newRow("colour empty") << "Colors" << "Spectrum2" << "" << "spectrum2" << "0";
    }

    void valuesThatAreNoFailure()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, what);
        QFETCH(QString, expected);
        WriteBlueWith(section, key, value);
        Load("Blue");
        QCOMPARE(Messages().size(), size_t(0));
        frmMain& m = *main_;
        // Every property is turned into text the same way: a size of 9.0 prints as 9, and a bold
        // font as 1. A name in "what" that has no branch leaves this empty, and the comparison
        // fails.
        QString got;
        if (what == "mainHeight")
            got = QString::number(m.height());
        else if (what == "yearWidth")
            got = QString::number(m.lblYear->width());
        else if (what == "yearX")
            got = QString::number(m.lblYear->x());
        else if (what == "genreAlign")
            got = QString::number(m.lblGenre->Alignment());
        else if (what == "yearBold")
            got = QString::number(m.lblYear->font().bold());
        else if (what == "infoSize")
            got = QString::number(m.lblInfo->font().pointSizeF());
        else if (what == "yearFont")
            got = m.lblYear->FontName();
        else if (what == "spectrum2")
            got = QString::number(state.SpectrumColor2);
        QCOMPARE(got, expected);
    }

    // The GenreAlignment rows above compare the label's own number. This case checks that 2 also
    // reaches Qt's alignment flags, which decide how the text is drawn.
    void genreAlignmentCentres()
    {
        TestSkin blue("Blue");
        blue.Set("Text", "GenreAlignment", "2");
        blue.Write(Home());
        Load("Blue");
        QVERIFY(main_->lblGenre->alignment() & Qt::AlignHCenter);
    }

    // Without their sections all keys read as "1", and each of these conversions accepts that. The
    // Images section stays because there "1" would be taken for a file name, and the load would
    // fail.
    void missingSectionsReadOne()
    {
        TestSkin blue("Blue");
        blue.RemoveSection("Dimensions");
        blue.RemoveSection("Locations");
        blue.RemoveSection("Text");
        blue.RemoveSection("Colors");
        blue.Write(Home());
        Load("Blue");
        QCOMPARE(Messages().size(), size_t(0));
        frmMain& m = *main_;
        QCOMPARE(m.size(), QSize(1, 1));
        QCOMPARE(m.PlaylistForm->size(), QSize(1, 1));
        QCOMPARE(m.lblYear->geometry(), QRect(1, 1, 1, 1));
        QCOMPARE(m.PicSpectrum1->geometry(), QRect(1, 1, 1, 1));
        // The place comes from the missing values, but the size still comes from the picture, so
        // the button is not 1 x 1.
        QCOMPARE(m.imgClose->geometry(), QRect(QPoint(1, 1), TestSkin::ButtonPicture));
        QCOMPARE(m.lblYear->FontName(), QString("1"));
        QCOMPARE(m.lblYear->FontSize(), 1.0);
        // The text "1" is a number other than 0 and so counts as true for bold and italic.
        QVERIFY(m.lblYear->font().bold());
        QVERIFY(m.lblYear->font().italic());
        QCOMPARE(m.lblYear->Alignment(), 1);
        QCOMPARE(m.PlaylistForm->lvwList->FontName(), QString("1"));
        // The colour text "1" gives 17 by the joining of digits described for the Spectrum2 rows.
        // Red is the lowest byte, so the list's palette below shows (17, 0, 0).
        QCOMPARE(state.SpectrumColor1Left, 17u);
        QCOMPARE(m.lblArtistTitle->ForeColor(), 17u);
        QCOMPARE(m.PlaylistForm->lvwList->palette().color(QPalette::Text), QColor(17, 0, 0));
        QCOMPARE(m.PlaylistForm->lvwList->palette().color(QPalette::Base), QColor(17, 0, 0));
    }

    // Each row breaks one value of the skin Blue and names the section that the report must blame.
    // Together with valuesThatAreNoFailure these rows mark the border between odd values that are
    // accepted and values that are refused.
    void failuresReportTheirSection_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reported");
        // This is a valid number, so it is refused for its size and not for its spelling.
        QTest::newRow("window too large") << "Dimensions" << "MainHeight" << "1e30" << "[Dimensions]";
        QTest::newRow("negative window") << "Dimensions" << "PlaylistMainWidth" << "-4" << "[Dimensions]";
        QTest::newRow("negative control") << "Dimensions" << "CloseHeight" << "-3" << "[Dimensions]";
        QTest::newRow("huge column") << "Dimensions" << "ColumnAlbumWidth" << "&H7FFFFFFF" << "[Dimensions]";
        QTest::newRow("place too far") << "Locations" << "CloseX" << "99999" << "[Locations]";
        QTest::newRow("bold yes") << "Text" << "YearBold" << "yes" << "[Text]";
        QTest::newRow("bold on") << "Text" << "YearBold" << "on" << "[Text]";
        // An empty boldness fails, while a missing one reads as "1" and is true.
        QTest::newRow("bold empty") << "Text" << "YearBold" << "" << "[Text]";
        QTest::newRow("italic word") << "Text" << "InfoItalic" << "slanted" << "[Text]";
        // The rows accept 0, 1 and 2 as alignments; the neighbours on both sides, 3 and -1, must
        // fail.
        QTest::newRow("alignment 3") << "Text" << "GenreAlignment" << "3" << "[Text]";
        QTest::newRow("alignment -1") << "Text" << "GenreAlignment" << "-1" << "[Text]";
        // 40000 lies above 32767, the largest signed 16-bit number. It must be reported and not
        // wrap round to some other value.
        QTest::newRow("alignment 16 bits") << "Text" << "GenreAlignment" << "40000" << "[Text]";
        QTest::newRow("font size huge") << "Text" << "InfoSize" << "5000" << "[Text]";
        QTest::newRow("font size negative") << "Text" << "InfoSize" << "-2" << "[Text]";
        QTest::newRow("picture missing") << "Images" << "PositionAfter" << "Blue/none.png" << "[Images]";
        // The missing key reads as "1", and there is no file of that name in the skins folder of
        // this test. Where one exists it is loaded, as missingKeyLoadsTheFileNamedOne shows.
        QTest::newRow("picture key missing") << "Images" << "AddUp" << "<none>" << "[Images]";
        QTest::newRow("picture is a folder") << "Images" << "AddUp" << "Blue" << "[Images]";
        QTest::newRow("picture is text") << "Images" << "Columns" << "Blue/readme.txt" << "[Images]";
        QTest::newRow("picture truncated") << "Images" << "CloseUp" << "Blue/truncated.png" << "[Images]";
        QTest::newRow("picture huge") << "Images" << "CloseUp" << "Blue/huge.bmp" << "[Images]";
        // init sets mode 1, so neither this picture nor Spectrum5Background would be shown. Both
        // rows fail all the same: the load needs the pictures of the other scope modes too.
        QTest::newRow("scope off missing") << "Images" << "SpectrumBackgroundOff" << "Blue/none.png" << "[Images]";
        QTest::newRow("scope hidden file") << "Images" << "Spectrum5Background" << "Blue/.hidden.png" << "[Images]";
        // The digits stand without a leading #; the report itself gives FFAA00 as its example.
        QTest::newRow("colour #") << "Colors" << "Spectrum2" << "#FFAA00" << "[Colors]";
        QTest::newRow("colour letters") << "Colors" << "PlaylistText" << "GG0000" << "[Colors]";
        // One wrong digit at the end is enough. The Disabled colour is used because the engine is
        // stopped and the list is empty.
        QTest::newRow("colour last label") << "Colors" << "TotalTimeDisabledText" << "12345Z" << "[Colors]";
    }

    // The additional files are written for every row, though only some picture rows name them; the
    // other rows ignore them.
    void failuresReportTheirSection()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, reported);
        WriteBlueWith(section, key, value);
        WriteFile(Home() + "/skins/Blue/readme.txt", "A skin of the tests.\n");
        QByteArray png = Encoded(QImage(20, 20, QImage::Format_RGB32), "png");
        // Half of the file still starts like a genuine PNG, so the type is recognised and the
        // failure has to come from reading the pixels.
        WriteFile(Home() + "/skins/Blue/truncated.png", png.left(png.size() / 2));
        QByteArray huge = Bmp(32, 1, 1, Qt::red);
        // Offsets 18 and 22 hold width and height. The header now claims 60000 x 60000 pixels,
        // about 14.4 GB at 4 bytes each, while the file holds a single pixel.
        qToLittleEndian<quint32>(60000, huge.data() + 18);
        qToLittleEndian<quint32>(60000, huge.data() + 22);
        WriteFile(Home() + "/skins/Blue/huge.bmp", huge);
        // A complete picture under a name that starts with a dot, so only the name can be the
        // reason for the failure.
        WriteFile(Home() + "/skins/Blue/.hidden.png", png);

        Load("Blue");
        const auto messages = Messages();
        // Exactly one message: the fall-back load of Platinum that follows must not report
        // anything.
        QCOMPARE(messages.size(), size_t(1));
        QCOMPARE(messages[0].text, Report("Blue", reported) + FallBack);
        QCOMPARE(messages[0].title, QString("Skin Error"));
        QVERIFY(messages[0].icon == ui::MsgIcon::Critical);
        QVERIFY(messages[0].buttons == ui::MsgButtons::Ok);
        // The default skin took over, wholly.
        QCOMPARE(state.CurrentSkin, QString("Platinum"));
        // The height of 130 belongs to the Platinum skin from init; Blue has 120 unless a row
        // changes it. The size thus proves that the default skin was applied and not just named.
        QCOMPARE(main_->size(), QSize(300, 130));
        QVERIFY(!main_->Unloaded());
    }

    // The sections apply in the order Dimensions, Locations, Text, Images, Colors: of two broken
    // values the report names the earlier section.
    void earlierSectionFailsFirst_data()
    {
        QTest::addColumn<QStringList>("earlier"); // section, key, value
        QTest::addColumn<QStringList>("later");
        QTest::addColumn<QString>("reported");
        // Each of these values makes a load fail on its own. The pairs link neighbouring sections,
        // Dimensions to Locations, Locations to Text, Text to Images and Images to Colors, and so
        // fix the whole order.
        const QStringList dimension{"Dimensions", "CloseHeight", "-3"};
        const QStringList location{"Locations", "CloseX", "99999"};
        const QStringList text{"Text", "YearBold", "yes"};
        const QStringList image{"Images", "AddUp", "Blue/none.png"};
        const QStringList color{"Colors", "Spectrum2", "#FFAA00"};
        QTest::newRow("Dimensions before Locations") << dimension << location << "[Dimensions]";
        QTest::newRow("Locations before Text") << location << text << "[Locations]";
        QTest::newRow("Locations before Colors") << location << color << "[Locations]";
        QTest::newRow("Text before Images") << text << image << "[Text]";
        QTest::newRow("Images before Colors") << image << color << "[Images]";
    }

    void earlierSectionFailsFirst()
    {
        QFETCH(QStringList, earlier);
        QFETCH(QStringList, later);
        QFETCH(QString, reported);
        TestSkin blue("Blue");
        blue.Set(earlier[0], earlier[1], earlier[2]);
        blue.Set(later[0], later[1], later[2]);
        blue.Write(Home());
        Load("Blue");
        const auto messages = Messages();
        // Two values are broken but only one message appears, so the load stops at the first
        // failure and does not collect them.
        QCOMPARE(messages.size(), size_t(1));
        QCOMPARE(messages[0].text, Report("Blue", reported) + FallBack);
    }

    // A failed load leaves applied what it set before the failing value, and nothing after it.
    // The default skin fails in the same way, so its fall-back load does not cover the result.
    void failedLoadKeepsWhatItApplied()
    {
        // Three loads build on each other. Green loads completely and leaves marks on the labels,
        // the background and a colour. Blue and then Platinum both stop at the year label's
        // boldness, so a mark still present shows what a failed load did not reach.
        frmMain& m = *main_;
        TestSkin green("Green");
        green.Set("Text", "YearFont", "Green Year");
        green.Set("Text", "YearSize", "9");
        green.Set("Text", "YearBold", "True");
        green.Set("Text", "YearItalic", "True");
        green.Set("Text", "YearAlignment", "2");
        green.Set("Text", "AlbumFont", "Green Album");
        green.Set("Text", "AlbumSize", "10");
        green.Set("Text", "AlbumBold", "True");
        // Green shows the playlist's picture in the main window. If a failed load got as far as
        // the Images section, the usual main background would replace it, and the colour check at
        // the end would notice.
        green.Set("Images", "MainBackground", "Green/playlistbackground.png");
        green.Set("Colors", "Spectrum2", "123456");
        green.Write(Home());
        Load("Green");
        QCOMPARE(Messages().size(), size_t(0));

        for (const QString& name : {QString("Blue"), QString("Platinum")}) {
            TestSkin broken(name);
            // The two broken skins differ in height, place, font names and font size, so the final
            // values tell that the last ones came from Platinum and not from Blue.
            broken.Set("Dimensions", "MainHeight", name == "Blue" ? "125" : "130");
            broken.Set("Locations", "TextYearX", name == "Blue" ? "40" : "41");
            broken.Set("Text", "ArtistTitleFont", name + " Artist");
            broken.Set("Text", "YearFont", name + " Year");
            broken.Set("Text", "YearSize", name == "Blue" ? "11" : "13");
            // This stops the load in the middle of one label: font and size are already set, while
            // boldness, italics and alignment are still to come.
            broken.Set("Text", "YearBold", "yes");
            broken.Write(Home());
        }
        Load("Blue");
        const auto messages = Messages();
        QCOMPARE(messages.size(), size_t(2));
        QCOMPARE(messages[0].text, Report("Blue", "[Text]") + FallBack);
        // Platinum failed as the default skin, so its report has no fall-back sentence, and the
        // window is unloaded.
        QCOMPARE(messages[1].text, Report("Platinum", "[Text]"));
        QVERIFY(m.Unloaded());

        // The earlier sections whole, and the labels before the year label.
        QCOMPARE(m.height(), 130);
        QCOMPARE(m.lblYear->x(), 41);
        QCOMPARE(m.lblArtistTitle->FontName(), QString("Platinum Artist"));
        // The year label: the name and size just set; not the boldness, nor what follows it.
        QCOMPARE(m.lblYear->FontName(), QString("Platinum Year"));
        // 13 is Platinum's size; Green had set 9 and Blue 11. The bold, italic and centred
        // settings below are still Green's.
        QCOMPARE(m.lblYear->FontSize(), 13.0);
        QVERIFY(m.lblYear->font().bold());
        QVERIFY(m.lblYear->font().italic());
        QCOMPARE(m.lblYear->Alignment(), 2);
        // A later label, and the later sections, keep what the complete load gave them.
        QCOMPARE(m.lblAlbum->FontName(), QString("Green Album"));
        QCOMPARE(m.lblAlbum->FontSize(), 10.0);
        QVERIFY(m.lblAlbum->font().bold());
        QVERIFY(SameColor(m.Picture().pixelColor(5, 5), TestSkin::PictureColor("PlaylistBackground")));
        // Green's text 123456 with its bytes reversed. It is still here because neither failed
        // load reached the Colors section.
        QCOMPARE(state.SpectrumColor2, 0x563412u);
    }

    // With no skin file every key reads as "1". Dimensions, Locations and Text accept that, so the
    // first failure comes from a picture named "1" that does not exist, and the report blames
    // Images.
    void missingSkinFileFailsAtItsFirstPicture()
    {
        Load("Nowhere");
        const auto messages = Messages();
        QCOMPARE(messages.size(), size_t(1));
        QCOMPARE(messages[0].text, Report("Nowhere", "[Images]") + FallBack);
        QCOMPARE(state.CurrentSkin, QString("Platinum"));
        QCOMPARE(main_->size(), QSize(300, 130));
    }

    // The missing StopUp reads as "1", which names the file skins/1. When that file exists, the
    // load succeeds with it; the unusual size of 7 x 5 and the magenta show that this very file
    // was used.
    void missingKeyLoadsTheFileNamedOne()
    {
        TestSkin blue("Blue");
        blue.Remove("Images", "StopUp");
        blue.Write(Home());
        QImage one(7, 5, QImage::Format_RGB32);
        one.fill(Qt::magenta);
        // The name has no extension to tell the format, so it is given here. The loader has to
        // recognise the picture by its content.
        QVERIFY(one.save(Home() + "/skins/1", "BMP"));
        Load("Blue");
        QCOMPARE(Messages().size(), size_t(0));
        QCOMPARE(main_->imgStop->size(), QSize(7, 5));
        QVERIFY(SameColor(PictureColorOf(main_->imgStop->Picture()), Qt::magenta));
    }

    // The names of skins are matched with their case, unlike the picture paths in
    // picturePathsAsSkinsWriteThem. Only the start and end of the report are compared, so the
    // section it blames stays open.
    void skinNameDifferingInCaseIsAnotherSkin()
    {
        Load("platinum");
        const auto messages = Messages();
        QCOMPARE(messages.size(), size_t(1));
        QVERIFY(messages[0].text.startsWith(Opening + "platinum', at sector "));
        QVERIFY(messages[0].text.endsWith(FallBack));
        QCOMPARE(state.CurrentSkin, QString("Platinum"));
    }

    void defaultSkinFailingEndsTheProgram()
    {
        QFile::remove(Home() + "/skins/Platinum/mainbackground.png");
        // The signal is sent during the load, so the spy has to be connected before it.
        QSignalSpy unloads(main_.get(), &ui::BorderlessForm::Unload);
        Load("Platinum");
        const auto messages = Messages();
        QCOMPARE(messages.size(), size_t(1));
        // No FallBack is expected here: the skin that failed is the one that would be loaded
        // instead.
        QCOMPARE(messages[0].text, Report("Platinum", "[Images]"));
        QCOMPARE(messages[0].title, QString("Skin Error"));
        QVERIFY(main_->Unloaded());
        // The program is to be ended once, so a second Unload signal for the same failure would be
        // an error.
        QCOMPARE(unloads.count(), 1);
    }

    void otherSkinAndDefaultFailing()
    {
        // Replaces the working default skin from init with one that fails in a later section than
        // Blue. The two messages can then be told apart by section as well as by name.
        TestSkin platinum("Platinum");
        platinum.Set("Colors", "Spectrum4", "xyz");
        platinum.Write(Home());
        TestSkin blue("Blue");
        blue.Set("Text", "YearBold", "yes");
        blue.Write(Home());
        Load("Blue");
        const auto messages = Messages();
        QCOMPARE(messages.size(), size_t(2));
        QCOMPARE(messages[0].text, Report("Blue", "[Text]") + FallBack);
        QCOMPARE(messages[1].text, Report("Platinum", "[Colors]"));
        QVERIFY(main_->Unloaded());
        // Platinum stays the current skin although its own load failed, since the name changes
        // with the fall-back and is not put back.
        QCOMPARE(state.CurrentSkin, QString("Platinum"));
    }

    void failuresOfNoSkinValueAreNoSkinError_data()
    {
        QTest::addColumn<bool>("memory");
        QTest::newRow("no memory left") << true;
        QTest::newRow("another failure") << false;
    }

    // A failure while the skin is applied that is no value of the skin file: no "Skin Error"
    // telling of spelling mistakes, no fall-back to the default skin; the failure goes on to the
    // caller as it was thrown.
    void failuresOfNoSkinValueAreNoSkinError()
    {
        QFETCH(bool, memory);
        // Throws from IsPaused, which the load asks when it chooses the play or pause picture. The
        // other answers are harmless, so the exception arises while the skin is being applied and
        // comes from no skin value.
        struct FailingEngine : EngineStatus {
            bool memory = false;
            bool IsPlaying() const override { return false; }
            bool IsPaused() const override
            {
                if (memory)
                    throw std::bad_alloc();
                throw std::logic_error("engine asked too early");
            }
            bool IsMono() const override { return false; }
        };
        static FailingEngine failing; // outlives the window, also when a check fails
        // The object is static and keeps its value between rows, so the kind of failure is set
        // anew for each.
        failing.memory = memory;
        // Replaces the window from init, which was built on engine_, with one that asks the
        // failing engine.
        main_ = std::make_unique<frmMain>(home_.Dialogs, &failing);
        TestSkin blue("Blue");
        blue.Write(Home());
        // The macro takes the exception type as a compile-time argument, so each kind needs its
        // own branch.
        if (memory)
            QVERIFY_THROWS_EXCEPTION(std::bad_alloc, Load("Blue"));
        else
            QVERIFY_THROWS_EXCEPTION(std::logic_error, Load("Blue"));
        QCOMPARE(Messages().size(), size_t(0));
        // Still Blue: the exception passed through without the fall-back, which would have changed
        // the name to Platinum.
        QCOMPARE(state.CurrentSkin, QString("Blue"));
        QVERIFY(!main_->Unloaded());
    }

    // Each row sets the states the load reads and names the picture expected for each. "<kept>" is
    // no picture key; it stands for the picture that was in the scope before the load.
    void statePicturesAtLoad_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<bool>("mono");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<bool>("shuffle");
        QTest::addColumn<bool>("subdirs");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("playPause");
        QTest::addColumn<QString>("playlist");
        QTest::newRow("stopped, defaults") << 1 << false << false << "" << false << false << false
                                           << "Spectrum1Background" << "PauseUp" << "PlaylistUp";
        // The playlist window is not shown in this test, so the tag "1" alone leads to PlaylistOn;
        // the empty tag and "0" lead to PlaylistUp.
        QTest::newRow("paused, mono, marked") << 4 << true << true << "1" << true << true << true
                                              << "Spectrum4Background" << "PlayUp" << "PlaylistOn";
        QTest::newRow("scope off") << 6 << false << false << "0" << false << true << false
                                   << "SpectrumBackgroundOff" << "PauseUp" << "PlaylistUp";
        // Modes 1 to 6 have a scope picture. The values on either side, 0 here and 7 in the next
        // row, choose none, and the load leaves the scope as it was without reporting a failure.
        QTest::newRow("mode 0 keeps scope") << 0 << false << false << "" << true << false << true
                                            << "<kept>" << "PauseUp" << "PlaylistUp";
        QTest::newRow("mode 7 keeps scope") << 7 << false << false << "" << false << false << false
                                            << "<kept>" << "PauseUp" << "PlaylistUp";
    }

    void statePicturesAtLoad()
    {
        QFETCH(int, mode);
        QFETCH(bool, paused);
        QFETCH(bool, mono);
        QFETCH(QString, tag);
        QFETCH(bool, repeat);
        QFETCH(bool, shuffle);
        QFETCH(bool, subdirs);
        QFETCH(QString, scope);
        QFETCH(QString, playPause);
        QFETCH(QString, playlist);
        TestSkin blue("Blue");
        blue.Write(Home());
        // A picture in a colour of its own goes into the scope before the load. If it is still
        // there afterwards, the load did not touch the scope.
        QImage before(4, 4, QImage::Format_RGB32);
        before.fill(Qt::darkCyan);
        main_->PicSpectrum1->SetPicture(before);
        state.SpectrumMode = mode;
        state.RepeatEnabled = repeat;
        state.ShuffleEnabled = shuffle;
        state.SubdirsEnabled = subdirs;
        main_->PlaylistForm->Tag = tag;
        engine_.Paused = paused;
        engine_.Mono = mono;
        Load("Blue");
        QCOMPARE(Messages().size(), size_t(0));
        frmMain& m = *main_;
        // The pixel (1, 1) also lies inside the 4 x 4 marker picture, so the same reading works
        // whether or not the scope was replaced.
        const QColor scopeColor = m.PicSpectrum1->Picture().pixelColor(1, 1);
        QVERIFY(SameColor(scopeColor, scope == "<kept>" ? QColor(Qt::darkCyan) : TestSkin::PictureColor(scope)));
        QVERIFY(SameColor(PictureColorOf(m.imgPlayPause->Picture()), TestSkin::PictureColor(playPause)));
        QVERIFY(SameColor(PictureColorOf(m.imgPlaylist->Picture()), TestSkin::PictureColor(playlist)));
        QVERIFY(SameColor(PictureColorOf(m.imgRepeat->Picture()), TestSkin::PictureColor(repeat ? "RepeatOn" : "RepeatOffUp")));
        QVERIFY(SameColor(PictureColorOf(m.imgShuffle->Picture()), TestSkin::PictureColor(shuffle ? "ShuffleOn" : "ShuffleOffUp")));
        QVERIFY(SameColor(PictureColorOf(m.PlaylistForm->imgSubdirs->Picture()),
                          TestSkin::PictureColor(subdirs ? "SubdirsOn" : "SubdirsOff")));
        QVERIFY(SameColor(PictureColorOf(m.imgStereoMono->Picture()), TestSkin::PictureColor(mono ? "Mono" : "Stereo")));
    }

    // Here the window is visible and its tag is left alone, so visibility is enough for
    // PlaylistOn, just as the tag "1" is in statePicturesAtLoad.
    void visiblePlaylistGetsPlaylistOn()
    {
        TestSkin blue("Blue");
        blue.Write(Home());
        main_->PlaylistForm->show();
        Load("Blue");
        QVERIFY(SameColor(PictureColorOf(main_->imgPlaylist->Picture()), TestSkin::PictureColor("PlaylistOn")));
    }

    void picturePathsAsSkinsWriteThem()
    {
        TestSkin blue("Blue");
        // Backslashes and a case that differs from the disk in folder and file name: the path must
        // lead to Blue/deeper/Add.png. The button takes its picture's size, so 9 x 7 proves that
        // this file was found.
        blue.Set("Images", "AddUp", "BLUE\\Deeper\\ADD.PNG");
        blue.Write(Home());
        QImage add(9, 7, QImage::Format_RGB32);
        add.fill(Qt::yellow);
        QDir().mkpath(Home() + "/skins/Blue/deeper");
        QVERIFY(add.save(Home() + "/skins/Blue/deeper/Add.png", "PNG"));
        Load("Blue");
        QCOMPARE(Messages().size(), size_t(0));
        QCOMPARE(main_->PlaylistForm->imgAdd->size(), QSize(9, 7));
    }

    // The file names are misleading or bare on purpose, as the content must decide the format. A
    // width of 5 leaves the 1-bit and 4-bit rows with a partly used byte and makes most depths
    // need row padding.
    void picturesAreReadByContent_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("tolerance");
        // Every channel is a multiple of 8, so five bits per channel lose nothing when written.
        // Reading may still stretch them: 31 turns into 255 instead of 248, which the tolerance of
        // 8 in the 16-bit row allows.
        const QColor c(248, 128, 8);
        QImage rgb(5, 3, QImage::Format_RGB32);
        rgb.fill(c);
        QTest::newRow("bmp 1 bit") << Bmp(1, 5, 3, c) << "a.bmp" << c << 0;
        QTest::newRow("bmp 4 bit") << Bmp(4, 5, 3, c) << "a.bmp" << c << 0;
        QTest::newRow("bmp 8 bit") << Bmp(8, 5, 3, c) << "a.bmp" << c << 0;
        QTest::newRow("bmp 16 bit") << Bmp(16, 5, 3, c) << "a.bmp" << c << 8;
        QTest::newRow("bmp 24 bit") << Bmp(24, 5, 3, c) << "a.bmp" << c << 0;
        QTest::newRow("bmp 32 bit") << Bmp(32, 5, 3, c) << "a.bmp" << c << 0;
        QTest::newRow("png named bmp") << Encoded(rgb, "png") << "b.bmp" << c << 0;
        // JPEG is lossy, so even a picture of one colour may come back slightly changed; hence the
        // wide tolerance.
        QTest::newRow("jpeg without extension") << Encoded(rgb, "jpeg") << "c" << c << 24;
        QTest::newRow("ico") << Encoded(rgb, "ico") << "d.ico" << c << 0;
        QTest::newRow("gif first frame") << QByteArray(reinterpret_cast<const char*>(TwoFrameGif), sizeof TwoFrameGif)
                                         << "e.gif" << QColor(Qt::red) << 0;
    }

    // Calls the picture reader directly, without a skin or a window, so a failure here concerns
    // the decoding alone. The colour is taken at the centre, (2, 1) in a 5 x 3 picture.
    void picturesAreReadByContent()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fileName);
        QFETCH(QColor, color);
        QFETCH(int, tolerance);
        const QString path = Home() + "/pictures/" + fileName;
        WriteFile(path, bytes);
        QImage picture;
        QVERIFY(skin::LoadPicture(path, picture));
        QVERIFY(SameColor(PictureColorOf(picture), color, tolerance));
    }

    void laterPicturesAndColoursKeepTheOldOnFailure()
    {
        TestSkin blue("Blue");
        // The load itself does not need this picture or the Enabled colour set below, as the
        // engine is stopped and no button is pressed. Blue therefore loads, and the bad values
        // only matter when they are asked for later.
        blue.Set("Images", "StopDown", "Blue/none.png");
        blue.Set("Images", "CloseDown", "Blue/closeup.png");
        blue.Set("Colors", "ArtistEnabledText", "#00FF00");
        blue.Write(Home());
        Load("Blue");
        frmMain& m = *main_;
        const QColor stopBefore = PictureColorOf(m.imgStop->Picture());
        // A failed later picture is reported through the return value, and the button keeps the
        // one it has.
        QVERIFY(!skin::ShowSkinImage(m.imgStop, "StopDown"));
        QVERIFY(SameColor(PictureColorOf(m.imgStop->Picture()), stopBefore));
        QVERIFY(skin::ShowSkinImage(m.imgClose, "CloseDown"));
        const uint32_t colorBefore = m.lblArtistTitle->ForeColor();
        QVERIFY(!skin::ApplySkinColor(m.lblArtistTitle, "ArtistEnabledText"));
        QCOMPARE(m.lblArtistTitle->ForeColor(), colorBefore);
        // The Album key is applied to the artist label on purpose: the resulting low byte 02 shows
        // that the colour comes from the key and not from the control.
        QVERIFY(skin::ApplySkinColor(m.lblArtistTitle, "AlbumEnabledText"));
        QCOMPARE(m.lblArtistTitle->ForeColor(), 0x10E0'02u);
    }

    void ourSkinsLoadWithoutAMessage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Platinum") << "Platinum";
        QTest::newRow("Midnight") << "Midnight";
    }

    void ourSkinsLoadWithoutAMessage()
    {
        QFETCH(QString, name);
        const QString skins = QString(TAV_SOURCE_DIR) + "/skins";
        // Without this check, absent files would show up as a skin error, which would hide the
        // actual reason.
        QVERIFY2(QFileInfo::exists(skins + "/" + name + ".ini"), "the skin files are missing");
        // The tests' own skins have to go first, because a link can only be made where nothing of
        // that name exists.
        QDir(Home() + "/skins").removeRecursively();
        QVERIFY(QFile::link(skins, Home() + "/skins"));
        // One load for each mode that has a scope picture. They share a window, so this also
        // covers loading a skin over itself; the message count is checked every time to catch the
        // first mode that fails.
        for (int mode = 1; mode <= 6; ++mode) {
            state.SpectrumMode = mode;
            Load(name);
            QCOMPARE(Messages().size(), size_t(0));
            QCOMPARE(state.CurrentSkin, name);
        }
        // Every picture a button handler loads later exists as well.
        const char* pressed[] = {"AddDown", "RemoveDown", "SelectDown", "ListDown", "PreviousDown", "NextDown",
                                 "PlayDown", "PauseDown", "StopDown", "PlaylistDown", "PlaylistCloseDown",
                                 "CloseDown", "MinimizeDown", "RepeatOffDown", "ShuffleOffDown"};
        // The load does not need the pictures for pressed buttons, so a missing one would pass the
        // loop above. They are read here from the skin loaded last, and the key is the message on
        // failure.
        for (const char* key : pressed) {
            QImage picture;
            QVERIFY2(skin::LoadSkinImage(key, picture), key);
        }
        // Removing a link deletes the link and not the folder it points to, so the skins in the
        // source tree stay.
        QFile::remove(Home() + "/skins");
    }
};

// Supplies main with an application object, which the windows need. The moc file is included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestLoadSkin)
#include "test_loadskin.moc"
