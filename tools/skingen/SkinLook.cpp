/*
 * Builds the complete parameter sets of two skins as plain values. Each public function starts
 * from a SkinLook made by a shared helper, which fills in the texts, fonts, window layouts and
 * label styles, and then writes its own palette over it; the dark skin also changes three shape
 * values. Nothing is drawn or read from disk here, and no state is kept between calls. The layout
 * numbers are literals that depend on one another, so moving one control usually means adjusting
 * its neighbours.
 */
#include "SkinLook.h"

namespace skingen {
namespace {

// Takes the six digits without the '#'. A mistyped string gives an invalid QColor rather than an
// error, so typos in the tables below pass silently.
QColor hex(const char* rgb) { return QColor(QString::fromLatin1("#") + QLatin1String(rgb)); }

// Both skins share one arrangement of the controls: a 400 x 170 main window whose inset display
// carries the scope (156 x 30, the size the scope drawing assumes), the times and the song labels
// over a slider and a row of buttons, and a 400 x 300 playlist window.
MainLayout standardMainLayout()
{
    MainLayout m;
    m.window = QSize(400, 170);
    m.minimize = QRect(364, 4, 14, 12);
    m.close = QRect(381, 4, 14, 12);

    // Rectangles are x, y, width, height. The panel spans 8 to 392, an equal margin of 8 on both
    // sides of the 400 wide window.
    m.display = QRect(8, 20, 384, 90);
    m.scope = QRect(14, 26, 156, 30);
    m.time = QRect(14, 60, 96, 26);
    // Starts where the time ends (14 + 96 = 110) and ends at 170, flush with the right edge of the
    // scope.
    m.totalTime = QRect(110, 66, 60, 15);
    m.stereoMono = QRect(14, 93, 76, 11);
    // Halfway between the scope's right edge at 170 and the song labels' left edge at 178.
    m.displayDivider = 174;
    m.artistTitle = QRect(178, 26, 208, 18);
    m.album = QRect(178, 45, 208, 15);
    m.genre = QRect(178, 61, 150, 15);
    // Shares a line with the genre, which ends at 178 + 150 = 328; the year ends at 386 like the
    // wider labels.
    m.year = QRect(330, 61, 56, 15);
    m.comments = QRect(178, 77, 208, 15);
    m.info = QRect(178, 93, 208, 13);

    m.position = QRect(10, 116, 380, 12);
    m.positionKnob = QSize(16, 12);

    // Buttons advance by w + gap = 33, so the first group sits at 10, 43, 76 and 109 and ends at
    // 139. The second starts at 150 and ends at 246, clear of the speaker at 258.
    const int row = 136, w = 30, h = 22, gap = 3;
    m.previous = QRect(10, row, w, h);
    m.playPause = QRect(10 + (w + gap), row, w, h);
    m.stop = QRect(10 + 2 * (w + gap), row, w, h);
    m.next = QRect(10 + 3 * (w + gap), row, w, h);
    m.playlist = QRect(150, row, w, h);
    m.repeat = QRect(150 + (w + gap), row, w, h);
    m.shuffle = QRect(150 + 2 * (w + gap), row, w, h);

    m.speaker = QRect(258, 141, 13, 12);
    // Ends at 276 + 114 = 390, level with the position slider. With y 141 and height 12 it is
    // centred on 147, the middle of the button row (136 + 22 / 2).
    m.volume = QRect(276, 141, 114, 12);
    m.volumeKnob = QSize(10, 12);
    return m;
}

PlaylistLayout standardPlaylistLayout()
{
    PlaylistLayout p;
    p.window = QSize(400, 300);
    p.close = QRect(381, 4, 14, 12);
    p.columns = QRect(8, 22, 370, 16);
    p.list = QRect(8, 38, 370, 224);
    // Covers header strip and list together: 22 + 240 = 262, the same bottom edge as 38 + 224.
    p.scroll = QRect(380, 22, 12, 240);
    p.scrollKnob = QSize(12, 26);
    // Length holds a bold "1:02:05" in the list's 9 pt font; Artist & Title gives up what it needs.
    p.columnArtistTitle = 148;
    p.columnAlbum = 88;
    p.columnGenre = 60;
    p.columnTime = 58;

    const int row = 272, h = 18;
    p.add = QRect(8, row, 44, h);
    p.remove = QRect(55, row, 52, h);
    p.select = QRect(110, row, 48, h);
    p.options = QRect(161, row, 40, h);
    p.subdirs = QRect(206, row, 62, h);

    // Its right edge, 273 + 119 = 392, lines up with the scroll bar. The two text lines inside
    // stack without a gap: 268 + 13 = 281.
    p.totalsBox = QRect(273, 266, 119, 31);
    p.totalNum = QRect(278, 268, 110, 13);
    p.totalTime = QRect(278, 281, 110, 14);
    return p;
}

void standardText(SkinLook& s)
{
    // Copies the family into each style, so fontFamily must be set before this runs; changing it
    // later does not reach the styles.
    const QString f = s.fontFamily;
    // Values follow the member order of TextStyle: this one is size 10, bold, not italic, left
    // aligned.
    s.artistTitle = {f, 10, true, false, 0};
    s.album = {f, 8.5, false, false, 0};
    s.year = {f, 8.5, false, false, 1};
    s.genre = {f, 8.5, false, false, 0};
    s.comments = {f, 8, false, true, 0};
    s.info = {f, 7.5, false, false, 0};
    s.time = {f, 16, true, false, 0};
    s.totalTime = {f, 8.5, false, false, 1};
    s.playlistNum = {f, 8, false, false, 1};
    s.playlistTime = {f, 8, true, false, 1};
}

// What both skins share: the author, the fonts, both windows' layouts and the text styles.
SkinLook standardSkin(const QString& name, const QString& readme)
{
    // Shape is not touched here, so it keeps the defaults from its declaration unless a skin
    // overrides them.
    SkinLook s;
    s.name = name;
    s.displayName = name;
    s.author = "Tav Player developers";
    s.readme = readme;
    s.fontFamily = "DejaVu Sans";
    s.listFont = "DejaVu Sans";
    s.main = standardMainLayout();
    s.playlist = standardPlaylistLayout();
    // Has to come after fontFamily is assigned, or the labels would get an empty font name.
    standardText(s);
    return s;
}

}  // namespace

SkinLook platinumSkin()
{
    SkinLook s = standardSkin("Platinum",
                              "Platinum - the default skin of Tav Player.\n"
                              "\n"
                              "Light brushed metal with a dark inset display for the song, the times\n"
                              "and the scope; bevelled buttons, thin grooved sliders and a light playlist.\n"
                              "Drawn by tools/skingen from its parameter table.\n");

    // A reference, so the assignments land in the returned s. A default QColor is invalid, so a
    // colour added to Palette needs a line in both skin functions.
    Palette& c = s.palette;
    c.metalTop = hex("EEF0F3");
    c.metalBottom = hex("BFC5CC");
    c.metalBorder = hex("6E7781");
    c.metalHighlight = hex("FFFFFF");
    c.brushing = 2;
    c.engraveText = hex("4F5862");
    c.engraveEmboss = hex("FAFBFC");

    c.panelTop = hex("1E2A36");
    c.panelBottom = hex("111922");
    c.panelBorder = hex("56606B");
    c.panelGlint = hex("F7F9FB");
    c.panelSeparator = hex("2C3A48");

    c.plateTop = hex("FBFCFD");
    c.plateBottom = hex("CCD2D8");
    c.plateBorder = hex("6B747E");
    c.plateHighlight = hex("FFFFFF");
    c.plateShadow = hex("98A1AB");
    // Runs dark to light, the reverse of the released plate's gradient, which makes a pressed
    // button look sunken.
    c.platePressedTop = hex("B4BBC3");
    c.platePressedBottom = hex("D9DEE3");
    c.glyph = hex("2E3640");
    c.glyphEmboss = hex("FFFFFF");
    c.glyphLit = hex("1769B8");
    c.ledOff = hex("8E97A1");
    c.ledOn = hex("2F9BFF");

    c.grooveDark = hex("59626C");
    c.grooveLight = hex("FFFFFF");
    c.grooveFace = hex("A3ABB4");
    c.fillTop = hex("2F6FA8");
    c.fillBottom = hex("4E8FC8");
    c.knobTop = hex("FFFFFF");
    c.knobBottom = hex("C9D0D7");
    c.knobBorder = hex("4B545E");
    c.knobMark = hex("1F74C4");
    c.troughFace = hex("D5DADF");
    c.troughFill = hex("B3BCC5");

    c.scopeBack = hex("0D141C");
    c.scopeGrid = hex("1A2733");
    c.scopeAxis = hex("263848");
    c.scopeText = hex("3A5064");
    c.barLow = hex("32D07A");
    c.barMid = hex("F2D43A");
    c.barHigh = hex("F25A3A");
    // Same value as scopeBack, so the gaps match the scope background; change the two together.
    c.barGap = hex("0D141C");

    c.indicatorLit = hex("7FD7FF");
    c.indicatorDim = hex("33434F");

    c.headerTop = hex("F6F7F9");
    c.headerBottom = hex("D6DBE0");
    c.headerText = hex("2E3640");
    c.headerLine = hex("9AA3AD");

    c.scope1Left = hex("5FE0FF");
    c.scope1Right = hex("FFB347");
    c.scope2 = hex("6FF0A0");
    c.scope4 = hex("58B4FF");
    c.scope5 = hex("9CFF6A");
    c.listBack = hex("F7F8FA");
    c.listText = hex("1C232B");

    c.artistOn = hex("F2F8FF");
    c.artistOff = hex("607080");
    // Album, year, genre, total time and playlist number repeat this on/off pair as separate
    // literals, so restyling them as a group means editing each one.
    c.albumOn = hex("A8DCF7");
    c.albumOff = hex("4F5E6C");
    c.yearOn = hex("A8DCF7");
    c.yearOff = hex("4F5E6C");
    c.commentsOn = hex("8FBCD6");
    c.commentsOff = hex("4A5866");
    c.genreOn = hex("A8DCF7");
    c.genreOff = hex("4F5E6C");
    c.infoOn = hex("7FC4E8");
    c.infoOff = hex("46535F");
    c.timeOn = hex("7FE3FF");
    c.timeOff = hex("3F5060");
    c.totalTimeOn = hex("A8DCF7");
    c.totalTimeOff = hex("4F5E6C");
    c.playlistTimeOn = hex("7FE3FF");
    c.playlistTimeOff = hex("4F5E6C");
    c.playlistNumOn = hex("A8DCF7");
    c.playlistNumOff = hex("4F5E6C");
    return s;
}

SkinLook midnightSkin()
{
    SkinLook s = standardSkin("Midnight",
                              "Midnight - a dark skin for Tav Player.\n"
                              "\n"
                              "Deep blue-black panels with cyan accents: glowing display text and scope,\n"
                              "dark bevelled buttons whose toggles light up in cyan, and a dark playlist.\n"
                              "Drawn by tools/skingen from its parameter table.\n");
    // These replace the defaults 3, 4 and 4: slightly rounder corners and a thinner slider groove.
    // The control rectangles stay the same.
    s.shape.plateRadius = 4;
    s.shape.panelRadius = 5;
    s.shape.grooveHeight = 3;

    Palette& c = s.palette;
    c.metalTop = hex("1D2638");
    c.metalBottom = hex("0A0F19");
    c.metalBorder = hex("02040A");
    c.metalHighlight = hex("34425C");
    c.brushing = 1;
    // Light text over a dark emboss, the opposite of the light skin, because the metal here is
    // dark.
    c.engraveText = hex("5FA8C0");
    c.engraveEmboss = hex("04070D");

    c.panelTop = hex("060B14");
    c.panelBottom = hex("03060C");
    c.panelBorder = hex("01030A");
    c.panelGlint = hex("26324A");
    c.panelSeparator = hex("0F2230");

    c.plateTop = hex("2A3650");
    c.plateBottom = hex("141B2A");
    c.plateBorder = hex("03060C");
    c.plateHighlight = hex("43557A");
    c.plateShadow = hex("0A0E17");
    c.platePressedTop = hex("0C111C");
    c.platePressedBottom = hex("1A2335");
    c.glyph = hex("A9BCD6");
    c.glyphEmboss = hex("05080F");
    // The cyan accent is written out again for the lit LED, knob mark, stereo indicator, two scope
    // colours and both time labels; a new accent has to replace each copy.
    c.glyphLit = hex("22E6FF");
    c.ledOff = hex("26324A");
    c.ledOn = hex("22E6FF");

    c.grooveDark = hex("010308");
    c.grooveLight = hex("2B3850");
    c.grooveFace = hex("070B13");
    c.fillTop = hex("008CA8");
    c.fillBottom = hex("20D8F0");
    c.knobTop = hex("3A4A6A");
    c.knobBottom = hex("1A2338");
    c.knobBorder = hex("010308");
    c.knobMark = hex("22E6FF");
    c.troughFace = hex("070B13");
    c.troughFill = hex("0C2A36");

    c.scopeBack = hex("02060C");
    c.scopeGrid = hex("0A1A24");
    c.scopeAxis = hex("0F2A36");
    c.scopeText = hex("1C4656");
    c.barLow = hex("00B8D4");
    c.barMid = hex("40F0FF");
    // The level bars go from cyan to near white, so level shows as brightness instead of the light
    // skin's green, yellow and red.
    c.barHigh = hex("E8FFFF");
    c.barGap = hex("02060C");

    c.indicatorLit = hex("22E6FF");
    c.indicatorDim = hex("13283A");

    c.headerTop = hex("1E2840");
    c.headerBottom = hex("111827");
    c.headerText = hex("7FDFF0");
    c.headerLine = hex("2B3A55");

    c.scope1Left = hex("22E6FF");
    c.scope1Right = hex("FF5FD2");
    c.scope2 = hex("22E6FF");
    c.scope4 = hex("00B4E6");
    c.scope5 = hex("5CFFD8");
    c.listBack = hex("080D17");
    c.listText = hex("BDEFFA");

    c.artistOn = hex("A8F6FF");
    c.artistOff = hex("3A4C60");
    c.albumOn = hex("3FD6EC");
    c.albumOff = hex("2E3E50");
    c.yearOn = hex("3FD6EC");
    c.yearOff = hex("2E3E50");
    c.commentsOn = hex("2FB0C8");
    c.commentsOff = hex("2B3A4A");
    c.genreOn = hex("3FD6EC");
    c.genreOff = hex("2E3E50");
    c.infoOn = hex("2A9EB8");
    c.infoOff = hex("283646");
    c.timeOn = hex("22E6FF");
    c.timeOff = hex("24384A");
    c.totalTimeOn = hex("3FD6EC");
    c.totalTimeOff = hex("2E3E50");
    // Lit, it matches timeOn, but its off colour is the one shared by album, year and genre, not
    // timeOff.
    c.playlistTimeOn = hex("22E6FF");
    c.playlistTimeOff = hex("2E3E50");
    c.playlistNumOn = hex("3FD6EC");
    c.playlistNumOff = hex("2E3E50");
    return s;
}

}  // namespace skingen
