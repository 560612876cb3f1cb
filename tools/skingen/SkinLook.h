#pragma once
// The parameters of one skin: named colours, sizes and places, and the text styles. Everything the
// generator draws or writes comes from here, so a change of look is a change of these tables.

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

namespace skingen {

// Named colours of a skin.
struct Palette {
    // Window metal: vertical gradient, its border and the light edge inside it.
    QColor metalTop, metalBottom, metalBorder, metalHighlight;
    int brushing = 0;  // strength of the faint horizontal brushing, in colour levels

    // Engraved text and grip lines on the metal.
    QColor engraveText, engraveEmboss;

    // Inset display panel (main window song display, playlist totals box).
    QColor panelTop, panelBottom, panelBorder, panelGlint, panelSeparator;

    // Button plates, released and pressed.
    QColor plateTop, plateBottom, plateBorder, plateHighlight, plateShadow;
    QColor platePressedTop, platePressedBottom;
    QColor glyph, glyphEmboss, glyphLit, ledOff, ledOn;

    // Slider grooves, fills and knobs.
    QColor grooveDark, grooveLight, grooveFace, fillTop, fillBottom;
    QColor knobTop, knobBottom, knobBorder, knobMark;
    QColor troughFace, troughFill;

    // Scope backgrounds and the level bar picture of mode 3.
    QColor scopeBack, scopeGrid, scopeAxis, scopeText, barLow, barMid, barHigh, barGap;

    // Stereo/mono indicator.
    QColor indicatorLit, indicatorDim;

    // Column header strip over the playlist.
    QColor headerTop, headerBottom, headerText, headerLine;

    // Colours written to the "Colors" section (the player draws with these itself).
    QColor scope1Left, scope1Right, scope2, scope4, scope5;
    QColor listBack, listText;
    QColor artistOn, artistOff, albumOn, albumOff, yearOn, yearOff, commentsOn, commentsOff;
    QColor genreOn, genreOff, infoOn, infoOff, timeOn, timeOff, totalTimeOn, totalTimeOff;
    QColor playlistTimeOn, playlistTimeOff, playlistNumOn, playlistNumOff;
};

// Font and alignment of one label ("Text" section). Alignment: 0 left, 1 right, 2 centred.
struct TextStyle {
    QString font;
    double size = 8;
    bool bold = false;
    bool italic = false;
    int alignment = 0;
};

// Sizes and places of the main window. Picture controls take the size of their rectangles.
struct MainLayout {
    QSize window;
    QRect display;      // inset panel holding the labels and the scope
    QRect scope;
    QRect close, minimize;
    QRect previous, playPause, stop, next;
    QRect playlist, repeat, shuffle;
    QRect stereoMono;
    QRect position, volume;  // slider tracks
    QSize positionKnob, volumeKnob;
    QRect artistTitle, album, year, genre, comments, info, time, totalTime;
    QRect speaker;      // volume glyph drawn on the background
    int displayDivider = 0;  // x of the faint line between the two halves of the display
};

// Sizes and places of the playlist window.
struct PlaylistLayout {
    QSize window;
    QRect close;
    QRect add, remove, select, options, subdirs;
    QRect columns, list, scroll;
    QSize scrollKnob;
    QRect totalsBox, totalNum, totalTime;
    int columnArtistTitle = 0, columnAlbum = 0, columnGenre = 0, columnTime = 0;
};

// Shapes that are not colours: roundness, groove thickness, glyph size.
struct Shape {
    double plateRadius = 3;
    double panelRadius = 4;
    int grooveHeight = 4;
    double glyphSize = 10;    // edge of the square a transport glyph fits in
    int captionPixels = 9;    // text on the playlist buttons
    int titlePixels = 9;      // engraved window titles
};

struct SkinLook {
    QString name;        // base name of the .ini and of the picture folder
    QString displayName; // "Name" of the "Info" section
    QString author;
    QString readme;      // text of the readme file
    QString fontFamily;  // font of every label and of the pictures' texts
    QString listFont;
    Palette palette;
    Shape shape;
    MainLayout main;
    PlaylistLayout playlist;
    TextStyle artistTitle, year, album, genre, comments, info, time, totalTime;
    TextStyle playlistNum, playlistTime;
};

// The two skins of the player: the default "Platinum" and the dark "Midnight".
SkinLook platinumSkin();
SkinLook midnightSkin();

}  // namespace skingen
