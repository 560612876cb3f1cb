// The committed skins: that they are exactly what tools/skingen draws today, that each skin file
// holds every key the player reads in the form it expects, and that the layout fits together
// (pictures as large as the controls that show them, nothing overlapping or cut off, text
// legible).

#include "platform/ini/ProfileString.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// The path is fixed at compile time from the source tree, so the tests look at the committed skins
// themselves and do not depend on the working directory.
const QString skinsFolder = QStringLiteral(TAV_SOURCE_DIR "/skins");

// The skin file as the player reads it, through the player's own INI reader: sections and keys
// without regard to case, the first match, "1" for a key that is missing.
class SkinFile {
public:
    // Keeps only the path and reads nothing yet, so a wrong path goes unnoticed here; loadSkin
    // checks the file before it builds one of these.
    explicit SkinFile(QString path) : path_(std::move(path)) {}
    // Because a missing key reads as "1", the value alone cannot prove that a key exists: a
    // missing width would pass as one pixel and a missing alignment as a valid 1. Presence has to
    // be checked through keys().
    QString value(const QString& section, const QString& key) const
    {
        return GetPrivateProfileString(section, key, QStringLiteral("1"), path_);
    }
    QStringList keys(const QString& section) const { return GetPrivateProfileKeys(section, path_); }
    // Text that is no number becomes 0, so range checks such as a size of at least 6 reject it as
    // well.
    double number(const QString& section, const QString& key) const { return value(section, key).toDouble(); }
    // Joins one control's rectangle from two sections: the prefix "Close" reads CloseX and CloseY
    // from Locations, CloseWidth and CloseHeight from Dimensions. The casts cut off fractions,
    // which loses nothing as long as the values are whole numbers, as valuesHaveTheirForms
    // demands.
    QRect place(const QString& prefix) const
    {
        return QRect(int(number("Locations", prefix + "X")), int(number("Locations", prefix + "Y")),
                     int(number("Dimensions", prefix + "Width")), int(number("Dimensions", prefix + "Height")));
    }
    // An unreadable picture gives a null image of size 0 x 0 and no error, so the size comparisons
    // in layoutFits fail for it too.
    QImage picture(const QString& key) const { return QImage(skinsFolder + '/' + value("Images", key)); }
    // The skin stores the digits without the leading '#', which QColor needs to parse them as
    // hexadecimal.
    QColor colour(const QString& key) const { return QColor('#' + value("Colors", key)); }

private:
    QString path_;
};

// Prefixes of the controls in the main window. The split between this list and playlistPrefixes
// matters: layoutFits checks each list against its own window, so a control in the wrong list
// would be measured against the wrong bounds.
const QStringList mainPrefixes = {
    "Close", "Minimize", "Previous", "PlayPause", "Stop", "Next", "Playlist", "Repeat", "Shuffle",
    "StereoMono", "Spectrum", "PositionBar", "VolumeBar", "TextArtistTitle", "TextYear", "TextAlbum",
    "TextGenre", "TextComments", "TextInfo", "TextTime", "TextTotalTime"};
const QStringList playlistPrefixes = {
    "PlaylistClose", "PlaylistAdd", "PlaylistRemove", "PlaylistSelect", "PlaylistbList",
    "PlaylistSubdirs", "PlaylistColumns", "PlaylistScroll", "PlaylistList", "PlaylistTextNum",
    "PlaylistTextTime"};
// Prefixes in the Text section, which are not the control prefixes: the control TextYear takes its
// font from YearFont. The table in textIsLegible pairs the two.
const QStringList textPrefixes = {
    "ArtistTitle", "Year", "Album", "Genre", "Comments", "Info", "Time", "TotalTime", "PlaylistNum",
    "PlaylistTime"};
