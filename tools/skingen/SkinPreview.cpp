/*
 * Paints one skin, as described by its .ini file, into a single image for looking at. render()
 * composes the main window twice, the playlist once and a gallery, and these fetch geometry,
 * fonts, colours and file names through text(). A missing key or an unreadable picture does not
 * stop the drawing: it is noted in problems_ and a fallback is used, so problems() is to be read
 * after render(). Call load() first, as render() does not check that the file is there.
 */
#include "SkinPreview.h"

#include "platform/ini/ProfileString.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QtMath>

#include <cmath>

namespace skingen {

// The parameters have been moved from by the time file_ is built, so it uses the members. This
// relies on folder_ and name_ being declared before file_ in the class.
SkinPreview::SkinPreview(QString skinsFolder, QString skinName)
    : folder_(std::move(skinsFolder)), name_(std::move(skinName)), file_(QDir(folder_).filePath(name_ + ".ini"))
{
}

bool SkinPreview::load()
{
    const QFileInfo info(file_);
    return info.isFile() && info.isReadable();
}

// The key names of a section are fetched once and kept for the life of the object, so a key added
// to the file after that still counts as missing. Section and key are both matched without regard
// to case.
bool SkinPreview::hasKey(const QString& section, const QString& key)
{
    auto it = keys_.find(section.toLower());
    if (it == keys_.end())
        it = keys_.insert(section.toLower(), GetPrivateProfileKeys(section, file_));
    return it->contains(key, Qt::CaseInsensitive);
}

// As the player reads a skin value: "1" where the key is missing.
QString SkinPreview::text(const QString& section, const QString& key)
{
    // The fallback looks like a real value to the caller, hence the separate test. A key asked for
    // twice is reported twice, as happens with main window keys.
    if (!hasKey(section, key))
        problems_ << QStringLiteral("missing [%1] %2").arg(section, key);
    return GetPrivateProfileString(section, key, QStringLiteral("1"), file_);
}

// Text that is not a number gives 0 and is not reported. A missing key gives 1, so a missing width
// becomes one pixel.
double SkinPreview::number(const QString& section, const QString& key)
{
    return text(section, key).toDouble();
}

QColor SkinPreview::colour(const QString& key)
{
    const QString value = text("Colors", key);
    const QColor c(QLatin1Char('#') + value);
    // QColor also takes other lengths after the #: it reads "FFF" as white, which the size test
    // reports. A missing key arrives as "1", so it is listed both as missing and as a bad colour.
    if (value.size() != 6 || !c.isValid())
        problems_ << QStringLiteral("bad colour [Colors] %1=%2").arg(key, value);
    return c;
}

QImage SkinPreview::picture(const QString& key)
{
    const QString value = text("Images", key);
    // Paths are relative to the skins folder, where the .ini file lies, and may use backslashes.
    // The file is read anew at each call. A failed read returns a null image, which has size 0 x 0
    // and draws nothing.
    QImage image(QDir(folder_).filePath(QString(value).replace('\\', '/')));
    if (image.isNull())
        problems_ << QStringLiteral("cannot read picture [Images] %1=%2").arg(key, value);
    return image;
}

// One prefix spans two sections: "Stop" takes StopX and StopY from Locations, StopWidth and
// StopHeight from Dimensions. Fractions are cut off, so 12.9 becomes 12.
QRect SkinPreview::place(const QString& prefix)
{
    return QRect(int(number("Locations", prefix + "X")), int(number("Locations", prefix + "Y")),
                 int(number("Dimensions", prefix + "Width")), int(number("Dimensions", prefix + "Height")));
}

QFont SkinPreview::labelFont(const QString& prefix)
{
    QFont font(text("Text", prefix + "Font"));
    font.setPointSizeF(number("Text", prefix + "Size"));
    font.setBold(text("Text", prefix + "Bold").compare("True", Qt::CaseInsensitive) == 0);
    font.setItalic(text("Text", prefix + "Italic").compare("True", Qt::CaseInsensitive) == 0);
    return font;
}

void SkinPreview::drawLabel(QPainter& p, const QString& placePrefix, const QString& textPrefix,
                            const QString& colourKey, const QString& sample)
{
    const QRect r = place(placePrefix);
    const int alignment = int(number("Text", textPrefix + "Alignment"));
    // 1 is right, 2 is centred, anything else is left. As a missing key reads as 1, a label
    // without an alignment moves to the right.
    const int horizontal = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    p.save();
    p.setClipRect(r);
    p.setFont(labelFont(textPrefix));
    p.setPen(colour(colourKey));
    p.drawText(r, horizontal | Qt::AlignTop, sample);
    p.restore();
}

// The picture keeps its own size; of the place, just the top left corner is used.
void SkinPreview::drawPicture(QPainter& p, const QString& prefix, const QString& key)
{
    p.drawImage(place(prefix).topLeft(), picture(key));
}

// Track, then the fill from the left end up to the knob, then the knob centred on the track.
void SkinPreview::drawHorizontalSlider(QPainter& p, const QString& prefix, const QString& keys, double at)
{
    const QPoint origin = place(prefix).topLeft();
    const QImage track = picture(keys + "After"), fill = picture(keys + "Before"), knob = picture(keys + "Bar");
    // The knob travels over the track's width less its own, which keeps it inside at both ends. A
    // track of 200 and a knob of 20 at 0.37 give 0.37 * 180 = 66.6, rounded to 67.
    const int barPos = int(std::lround(at * (track.width() - knob.width())));
    p.drawImage(origin, track);
    p.drawImage(origin, fill, QRect(0, 0, barPos, fill.height()));
    p.drawImage(origin + QPoint(barPos, int(std::lround((track.height() - knob.height()) / 2.0))), knob);
}

// Track, then the fill from the knob's top down to the end, then the knob at the left edge.
void SkinPreview::drawVerticalSlider(QPainter& p, const QString& prefix, const QString& keys, double at)
{
    const QPoint origin = place(prefix).topLeft();
    const QImage track = picture(keys + "After"), fill = picture(keys + "Before"), knob = picture(keys + "Bar");
    const int barPos = int(std::lround(at * (track.height() - knob.height())));
    p.drawImage(origin, track);
    // Source and target are both offset by barPos, so the fill is cropped rather than shifted or
    // stretched, and its pattern stays put while the knob moves.
    p.drawImage(origin + QPoint(0, barPos), fill, QRect(0, barPos, fill.width(), fill.height() - barPos));
    p.drawImage(origin + QPoint(0, barPos), knob);
}

QImage SkinPreview::mainWindow(bool playing)
{
    QImage image(int(number("Dimensions", "MainWidth")), int(number("Dimensions", "MainHeight")),
                 QImage::Format_RGB32);
    image.fill(Qt::magenta);  // shows where the background does not reach
    QPainter p(&image);
    p.drawImage(0, 0, picture("MainBackground"));

    const QRect scope = place("Spectrum");
    p.drawImage(scope.topLeft(), picture(playing ? "Spectrum1Background" : "Spectrum3Background"));
    p.save();
    p.setClipRect(scope);
    if (playing) {
        // A made-up stereo trace in the two scope colours.
        p.setRenderHint(QPainter::Antialiasing, false);
        for (int channel = 0; channel < 2; ++channel) {
            p.setPen(colour(channel == 0 ? "Spectrum1Left" : "Spectrum1Right"));
            QPoint last;
            for (int x = 0; x < scope.width(); ++x) {
                // v stays within -0.6 and 0.6, so in a scope 50 high the trace runs between 10 and
                // 40. The channel alters frequency and phase, so the two lines differ.
                const double v = std::sin(x * (0.21 + 0.05 * channel)) * 0.6 * std::sin(x * 0.031 + channel);
                const QPoint pt(scope.left() + x, scope.top() + int(scope.height() / 2.0 + v * scope.height() / 2.0));
                if (x > 0)
                    p.drawLine(last, pt);
                last = pt;
            }
        }
    } else {
        // Mode 3 with two levels: left parts of the bar picture at (2, 2) and (2, 16).
        const QImage bar = picture("Spectrum3Bar");
        p.drawImage(scope.topLeft() + QPoint(2, 2), bar, QRect(0, 0, scope.width() * 70 / 100, bar.height()));
        p.drawImage(scope.topLeft() + QPoint(2, 16), bar, QRect(0, 0, scope.width() * 92 / 100, bar.height()));
    }
    p.restore();

    drawPicture(p, "Close", "CloseUp");
    // The stopped window doubles as a sample of other button looks, so a Down picture in it does
    // not follow from playback being stopped.
    drawPicture(p, "Minimize", playing ? "MinimizeUp" : "MinimizeDown");
    drawPicture(p, "Previous", "PreviousUp");
    drawPicture(p, "PlayPause", playing ? "PauseUp" : "PlayDown");
    drawPicture(p, "Stop", playing ? "StopUp" : "StopDown");
    drawPicture(p, "Next", playing ? "NextUp" : "NextDown");
    drawPicture(p, "Playlist", playing ? "PlaylistOn" : "PlaylistUp");
    drawPicture(p, "Repeat", playing ? "RepeatOn" : "RepeatOffDown");
    drawPicture(p, "Shuffle", playing ? "ShuffleOffUp" : "ShuffleOn");
    drawPicture(p, "StereoMono", playing ? "Stereo" : "Mono");
    drawHorizontalSlider(p, "PositionBar", "Position", playing ? 0.37 : 0.0);
    drawHorizontalSlider(p, "VolumeBar", "Volume", 0.7);

    const QString look = playing ? "EnabledText" : "DisabledText";
    drawLabel(p, "TextArtistTitle", "ArtistTitle", "Artist" + look, "Harbour Lights - The Long Way Home");
    drawLabel(p, "TextAlbum", "Album", "Album" + look, "Night Drive Sessions");
    drawLabel(p, "TextYear", "Year", "Year" + look, "2003");
    drawLabel(p, "TextGenre", "Genre", "Genre" + look, "Synthpop");
    drawLabel(p, "TextComments", "Comments", "Comments" + look, "Recorded live at the pier");
    drawLabel(p, "TextInfo", "Info", "Info" + look, "192 kbps 44 khz");
    drawLabel(p, "TextTime", "Time", "Time" + look, playing ? "01:23" : "1:23:45");
    drawLabel(p, "TextTotalTime", "TotalTime", "TotalTime" + look, "04:56");
    return image;
}

QImage SkinPreview::playlistWindow()
{
    QImage image(int(number("Dimensions", "PlaylistMainWidth")), int(number("Dimensions", "PlaylistMainHeight")),
                 QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter p(&image);
    p.drawImage(0, 0, picture("PlaylistBackground"));
    drawPicture(p, "PlaylistColumns", "Columns");

    const QRect list = place("PlaylistList");
    p.fillRect(list, colour("PlaylistBackground"));
    const int widths[] = {int(number("Dimensions", "ColumnArtistTitleWidth")), int(number("Dimensions", "ColumnAlbumWidth")),
                          int(number("Dimensions", "ColumnGenreWidth")), int(number("Dimensions", "ColumnTimeWidth"))};
    const char* rows[][4] = {
        {"Harbour Lights - The Long Way Home", "Night Drive Sessions", "Synthpop", "04:56"},
        {"Harbour Lights - Tidal", "Night Drive Sessions", "Synthpop", "03:41"},
        {"Mara Veld - Glass Orchard", "Seasons", "Folk", "05:12"},
        {"Quiet Engine - Static Bloom", "Signals", "Ambient", "07:03"},
        {"track07.mp3", "", "", "??:??"},
    };
    QFont font(text("Text", "ListFont"));
    // The size is fixed because SkinWriter stores a name for the list font but no size.
    font.setPointSizeF(8);
    p.save();
    p.setClipRect(list);
    p.setPen(colour("PlaylistText"));
    int y = list.top() + 1;
    // Rows are 16 pixels apart. The painter holds its own copy of the font, so it is set again for
    // each row, and fontMetrics() then measures with the right weight.
    for (int r = 0; r < 5; ++r, y += 16) {
        font.setBold(r == 1);
        p.setFont(font);
        int x = list.left();
        for (int col = 0; col < 4; ++col) {
            const QRect cell(x + 4, y, widths[col] - 8, 16);
            p.drawText(cell, (col == 3 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(rows[r][col], Qt::ElideRight, cell.width()));
            x += widths[col];
        }
    }
    p.restore();

    drawVerticalSlider(p, "PlaylistScroll", "Scroll", 0.25);
    drawPicture(p, "PlaylistClose", "PlaylistCloseUp");
    drawPicture(p, "PlaylistAdd", "AddUp");
    drawPicture(p, "PlaylistRemove", "RemoveDown");
    drawPicture(p, "PlaylistSelect", "SelectUp");
    drawPicture(p, "PlaylistbList", "ListUp");
    drawPicture(p, "PlaylistSubdirs", "SubdirsOn");
    drawLabel(p, "PlaylistTextNum", "PlaylistNum", "PlaylistTotalNumEnabledText", "5 files.");
    // The four known times add up: 4:56 + 3:41 + 5:12 + 7:03 = 20:52. The plus marks the row
    // without a time.
    drawLabel(p, "PlaylistTextTime", "PlaylistTime", "PlaylistTotalTimeEnabledText", "20:52+");
    return image;
}

// Every picture but the two backgrounds, side by side in rows.
QImage SkinPreview::gallery(int width)
{
    static const char* keys[] = {
        "PreviousUp", "PreviousDown", "PlayUp", "PlayDown", "PauseUp", "PauseDown", "StopUp", "StopDown",
        "NextUp", "NextDown", "PlaylistUp", "PlaylistOn", "PlaylistDown", "RepeatOffUp", "RepeatOn",
        "RepeatOffDown", "ShuffleOffUp", "ShuffleOn", "ShuffleOffDown", "CloseUp", "CloseDown",
        "MinimizeUp", "MinimizeDown", "PlaylistCloseUp", "PlaylistCloseDown", "Mono", "Stereo",
        "AddUp", "AddDown", "RemoveUp", "RemoveDown", "SelectUp", "SelectDown", "ListUp", "ListDown",
        "SubdirsOff", "SubdirsOn", "PositionBar", "VolumeBar", "ScrollBar",
        "Spectrum1Background", "Spectrum2Background", "Spectrum3Background", "Spectrum4Background",
        "Spectrum5Background", "SpectrumBackgroundOff", "Spectrum3Bar", "VolumeAfter", "VolumeBefore",
        "Columns", "PositionAfter", "PositionBefore",
    };
    // The height is not known until the last picture has its position, so placing and painting are
    // two passes.
    std::vector<std::pair<QPoint, QImage>> placed;
    int x = 0, y = 0, rowHeight = 0;
    for (const char* key : keys) {
        QImage image = picture(key);
        // At width 100, pictures of 40 and 50 share a row (46 + 50 = 96) and the next one wraps.
        // The x > 0 test keeps a picture wider than the gallery from leaving a blank gap above
        // itself when it already starts a row.
        if (x > 0 && x + image.width() > width) {
            x = 0;
            y += rowHeight + 6;
            rowHeight = 0;
        }
        placed.emplace_back(QPoint(x, y), image);
        x += image.width() + 6;
        rowHeight = std::max(rowHeight, image.height());
    }
    QImage image(width, y + rowHeight, QImage::Format_RGB32);
    image.fill(QColor(0x70, 0x70, 0x70));
    QPainter p(&image);
    for (const auto& [at, picture] : placed)
        p.drawImage(at, picture);
    return image;
}

QImage SkinPreview::render()
{
    // The windows come first because their sizes set the gallery's width: 300 and 400 wide give a
    // sheet of 736 and a gallery of 712.
    const QImage playing = mainWindow(true), stopped = mainWindow(false), list = playlistWindow();
    const int margin = 12;
    const int width = margin * 3 + playing.width() + list.width();
    const QImage pictures = gallery(width - 2 * margin);
    // The taller column decides. Two main windows of 120 with a margin make 252, so a playlist of
    // 300 wins and the gallery starts at 24 + 300 = 324.
    const int top = std::max(playing.height() * 2 + margin, list.height());
    QImage image(width, margin * 3 + top + pictures.height(), QImage::Format_RGB32);
    image.fill(QColor(0x70, 0x70, 0x70));
    QPainter p(&image);
    p.drawImage(margin, margin, playing);
    p.drawImage(margin, margin * 2 + playing.height(), stopped);
    p.drawImage(margin * 2 + playing.width(), margin, list);
    p.drawImage(margin, margin * 2 + top, pictures);
    return image;
}

}  // namespace skingen
