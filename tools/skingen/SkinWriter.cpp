/*
 * Renders one skin's parameters into pictures and an INI text, then saves them as a skin the
 * player can load. The constructor draws every picture through SkinPainter into pictures_, a list
 * of INI key, file name and image, so the list is full before any other method can use it.
 * iniText() builds the skin file section by section from the look's tables, and takes its "Images"
 * section from that same list, which keeps the names in the INI and the files on disk in step.
 * write() saves the pictures, then the readme, then the INI text. Both stages form paths from the
 * look's name, so the folder and the references to it agree.
 */
#include "SkinWriter.h"

#include "SkinPainter.h"

#include "platform/fs/QtFileReplacement.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <cstring>

namespace skingen {
namespace {

// Six significant digits without trailing zeros, so whole sizes and coordinates passed as int come
// out plain: 8 gives "8" and 8.5 gives "8.5". A value of a million or more would switch to
// exponent form. The decimal point is a dot in every locale.
QString number(double v) { return QString::number(v, 'g', 6); }
QString truth(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }
// Six upper-case hex digits in the order red, green, blue: QColor(1, 2, 255) gives "0102FF". The
// mask removes the alpha byte; without it an opaque colour would print eight digits, since the
// width of 6 only pads and never cuts. A colour left unset in the palette is written as black,
// "000000".
QString colour(const QColor& c)
{
    return QStringLiteral("%1").arg(c.rgb() & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

// One section of the skin file, keys in the order they are added.
class Section {
public:
    explicit Section(QString name) : name_(std::move(name)) {}
    // Nothing here looks for duplicates, so keys of one section must differ by more than case: the
    // INI reader takes the first match and a later one would have no effect.
    void add(const QString& key, const QString& value) { lines_ << key + QLatin1Char('=') + value; }
    QString text() const { return QLatin1Char('[') + name_ + QStringLiteral("]\n") + lines_.join('\n') + '\n'; }

private:
    QString name_;
    QStringList lines_;
};

// A control's key prefix and its rectangle. One entry yields four keys: Height and Width in
// "Dimensions", X and Y in "Locations".
struct Placed {
    const char* prefix;
    QRect rect;
};

// Points into the look's own styles instead of copying them, so an entry is valid only as long as
// the look; iniText() uses the entries within one call.
struct Labelled {
    const char* prefix;
    const TextStyle* style;
};

// A text's two colours, written under the suffixes "EnabledText" and "DisabledText".
struct ColourPair {
    const char* prefix;
    QColor enabled, disabled;
};

// On failure *error receives a message with the path and the system's reason; on success it is
// left untouched. The error pointer must not be null. Both arguments go to one arg() call, so a
// "%2" inside the path is not mistaken for a placeholder.
bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    int errorNumber = 0;
    if (!fsio::ReplaceFileContents(path, bytes, &errorNumber)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, QString::fromLocal8Bit(strerror(errorNumber)));
        return false;
    }
    return true;
}

}  // namespace

// look_ has to be set before the drawing starts, because renderPictures() reads everything from
// it.
SkinWriter::SkinWriter(const SkinLook& look) : look_(look) { renderPictures(); }

// The path as seen from the folder that holds the .ini: for a skin named "Demo", "main.bmp"
// becomes "Demo/main.bmp". write() puts the files in exactly that subfolder.
QString SkinWriter::relativePath(const QString& file) const { return look_.name + QLatin1Char('/') + file; }

// Appends to pictures_ without clearing it, so it must run just once per object. The two window
// backgrounds come first because most controls are painted over a piece of them.
void SkinWriter::renderPictures()
{
    const SkinPainter painter(look_);
    const MainLayout& m = look_.main;
    const PlaylistLayout& l = look_.playlist;
    const QImage mainBack = painter.mainBackground();
    const QImage listBack = painter.playlistBackground();
    auto add = [this](const char* key, const char* file, QImage image) {
        pictures_.push_back({QLatin1String(key), QLatin1String(file) + QStringLiteral(".bmp"), std::move(image)});
    };
    // For controls of the main window only: the plate's corners are blended with mainBack at the
    // control's place, so a playlist control drawn this way would show the wrong metal around its
    // edges.
    auto mainButton = [&](const QRect& r, Glyph g, Look look, bool toggle = false) {
        return painter.glyphButton(mainBack, r, g, look, toggle);
    };
    // Playlist buttons without a light; the Subdirs toggle needs one and calls captionButton()
    // itself.
    auto listButton = [&](const QRect& r, const char* caption, Look look) {
        return painter.captionButton(listBack, r, QLatin1String(caption), look, false);
    };

    // In the order of the "Images" section: what the loader reads, then the held pictures.
    add("MainBackground", "main", mainBack);
    add("PlaylistBackground", "playlist", listBack);
    add("Columns", "columns", painter.columnsStrip());
    add("PositionBar", "position_knob", painter.horizontalKnob(mainBack, m.position, m.positionKnob));
    add("PositionAfter", "position_track", painter.horizontalTrack(mainBack, m.position, false));
    add("PositionBefore", "position_fill", painter.horizontalTrack(mainBack, m.position, true));
    add("VolumeBar", "volume_knob", painter.horizontalKnob(mainBack, m.volume, m.volumeKnob));
    add("VolumeAfter", "volume_track", painter.horizontalTrack(mainBack, m.volume, false));
    add("VolumeBefore", "volume_fill", painter.horizontalTrack(mainBack, m.volume, true));
    // The scroll bar's pictures need only sizes, no background: the trough fills its whole
    // rectangle and the knob is as wide as the trough.
    add("ScrollBar", "scroll_knob", painter.verticalKnob(l.scrollKnob));
    add("ScrollAfter", "scroll_track", painter.verticalTrack(l.scroll.size(), false));
    add("ScrollBefore", "scroll_fill", painter.verticalTrack(l.scroll.size(), true));
    add("Spectrum1Background", "scope1", painter.scopeBackground(1));
    add("Spectrum2Background", "scope2", painter.scopeBackground(2));
    add("Spectrum3Background", "scope3", painter.scopeBackground(3));
    add("Spectrum4Background", "scope4", painter.scopeBackground(4));
    add("Spectrum5Background", "scope5", painter.scopeBackground(5));
    // Mode 6 stands for the scope turned off, not for a sixth kind of scope.
    add("SpectrumBackgroundOff", "scope_off", painter.scopeBackground(6));
    add("Spectrum3Bar", "scope3_bar", painter.scopeBar());
    add("AddUp", "add_up", listButton(l.add, "Add", Look::Up));
    add("RemoveUp", "remove_up", listButton(l.remove, "Remove", Look::Up));
    add("SelectUp", "select_up", listButton(l.select, "Select", Look::Up));
    add("ListUp", "list_up", listButton(l.options, "List", Look::Up));
    add("PreviousUp", "previous_up", mainButton(m.previous, Glyph::Previous, Look::Up));
    add("NextUp", "next_up", mainButton(m.next, Glyph::Next, Look::Up));
    // Play and Pause are drawn for the same rectangle, as one control shows either of them; the
    // INI has a single "PlayPause" place for both.
    add("PlayUp", "play_up", mainButton(m.playPause, Glyph::Play, Look::Up));
    add("PauseUp", "pause_up", mainButton(m.playPause, Glyph::Pause, Look::Up));
    add("StopUp", "stop_up", mainButton(m.stop, Glyph::Stop, Look::Up));
    add("PlaylistOn", "playlist_on", mainButton(m.playlist, Glyph::Playlist, Look::On, true));
    add("PlaylistUp", "playlist_up", mainButton(m.playlist, Glyph::Playlist, Look::Up, true));
    // This close button sits on the playlist window, hence the direct call with listBack instead
    // of mainButton().
    add("PlaylistCloseUp", "playlist_close_up", painter.glyphButton(listBack, l.close, Glyph::Close, Look::Up, false));
    add("CloseUp", "close_up", mainButton(m.close, Glyph::Close, Look::Up));
    add("MinimizeUp", "minimize_up", mainButton(m.minimize, Glyph::Minimize, Look::Up));
    add("RepeatOn", "repeat_on", mainButton(m.repeat, Glyph::Repeat, Look::On, true));
    // The key names the state (off, released) while the file has a shorter name. The two are
    // independent: a file can be renamed here alone, since the INI takes its name from this list.
    add("RepeatOffUp", "repeat_up", mainButton(m.repeat, Glyph::Repeat, Look::Up, true));
    add("ShuffleOn", "shuffle_on", mainButton(m.shuffle, Glyph::Shuffle, Look::On, true));
    add("ShuffleOffUp", "shuffle_up", mainButton(m.shuffle, Glyph::Shuffle, Look::Up, true));
    add("SubdirsOn", "subdirs_on", painter.captionButton(listBack, l.subdirs, "Subdirs", Look::On, true));
    add("SubdirsOff", "subdirs_off", painter.captionButton(listBack, l.subdirs, "Subdirs", Look::Up, true));
    add("Mono", "mono", painter.stereoMono(mainBack, m.stereoMono, false));
    add("Stereo", "stereo", painter.stereoMono(mainBack, m.stereoMono, true));
    // Held pictures. The toggles Playlist, Repeat and Shuffle have one for the unlit state only,
    // and Subdirs has none.
    add("AddDown", "add_down", listButton(l.add, "Add", Look::Down));
    add("RemoveDown", "remove_down", listButton(l.remove, "Remove", Look::Down));
    add("SelectDown", "select_down", listButton(l.select, "Select", Look::Down));
    add("ListDown", "list_down", listButton(l.options, "List", Look::Down));
    add("PreviousDown", "previous_down", mainButton(m.previous, Glyph::Previous, Look::Down));
    add("NextDown", "next_down", mainButton(m.next, Glyph::Next, Look::Down));
    add("PlayDown", "play_down", mainButton(m.playPause, Glyph::Play, Look::Down));
    add("PauseDown", "pause_down", mainButton(m.playPause, Glyph::Pause, Look::Down));
    add("StopDown", "stop_down", mainButton(m.stop, Glyph::Stop, Look::Down));
    add("PlaylistDown", "playlist_down", mainButton(m.playlist, Glyph::Playlist, Look::Down, true));
    add("PlaylistCloseDown", "playlist_close_down", painter.glyphButton(listBack, l.close, Glyph::Close, Look::Down, false));
    add("CloseDown", "close_down", mainButton(m.close, Glyph::Close, Look::Down));
    add("MinimizeDown", "minimize_down", mainButton(m.minimize, Glyph::Minimize, Look::Down));
    add("RepeatOffDown", "repeat_down", mainButton(m.repeat, Glyph::Repeat, Look::Down, true));
    add("ShuffleOffDown", "shuffle_down", mainButton(m.shuffle, Glyph::Shuffle, Look::Down, true));
}

// Builds the text in memory and touches no file. The key names are what the player looks up, so a
// prefix or suffix changed here no longer matches its reader.
QString SkinWriter::iniText() const
{
    const MainLayout& m = look_.main;
    const PlaylistLayout& l = look_.playlist;
    const Palette& c = look_.palette;

    // Controls of each window in the order the loader applies them.
    const Placed mainControls[] = {
        {"Close", m.close}, {"Minimize", m.minimize}, {"Previous", m.previous},
        {"PlayPause", m.playPause}, {"Stop", m.stop}, {"Next", m.next},
        {"Playlist", m.playlist}, {"Repeat", m.repeat}, {"Shuffle", m.shuffle},
        {"StereoMono", m.stereoMono}, {"Spectrum", m.scope},
        {"PositionBar", m.position}, {"VolumeBar", m.volume},
        {"TextArtistTitle", m.artistTitle}, {"TextYear", m.year}, {"TextAlbum", m.album},
        {"TextGenre", m.genre}, {"TextComments", m.comments}, {"TextInfo", m.info},
        {"TextTime", m.time}, {"TextTotalTime", m.totalTime},
    };
    const Placed playlistControls[] = {
        {"PlaylistClose", l.close}, {"PlaylistAdd", l.add}, {"PlaylistRemove", l.remove},
        {"PlaylistSelect", l.select}, {"PlaylistbList", l.options},
        {"PlaylistSubdirs", l.subdirs}, {"PlaylistColumns", l.columns},
        {"PlaylistScroll", l.scroll}, {"PlaylistList", l.list},
        {"PlaylistTextNum", l.totalNum}, {"PlaylistTextTime", l.totalTime},
    };

    Section dimensions("Dimensions");
    // The windows themselves have a size but no place, so they are written apart from the control
    // tables and do not appear in "Locations".
    dimensions.add("MainHeight", number(m.window.height()));
    dimensions.add("MainWidth", number(m.window.width()));
    // An entry {"Close", QRect(200, 4, 12, 10)} gives CloseHeight=10 and CloseWidth=12 here, and
    // CloseX=200 and CloseY=4 further down.
    for (const Placed& p : mainControls) {
        dimensions.add(QLatin1String(p.prefix) + "Height", number(p.rect.height()));
        dimensions.add(QLatin1String(p.prefix) + "Width", number(p.rect.width()));
    }
    dimensions.add("PlaylistMainHeight", number(l.window.height()));
    dimensions.add("PlaylistMainWidth", number(l.window.width()));
    for (const Placed& p : playlistControls) {
        dimensions.add(QLatin1String(p.prefix) + "Height", number(p.rect.height()));
        dimensions.add(QLatin1String(p.prefix) + "Width", number(p.rect.width()));
    }
    dimensions.add("ColumnArtistTitleWidth", number(l.columnArtistTitle));
    dimensions.add("ColumnAlbumWidth", number(l.columnAlbum));
    dimensions.add("ColumnGenreWidth", number(l.columnGenre));
    dimensions.add("ColumnTimeWidth", number(l.columnTime));

    Section locations("Locations");
    // The two arrays differ in length and so in type; copying them into vectors lets one loop run
    // over both, main window first.
    for (const auto& list : {std::vector<Placed>(std::begin(mainControls), std::end(mainControls)),
                             std::vector<Placed>(std::begin(playlistControls), std::end(playlistControls))}) {
        for (const Placed& p : list) {
            locations.add(QLatin1String(p.prefix) + "X", number(p.rect.x()));
            locations.add(QLatin1String(p.prefix) + "Y", number(p.rect.y()));
        }
    }

    Section text("Text");
    // The prefixes here are not those of the place tables: the label placed as "TextArtistTitle"
    // has its font under "ArtistTitleFont", and "PlaylistTextNum" goes with "PlaylistNumFont". A
    // new label needs an entry in both.
    const Labelled labels[] = {
        {"ArtistTitle", &look_.artistTitle}, {"Year", &look_.year}, {"Album", &look_.album},
        {"Genre", &look_.genre}, {"Comments", &look_.comments}, {"Info", &look_.info},
        {"Time", &look_.time}, {"TotalTime", &look_.totalTime},
        {"PlaylistNum", &look_.playlistNum}, {"PlaylistTime", &look_.playlistTime},
    };
    for (const Labelled& label : labels) {
        const QString prefix = QLatin1String(label.prefix);
        text.add(prefix + "Font", label.style->font);
        text.add(prefix + "Size", number(label.style->size));
        text.add(prefix + "Bold", truth(label.style->bold));
        text.add(prefix + "Italic", truth(label.style->italic));
        text.add(prefix + "Alignment", number(label.style->alignment));
    }
    text.add("ListFont", look_.listFont);

    Section images("Images");
    // Follows the order in which renderPictures() added the pictures, so a picture added there
    // gets its key here without further work.
    for (const Picture& picture : pictures_)
        images.add(picture.key, relativePath(picture.file));

    Section colors("Colors");
    colors.add("Spectrum1Left", colour(c.scope1Left));
    colors.add("Spectrum1Right", colour(c.scope1Right));
    colors.add("Spectrum2", colour(c.scope2));
    colors.add("Spectrum4", colour(c.scope4));
    colors.add("Spectrum5", colour(c.scope5));
    colors.add("PlaylistBackground", colour(c.listBack));
    colors.add("PlaylistText", colour(c.listText));
    // A third set of prefixes, again with its own names: the totals are "PlaylistNum" in "Text"
    // but "PlaylistTotalNum" here.
    const ColourPair pairs[] = {
        {"Artist", c.artistOn, c.artistOff}, {"Album", c.albumOn, c.albumOff},
        {"Year", c.yearOn, c.yearOff}, {"Comments", c.commentsOn, c.commentsOff},
        {"Genre", c.genreOn, c.genreOff}, {"Info", c.infoOn, c.infoOff},
        {"Time", c.timeOn, c.timeOff}, {"TotalTime", c.totalTimeOn, c.totalTimeOff},
        {"PlaylistTotalTime", c.playlistTimeOn, c.playlistTimeOff},
        {"PlaylistTotalNum", c.playlistNumOn, c.playlistNumOff},
    };
    for (const ColourPair& pair : pairs) {
        colors.add(QLatin1String(pair.prefix) + "EnabledText", colour(pair.enabled));
        colors.add(QLatin1String(pair.prefix) + "DisabledText", colour(pair.disabled));
    }

    Section info("Info");
    info.add("Name", look_.displayName);
    info.add("Author", look_.author);
    // The file name must stay equal to the one write() uses for the readme.
    info.add("Readme", relativePath("readme.txt"));

    // arg() applies to the heading alone, before the sections are joined on, so a percent sign in
    // a font name or author is left as it is.
    return QStringLiteral("; Tav Player skin \"%1\", written by tools/skingen: change the generator's\n"
                          "; parameters and run it again rather than editing this file.\n\n")
               .arg(look_.name) +
           dimensions.text() + '\n' + locations.text() + '\n' + text.text() + '\n' + images.text() +
           '\n' + colors.text() + '\n' + info.text();
}

// Returns false with *error set at the first failure, and files saved up to then stay on disk. The
// .ini goes last, so it is replaced only after every picture it names and the readme have been
// saved.
bool SkinWriter::write(const QString& skinsFolder, QString* error) const
{
    const QDir root(skinsFolder);
    // mkpath() also succeeds when the folder exists, which allows a skin to be generated again
    // over an earlier one, and it creates missing parent folders too.
    if (!root.mkpath(look_.name)) {
        *error = QStringLiteral("cannot create %1").arg(root.filePath(look_.name));
        return false;
    }
    const QDir folder(root.filePath(look_.name));
    QSet<QString> written;
    for (const Picture& picture : pictures_) {
        // The conversion drops any alpha channel and works on a copy, so pictures_ stays unchanged
        // and write() can be called again, for instance for another folder.
        QImage image = picture.image.convertToFormat(QImage::Format_RGB32);
        // A fixed 96 dpi in the header, so the files do not depend on the screen.
        image.setDotsPerMeterX(3780);
        // 96 dots per inch divided by 0.0254 metres per inch is 3779.5, rounded to 3780.
        image.setDotsPerMeterY(3780);
        const QString path = folder.filePath(picture.file);
        if (!image.save(path, "BMP")) {
            *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
        // Bare file names, the form entryList() returns, so that the check for leftovers can
        // compare them directly.
        written.insert(picture.file);
    }
    if (!writeFile(folder.filePath("readme.txt"), look_.readme.toUtf8(), error))
        return false;
    written.insert("readme.txt");
    if (!writeFile(root.filePath(look_.name + ".ini"), iniText().toUtf8(), error))
        return false;

    // Files left over from an earlier look would ship with the skin: point them out.
    for (const QString& name : folder.entryList(QDir::Files)) {
        // Only a warning: nothing is deleted and the result is still true. Subfolders are not
        // looked into.
        if (!written.contains(name))
            qWarning("skingen: %s is not part of the skin any more", qPrintable(folder.filePath(name)));
    }
    return true;
}

}  // namespace skingen