// Serves both as the expected content of the Images section and as the list of pictures whose
// files valuesHaveTheirForms opens, so a key added here gets both checks.
const QStringList imageKeys = {
    "MainBackground", "PlaylistBackground", "Columns", "PositionBar", "PositionAfter",
    "PositionBefore", "VolumeBar", "VolumeAfter", "VolumeBefore", "ScrollBar", "ScrollAfter",
    "ScrollBefore", "Spectrum1Background", "Spectrum2Background", "Spectrum3Background",
    "Spectrum4Background", "Spectrum5Background", "SpectrumBackgroundOff", "Spectrum3Bar", "AddUp",
    "RemoveUp", "SelectUp", "ListUp", "PreviousUp", "NextUp", "PlayUp", "PauseUp", "StopUp",
    "PlaylistOn", "PlaylistUp", "PlaylistCloseUp", "CloseUp", "MinimizeUp", "RepeatOn",
    "RepeatOffUp", "ShuffleOn", "ShuffleOffUp", "SubdirsOn", "SubdirsOff", "Mono", "Stereo",
    "AddDown", "RemoveDown", "SelectDown", "ListDown", "PreviousDown", "NextDown", "PlayDown",
    "PauseDown", "StopDown", "PlaylistDown", "PlaylistCloseDown", "CloseDown", "MinimizeDown",
    "RepeatOffDown", "ShuffleOffDown"};
const QStringList colourPrefixes = {
    "Artist", "Album", "Year", "Comments", "Genre", "Info", "Time", "TotalTime", "PlaylistTotalTime",
    "PlaylistTotalNum"};

// Builds the full key list of a section from the prefix lists, so a new prefix adds its keys in
// each section that uses that list. The order does not matter, since the caller sorts. An unknown
// section name gives an empty list.
QStringList expectedKeys(const QString& section)
{
    QStringList keys;
    if (section == "Dimensions") {
        keys << "MainHeight" << "MainWidth";
        for (const QString& p : mainPrefixes)
            keys << p + "Height" << p + "Width";
        keys << "PlaylistMainHeight" << "PlaylistMainWidth";
        for (const QString& p : playlistPrefixes)
            keys << p + "Height" << p + "Width";
        // The columns have widths only; their height is that of the PlaylistColumns strip.
        keys << "ColumnArtistTitleWidth" << "ColumnAlbumWidth" << "ColumnGenreWidth" << "ColumnTimeWidth";
    } else if (section == "Locations") {
        for (const QString& p : mainPrefixes + playlistPrefixes)
            keys << p + "X" << p + "Y";
    } else if (section == "Text") {
        for (const QString& p : textPrefixes)
            keys << p + "Font" << p + "Size" << p + "Bold" << p + "Italic" << p + "Alignment";
        keys << "ListFont";
    } else if (section == "Images") {
        keys = imageKeys;
    } else if (section == "Colors") {
        keys << "Spectrum1Left" << "Spectrum1Right" << "Spectrum2" << "Spectrum4" << "Spectrum5"
             << "PlaylistBackground" << "PlaylistText";
        for (const QString& p : colourPrefixes)
            keys << p + "EnabledText" << p + "DisabledText";
    } else if (section == "Info") {
        keys << "Name" << "Author" << "Readme";
    }
    return keys;
}

// Brings two key lists into the same case and order so that they can be compared directly, in line
// with a reader that ignores case. Repeated keys are kept, which is how a key written twice shows
// up as a difference.
QStringList lowered(QStringList list)
{
    for (QString& s : list)
        s = s.toLower();
    list.sort();
    return list;
}

// Returns paths relative to the root, so that the listings of two different folders can be
// compared. Hidden files are included, so a stray dot file among the skins is reported too.
QStringList filesUnder(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

// WCAG relative luminance and contrast ratio.
double luminance(const QColor& c)
{
    // Undoes the sRGB encoding of one channel, given as 0 to 1. The curve is linear near black and
    // a power above it, so black gives 0 and white gives 1.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter and the result
    // runs from 1 for equal luminance to 21 for black on white: (1 + 0.05) / (0 + 0.05).
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Reduces the part of a background under a label to one colour, because contrast() compares single
// colours and the background need not be uniform. The rectangle must not be empty and must lie
// inside the image: the division needs at least one pixel, and pixelColor needs valid coordinates.
QColor averageColour(const QImage& image, const QRect& r)
{
    double red = 0, green = 0, blue = 0;
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the <=
    // in both loops.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.redF();
            green += c.greenF();
            blue += c.blueF();
            ++n;
        }
    return QColor::fromRgbF(float(red / n), float(green / n), float(blue / n));
}

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the test of the same name, which then runs once per row, here once per skin.
class TestSkingen : public QObject {
    Q_OBJECT

private:
    // The one list of skins for the data-driven tests. It sits outside the slots section so that
    // Qt Test does not run it as a test. A further skin needs a row here to be covered by them.
    void skinRows()
    {
        QTest::addColumn<QString>("skin");
        QTest::newRow("Platinum") << "Platinum";
        QTest::newRow("Midnight") << "Midnight";
    }
    // Stops the whole run if the file cannot be read. Otherwise each lookup would fall back to
    // "1", and the tests would fail with messages about single keys instead of the real cause.
    SkinFile loadSkin(const QString& skin)
    {
        const QFileInfo info(skinsFolder + '/' + skin + ".ini");
        if (!info.isFile() || !info.isReadable())
            qFatal("cannot read %s.ini", qPrintable(skin));
        return SkinFile(info.filePath());
    }

private slots:
    // The committed files are the generator's output, byte for byte: a change of the generator
    // that was not regenerated, or a skin file edited by hand, fails here.
    void generatorReproducesCommittedSkins()
    {
        // The generator draws into a temporary folder, which is deleted when the test returns, so
        // the committed files are not touched.
        QTemporaryDir out;
        QVERIFY(out.isValid());
        QProcess run;
        run.start(QStringLiteral(SKINGEN_PATH), {out.path()});
        // Also false if the program could not be started at all, so the message covers that case
        // as well.
        QVERIFY2(run.waitForFinished(30000), "skingen did not finish");
        // Both conditions are needed: the exit code means something only if the process ended
        // normally and did not crash.
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
                 run.readAllStandardError().constData());

        const QStringList generated = filesUnder(out.path());
        const QStringList committed = filesUnder(skinsFolder);
        // A generator that exits cleanly but writes nothing should be reported as such, before the
        // folders are compared.
        QVERIFY(!generated.isEmpty());
        // The two loops compare the sets of names in both directions: this one finds files that
        // were not committed, the next one files that the generator no longer writes.
        for (const QString& f : generated)
            QVERIFY2(committed.contains(f), qPrintable("skingen writes " + f + ", which skins/ lacks"));
        for (const QString& f : committed)
            QVERIFY2(generated.contains(f), qPrintable("skins/" + f + " is not written by skingen"));

        for (const QString& f : generated) {
            // Here a is the fresh file and b the committed one. Both names exist on both sides by
            // now, so a failed open means a file that cannot be read.
            QFile a(out.path() + '/' + f), b(skinsFolder + '/' + f);
            QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            const QByteArray mine = a.readAll(), theirs = b.readAll();
            if (mine == theirs)
                continue;
            QString detail;
            // The verdict is already fixed by the bytes; the pixel count only helps the reader of
            // the message. Pixels are compared only when the sizes agree, since pixel() needs
            // valid coordinates, so a count of 0 points to a difference in something other than
            // pixel values.
            if (f.endsWith(".bmp")) {
                const QImage x = QImage::fromData(mine), y = QImage::fromData(theirs);
                int differing = 0;
                if (x.size() == y.size())
                    for (int row = 0; row < x.height(); ++row)
                        for (int col = 0; col < x.width(); ++col)
                            differing += x.pixel(col, row) != y.pixel(col, row);
                detail = QStringLiteral(" (%1 of %2 pixels differ)").arg(differing).arg(x.width() * x.height());
            }
            // Leaves the test at the first file that differs, so others may differ as well.
            QFAIL(qPrintable("skins/" + f + " differs from what skingen draws" + detail +
                             "; build the target regenerate_skins and commit the result"));
        }
    }

    // Each section holds exactly the keys the player reads, each once.
    void skinFileHoldsEveryKey_data() { skinRows(); }
    void skinFileHoldsEveryKey()
    {
        QFETCH(QString, skin);
        const SkinFile file = loadSkin(skin);
        for (const QString section : {"Dimensions", "Locations", "Text", "Images", "Colors", "Info"}) {
            const QStringList present = lowered(file.keys(section));
            const QStringList expected = lowered(expectedKeys(section));
            // The comparison below would catch a missing key too, but this loop names it in the
            // message.
            for (const QString& key : expected)
                QVERIFY2(present.contains(key), qPrintable(QString("[%1] lacks %2").arg(section, key)));
            QCOMPARE(present, expected);  // no stray, misspelt or repeated keys
        }
        // Guards the expectation itself, since an entry lost from a prefix list would shorten both
        // the list and the check unnoticed. Dimensions has 2 + 21 * 2 for the main window, 2 + 11
        // * 2 for the playlist and 4 columns, 72 in all. Locations has 32 * 2 = 64, Text 10 * 5 +
        // 1 = 51, Colors 7 + 10 * 2 = 27. A deliberate change of the keys must update these
        // numbers.
        QCOMPARE(expectedKeys("Dimensions").size(), 72);
        QCOMPARE(expectedKeys("Locations").size(), 64);
        QCOMPARE(expectedKeys("Text").size(), 51);
        QCOMPARE(expectedKeys("Images").size(), 56);
        QCOMPARE(expectedKeys("Colors").size(), 27);
    }

    // Every value in the form its section gives: whole pixels, installed fonts, truth values,
    // alignments 0 to 2, six hexadecimal digits, opaque 24-bit pictures named relative to the
    // skins folder, and a short readme.
    void valuesHaveTheirForms_data() { skinRows(); }
    void valuesHaveTheirForms()
    {
        QFETCH(QString, skin);
        const SkinFile file = loadSkin(skin);
        // The sign is optional, so "-3" passes and "12.5" does not. Dimensions must also be above
        // zero, by the next loop; a negative location is caught in layoutFits, where it leaves the
        // window.
        const QRegularExpression wholeNumber("^-?[0-9]+$"), sixHex("^[0-9A-Fa-f]{6}$");
        for (const QString section : {"Dimensions", "Locations"})
            for (const QString& key : expectedKeys(section))
                QVERIFY2(wholeNumber.match(file.value(section, key)).hasMatch(), qPrintable(key));
        for (const QString& key : expectedKeys("Dimensions"))
            QVERIFY2(file.number("Dimensions", key) > 0, qPrintable(key));

        // Qt silently substitutes another font for an unknown family, so without this check
        // textIsLegible could measure a font the skin did not ask for.
        const QStringList families = QFontDatabase::families();
        for (const QString& p : textPrefixes) {
            QVERIFY2(families.contains(file.value("Text", p + "Font")), qPrintable(p + "Font"));
            QVERIFY2(file.number("Text", p + "Size") >= 6, qPrintable(p + "Size"));
            for (const QString flag : {"Bold", "Italic"}) {
                const QString v = file.value("Text", p + flag).toLower();
                QVERIFY2(v == "true" || v == "false", qPrintable(p + flag));
            }
            QVERIFY2(QStringList({"0", "1", "2"}).contains(file.value("Text", p + "Alignment")),
                     qPrintable(p + "Alignment"));
        }
        QVERIFY(families.contains(file.value("Text", "ListFont")));

        // Exactly six digits, because QColor would also accept shorter forms such as "#abc" once
        // the '#' is added.
        for (const QString& key : expectedKeys("Colors"))
            QVERIFY2(sixHex.match(file.value("Colors", key)).hasMatch(), qPrintable(key));

        for (const QString& key : imageKeys) {
            const QString name = file.value("Images", key);
            // Keeps each skin to its own folder: the name must begin with the skin's name, may not
            // climb out with "..", and must use forward slashes, since a backslash separates
            // folders only on Windows.
            QVERIFY2(name.startsWith(skin + '/') && !name.contains("..") && !name.contains('\\'),
                     qPrintable(key + "=" + name));
            QFile bmp(skinsFolder + '/' + name);
            QVERIFY2(bmp.open(QIODevice::ReadOnly), qPrintable(key + ": missing " + name));
            // The first 34 bytes reach to the end of the compression field, which starts at byte
            // 30, right after the two-byte colour depth at 28. The length is checked before these
            // bytes are indexed.
            const QByteArray header = bmp.read(34);
            QVERIFY2(header.size() == 34 && header.startsWith("BM"), qPrintable(name + " is no BMP"));
            // The depth is stored with the low byte first, so the bytes 24 and 0 give 24. Reading
            // it from the file matters because QImage may convert a picture as it loads, and its
            // format would not show what is stored.
            const auto bits = quint16(quint8(header[28]) | quint8(header[29]) << 8);
            const auto compression = quint32(quint8(header[30]));
            QVERIFY2(bits == 24 && compression == 0, qPrintable(name + " is not a plain 24-bit BMP"));
            // A correct header does not prove that the rest can be decoded, so the whole picture
            // is loaded once.
            QVERIFY2(!QImage(bmp.fileName()).isNull(), qPrintable(name + " cannot be read"));
        }

        QVERIFY(!file.value("Info", "Name").isEmpty());
        QVERIFY(!file.value("Info", "Author").isEmpty());
        const QFileInfo readme(skinsFolder + '/' + file.value("Info", "Readme"));
        QVERIFY2(readme.isFile(), qPrintable(readme.filePath()));
        QFile text(readme.filePath());
        QVERIFY(text.open(QIODevice::ReadOnly));
        const QString content = QString::fromUtf8(text.readAll());
        QVERIFY(content.contains(file.value("Info", "Name")));
        // Counts line breaks, not lines: a last line without a break at its end is not counted.
        QVERIFY(content.count('\n') >= 2 && content.count('\n') <= 12);
    }

    // Catches a skin file copied from the other one with its name left unchanged.
    void skinsHaveTheirOwnNames()
    {
        QCOMPARE(loadSkin("Platinum").value("Info", "Name"), QStringLiteral("Platinum"));
        QVERIFY(loadSkin("Midnight").value("Info", "Name") != loadSkin("Platinum").value("Info", "Name"));
    }

    // Pictures as large as the controls and windows that show them, sliders whose parts fit,
    // scope pictures of the scope's size, and controls inside their window, apart from each other.
    void layoutFits_data() { skinRows(); }
    void layoutFits()
    {
        QFETCH(QString, skin);
        const SkinFile file = loadSkin(skin);
        const QSize mainSize(int(file.number("Dimensions", "MainWidth")), int(file.number("Dimensions", "MainHeight")));
        const QSize listSize(int(file.number("Dimensions", "PlaylistMainWidth")),
                             int(file.number("Dimensions", "PlaylistMainHeight")));
        QCOMPARE(file.picture("MainBackground").size(), mainSize);
        QCOMPARE(file.picture("PlaylistBackground").size(), listSize);

        // A picture control takes its picture's size; all of its pictures must agree with the skin.
        const QList<QPair<QString, QStringList>> pictureControls = {
            {"Close", {"CloseUp", "CloseDown"}}, {"Minimize", {"MinimizeUp", "MinimizeDown"}},
            {"Previous", {"PreviousUp", "PreviousDown"}},
            {"PlayPause", {"PlayUp", "PlayDown", "PauseUp", "PauseDown"}},
            {"Stop", {"StopUp", "StopDown"}}, {"Next", {"NextUp", "NextDown"}},
            {"Playlist", {"PlaylistUp", "PlaylistOn", "PlaylistDown"}},
            {"Repeat", {"RepeatOn", "RepeatOffUp", "RepeatOffDown"}},
            {"Shuffle", {"ShuffleOn", "ShuffleOffUp", "ShuffleOffDown"}},
            {"StereoMono", {"Mono", "Stereo"}},
            {"PlaylistClose", {"PlaylistCloseUp", "PlaylistCloseDown"}},
            {"PlaylistAdd", {"AddUp", "AddDown"}}, {"PlaylistRemove", {"RemoveUp", "RemoveDown"}},
            {"PlaylistSelect", {"SelectUp", "SelectDown"}}, {"PlaylistbList", {"ListUp", "ListDown"}},
            {"PlaylistSubdirs", {"SubdirsOn", "SubdirsOff"}}, {"PlaylistColumns", {"Columns"}},
        };
        for (const auto& [prefix, keys] : pictureControls)
            for (const QString& key : keys)
                QVERIFY2(file.picture(key).size() == file.place(prefix).size(),
                         qPrintable(key + " is not the size of " + prefix));

        // Sliders: track and fill as large as the slider; a horizontal knob no taller than the
        // track (it is centred on it), the vertical knob as wide as the track (it is drawn from
        // the track's left edge), both shorter than the track along its axis.
        for (const QString key : {"Position", "Volume"}) {
            // The same name means two things here: PositionBar is the slider's rectangle in
            // Dimensions and Locations, and the picture of its knob in Images.
            const QSize slider = file.place(key + QStringLiteral("Bar")).size();
            const QImage knob = file.picture(key + QStringLiteral("Bar"));
            QCOMPARE(file.picture(key + QStringLiteral("After")).size(), slider);
            QCOMPARE(file.picture(key + QStringLiteral("Before")).size(), slider);
            // Along its axis the knob must be strictly shorter than the track, or it would have no
            // room to move; across it, equal height is allowed.
            QVERIFY(knob.height() <= slider.height() && knob.width() < slider.width());
        }
        const QSize scroll = file.place("PlaylistScroll").size();
        QCOMPARE(file.picture("ScrollAfter").size(), scroll);
        QCOMPARE(file.picture("ScrollBefore").size(), scroll);
        QCOMPARE(file.picture("ScrollBar").width(), scroll.width());
        QVERIFY(file.picture("ScrollBar").height() < scroll.height());

        // Scope: backgrounds of its size; the level bars of mode 3 are painted at rows 2 and 16
        // and grow up to the scope's width.
        const QRect scope = file.place("Spectrum");
        for (const QString key : {"Spectrum1Background", "Spectrum2Background", "Spectrum3Background",
                                  "Spectrum4Background", "Spectrum5Background", "SpectrumBackgroundOff"})
            QCOMPARE(file.picture(key).size(), scope.size());
        const QImage bar = file.picture("Spectrum3Bar");
        QVERIFY(bar.width() >= scope.width() - 2);
        // The two rows are 14 apart, so a bar of 14 fills rows 2 to 15 and just clears the second
        // one at row 16. That second bar then ends at row 29, which needs a scope at least 30
        // high.
        QVERIFY(bar.height() <= 14 && 16 + bar.height() <= scope.height());

        // A failed check inside the lambda leaves only the lambda, not the test. The failure is
        // still recorded, and the second window and the column checks below run as well.
        auto checkWindow = [&](const QStringList& prefixes, const QSize& window) {
            const QRect inside(QPoint(0, 0), window);
            for (int i = 0; i < prefixes.size(); ++i) {
                const QRect a = file.place(prefixes[i]);
                QVERIFY2(inside.contains(a), qPrintable(prefixes[i] + " leaves its window"));
                // Starting after i tests each pair once and spares a control the comparison with
                // itself. Controls that merely touch pass: one at x 0 with width 10 covers columns
                // 0 to 9, so its neighbour may start at 10.
                for (int j = i + 1; j < prefixes.size(); ++j)
                    QVERIFY2(!a.intersects(file.place(prefixes[j])),
                             qPrintable(prefixes[i] + " overlaps " + prefixes[j]));
            }
        };
        // The windows are checked separately because each has its own coordinates starting at 0,
        // 0; controls of different windows may share the same numbers.
        checkWindow(mainPrefixes, mainSize);
        checkWindow(playlistPrefixes, listSize);

        // The column strip stands directly above the list, and the columns fit the list.
        const QRect columns = file.place("PlaylistColumns"), list = file.place("PlaylistList");
        QCOMPARE(columns.left(), list.left());
        QCOMPARE(columns.width(), list.width());
        // bottom() is the last row inside the strip, so a strip at y 20 with height 15 ends at row
        // 34 and the list must start at 35, with neither gap nor overlap.
        QCOMPARE(columns.bottom() + 1, list.top());
        const double widths = file.number("Dimensions", "ColumnArtistTitleWidth") +
                              file.number("Dimensions", "ColumnAlbumWidth") +
                              file.number("Dimensions", "ColumnGenreWidth") +
                              file.number("Dimensions", "ColumnTimeWidth");
        QVERIFY(widths <= list.width());
    }

    // Labels tall enough for their font and wide enough for their longest usual text; playing
    // and stopped colours legible on the panel under them and plainly different; the list text
    // legible on the list.
    void textIsLegible_data() { skinRows(); }
    void textIsLegible()
    {
        QFETCH(QString, skin);
        const SkinFile file = loadSkin(skin);
        // One row for each text label. The first three fields are prefixes for different sections,
        // and they do not always agree: the playlist count is PlaylistTextNum as a control,
        // PlaylistNum in Text and PlaylistTotalNum in Colors. The sample is the text that has to
        // fit, and main selects the window whose background lies beneath.
        struct Label { const char* place; const char* text; const char* colour; const char* sample; bool main; };
        const Label labels[] = {
            {"TextArtistTitle", "ArtistTitle", "Artist", "Artist - Title", true},
            {"TextYear", "Year", "Year", "2003", true},
            {"TextAlbum", "Album", "Album", "Album", true},
            {"TextGenre", "Genre", "Genre", "Alternative Rock", true},
            {"TextComments", "Comments", "Comments", "Comments N/A", true},
            {"TextInfo", "Info", "Info", "320 kbps 48 khz", true},
            {"TextTime", "Time", "Time", "9:59:59", true},
            {"TextTotalTime", "TotalTime", "TotalTime", "9:59:59", true},
            {"PlaylistTextNum", "PlaylistNum", "PlaylistTotalNum", "9999 files.", false},
            {"PlaylistTextTime", "PlaylistTime", "PlaylistTotalTime", "99:59:59+", false},
        };
        const QImage mainBack = file.picture("MainBackground"), listBack = file.picture("PlaylistBackground");
        for (const Label& l : labels) {
            const QString text = QLatin1String(l.text);
            QFont font(file.value("Text", text + "Font"));
            // Sizes are in points, so the pixel measurements below depend on the resolution of the
            // screen the test runs with.
            font.setPointSizeF(file.number("Text", text + "Size"));
            font.setBold(file.value("Text", text + "Bold").toLower() == "true");
            font.setItalic(file.value("Text", text + "Italic").toLower() == "true");
            const QFontMetricsF metrics(font);
            const QRect r = file.place(QLatin1String(l.place));
            // Font heights are fractional while the label is whole pixels, so up to half a pixel
            // is forgiven: a height of 15.4 fits a label of 15, one of 15.6 does not. The width
            // check below gives no such allowance.
            QVERIFY2(metrics.height() <= r.height() + 0.5, qPrintable(text + " is cut off below"));
            QVERIFY2(metrics.horizontalAdvance(QLatin1String(l.sample)) <= r.width(),
                     qPrintable(text + " is too narrow for " + l.sample));

            const QColor under = averageColour(l.main ? mainBack : listBack, r);
            const QColor on = file.colour(QLatin1String(l.colour) + QStringLiteral("EnabledText"));
            const QColor off = file.colour(QLatin1String(l.colour) + QStringLiteral("DisabledText"));
            // The three limits work together. If both colours are lighter than the panel and the
            // playing one is the lightest, the ratios multiply: a stopped colour at 2.25 against
            // the panel and a playing one at 2.0 against it give 4.5 for playing. The stopped
            // colour may be faint, hence its lower limit.
            QVERIFY2(contrast(on, under) >= 4.5, qPrintable(text + " playing colour is hard to read"));
            QVERIFY2(contrast(off, under) >= 1.5, qPrintable(text + " stopped colour vanishes"));
            QVERIFY2(contrast(on, off) >= 2.0, qPrintable(text + " playing and stopped look alike"));
        }
        // The list has a plain background colour of its own, so no averaging of a picture is
        // needed here.
        QVERIFY(contrast(file.colour("PlaylistText"), file.colour("PlaylistBackground")) >= 7);
    }

    // The about dialog's logo is the generator's drawing too, opaque, at the size the dialog
    // shows it.
    void generatorReproducesCommittedLogo()
    {
        QTemporaryDir out;
        QVERIFY(out.isValid());
        QProcess run;
        // With --logo the generator is given the path of a single file instead of a folder.
        run.start(QStringLiteral(SKINGEN_PATH), {QStringLiteral("--logo"), out.filePath("logo.png")});
        QVERIFY2(run.waitForFinished(30000), "skingen did not finish");
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
                 run.readAllStandardError().constData());
        const QImage drawn(out.filePath("logo.png"));
        const QImage committed(QStringLiteral(TAV_SOURCE_DIR "/player/core/art/about_logo.png"));
        QCOMPARE(committed.size(), QSize(61, 165));
        // Must come before the comparison, because the conversion to RGB32 discards the alpha
        // channel and would hide it.
        QVERIFY(!committed.hasAlphaChannel());
        // Compares pixels and not bytes, unlike the skins, because the same picture can be
        // compressed into different PNG files. Converting both to one format keeps a mere
        // difference in pixel layout from counting. If the generator wrote no file, drawn is null
        // and the comparison fails.
        QVERIFY2(drawn.convertToFormat(QImage::Format_RGB32) == committed.convertToFormat(QImage::Format_RGB32),
                 "player/core/art/about_logo.png differs from what skingen draws; build the target "
                 "regenerate_logo and commit the result");
    }
};

// Supplies main(), which creates the application object before the tests run; the font database
// and font metrics need it. The moc file is included afterwards because the class with Q_OBJECT is
// declared in this source file and not in a header.
QTEST_MAIN(TestSkingen)
#include "test_skingen.moc"
