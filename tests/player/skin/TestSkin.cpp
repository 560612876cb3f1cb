/*
 * Builds a skin in memory as ordered sections of key and value pairs, and writes it out as an ini
 * file with single-colour PNG pictures. The constructor fills in a full set of values, Set, Remove
 * and RemoveSection alter it, and Write puts the result on disk; a change made after Write needs
 * another Write. Value reads the same entries back, so a test can take its expected sizes and
 * places from them. The pictures come from the fixed list in PictureKeys() and not from the Images
 * section, so altering a picture's entry leaves the drawn files as they were.
 */
#include "TestSkin.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>

namespace {

// Picture keys and their sizes.
std::vector<std::pair<QString, QSize>> PictureKeys()
{
    // Both the constructor and Write walk this list: a key added here gets an entry under Images
    // and a file of the given size.
    const QSize button = TestSkin::ButtonPicture;
    return {
        {"MainBackground", {300, 120}},      {"PlaylistBackground", {300, 200}},
        {"Columns", TestSkin::Columns},      {"PositionBar", TestSkin::PositionKnob},
        {"PositionAfter", TestSkin::PositionTrack}, {"PositionBefore", TestSkin::PositionTrack},
        {"VolumeBar", TestSkin::VolumeKnob}, {"VolumeAfter", TestSkin::VolumeTrack},
        {"VolumeBefore", TestSkin::VolumeTrack}, {"ScrollBar", TestSkin::ScrollKnob},
        {"ScrollAfter", TestSkin::ScrollTrack}, {"ScrollBefore", TestSkin::ScrollTrack},
        {"Spectrum1Background", {80, 20}},   {"Spectrum2Background", {80, 20}},
        {"Spectrum3Background", {80, 20}},   {"Spectrum4Background", {80, 20}},
        {"Spectrum5Background", {80, 20}},   {"SpectrumBackgroundOff", {80, 20}},
        {"Spectrum3Bar", {70, 5}},
        {"AddUp", button}, {"RemoveUp", button}, {"SelectUp", button}, {"ListUp", button},
        {"PreviousUp", button}, {"NextUp", button}, {"PlayUp", button}, {"PauseUp", button},
        {"StopUp", button}, {"PlaylistOn", button}, {"PlaylistUp", button}, {"PlaylistCloseUp", button},
        {"CloseUp", button}, {"MinimizeUp", button}, {"RepeatOn", button}, {"RepeatOffUp", button},
        {"ShuffleOn", button}, {"ShuffleOffUp", button}, {"SubdirsOn", button}, {"SubdirsOff", button},
        {"Mono", TestSkin::StereoMono}, {"Stereo", TestSkin::StereoMono},
    };
}

// Appends without looking for an equal key. Value and Set stop at the first match, so a key added
// twice would hide its second value.
void Add(TestSkin::Section& s, const QString& key, const QString& value) { s.keys.emplace_back(key, value); }

} // namespace

QColor TestSkin::PictureColor(const QString& key)
{
    // The first three digest bytes serve as red, green and blue, so a key has the same colour in
    // each run and in each skin. The casts matter where char is signed: a byte of 0xF0 must reach
    // QColor as 240, not as -16.
    const QByteArray h = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Md5);
    return QColor(static_cast<uchar>(h[0]), static_cast<uchar>(h[1]), static_cast<uchar>(h[2]));
}

TestSkin::TestSkin(const QString& name) : name_(name)
{
    Section dims{"Dimensions", {}};
    Add(dims, "MainHeight", "120");
    Add(dims, "MainWidth", "300");
    const char* mainControls[] = {"Close", "Minimize", "Previous", "PlayPause", "Stop", "Next", "Playlist",
                                  "Repeat", "Shuffle", "StereoMono", "Spectrum", "PositionBar", "VolumeBar",
                                  "TextArtistTitle", "TextYear", "TextAlbum", "TextGenre", "TextComments",
                                  "TextInfo", "TextTime", "TextTotalTime"};
    const char* playlistControls[] = {"PlaylistClose", "PlaylistAdd", "PlaylistRemove", "PlaylistSelect",
                                      "PlaylistbList", "PlaylistSubdirs", "PlaylistColumns", "PlaylistScroll",
                                      "PlaylistList", "PlaylistTextNum", "PlaylistTextTime"};
    // n runs on through both lists, so the widths 31 to 62 are all different and a swapped pair of
    // controls shows up; the heights repeat after seven. TextYear, the fifteenth name, has n = 14
    // and gets 45 x 11.
    int n = 0;
    for (const char* c : mainControls) {
        Add(dims, QString(c) + "Height", QString::number(11 + n % 7));
        Add(dims, QString(c) + "Width", QString::number(31 + n));
        ++n;
    }
    Add(dims, "PlaylistMainHeight", "200");
    Add(dims, "PlaylistMainWidth", "300");
    for (const char* c : playlistControls) {
        Add(dims, QString(c) + "Height", QString::number(11 + n % 7));
        Add(dims, QString(c) + "Width", QString::number(31 + n));
        ++n;
    }
    Add(dims, "ColumnArtistTitleWidth", "110");
    Add(dims, "ColumnAlbumWidth", "50");
    Add(dims, "ColumnGenreWidth", "40");
    Add(dims, "ColumnTimeWidth", "35");

    Section locs{"Locations", {}};
    // Starts again so that a control has the same n for its place as for its size: TextYear stands
    // at (44, 29).
    n = 0;
    for (const char* c : mainControls) {
        Add(locs, QString(c) + "X", QString::number(2 + 3 * n));
        Add(locs, QString(c) + "Y", QString::number(1 + 2 * n));
        ++n;
    }
    for (const char* c : playlistControls) {
        Add(locs, QString(c) + "X", QString::number(2 + 3 * n));
        Add(locs, QString(c) + "Y", QString::number(1 + 2 * n));
        ++n;
    }

    Section text{"Text", {}};
    const char* labels[] = {"ArtistTitle", "Year", "Album", "Genre", "Comments", "Info", "Time", "TotalTime",
                            "PlaylistNum", "PlaylistTime"};
    for (const char* l : labels) {
        Add(text, QString(l) + "Font", "DejaVu Sans");
        Add(text, QString(l) + "Size", "8");
        Add(text, QString(l) + "Bold", "False");
        Add(text, QString(l) + "Italic", "False");
        Add(text, QString(l) + "Alignment", "0");
    }
    Add(text, "ListFont", "DejaVu Sans");

    Section images{"Images", {}};
    for (const auto& [key, size] : PictureKeys())
        Add(images, key, name + "/" + key.toLower() + ".png");

    Section colors{"Colors", {}};
    Add(colors, "Spectrum1Left", "FF0000");
    Add(colors, "Spectrum1Right", "00FF00");
    Add(colors, "Spectrum2", "0000FF");
    Add(colors, "Spectrum4", "FFFF00");
    Add(colors, "Spectrum5", "00FFFF");
    Add(colors, "PlaylistBackground", "102030");
    const char* looks[] = {"Artist", "Album", "Year", "Comments", "Genre", "Info", "Time", "TotalTime",
                           "PlaylistTotalTime", "PlaylistTotalNum"};
    // The red byte numbers the label from 1 to 10 while green and blue tell the two looks apart:
    // Artist gets 01E010 enabled and 012090 disabled, PlaylistTotalNum 0AE010 and 0A2090.
    int c = 1;
    for (const char* l : looks) {
        Add(colors, QString(l) + "EnabledText", QString("%1%2%3").arg(c, 2, 16, QChar('0')).arg(0xE0, 2, 16).arg(0x10, 2, 16).toUpper());
        Add(colors, QString(l) + "DisabledText", QString("%1%2%3").arg(c, 2, 16, QChar('0')).arg(0x20, 2, 16).arg(0x90, 2, 16).toUpper());
        ++c;
    }
    Add(colors, "PlaylistText", "E0E0E0");

    Section info{"Info", {}};
    Add(info, "Name", name);
    sections_ = {dims, locs, text, images, colors, info};
}

// Replaces the value in place, so the order of keys in the file stays; an unknown key goes to the
// end of its section, and an unknown section to the end of the file.
void TestSkin::Set(const QString& section, const QString& key, const QString& value)
{
    for (Section& s : sections_) {
        if (s.name != section)
            continue;
        for (auto& kv : s.keys)
            if (kv.first == key) {
                kv.second = value;
                return;
            }
        s.keys.emplace_back(key, value);
        return;
    }
    sections_.push_back({section, {{key, value}}});
}

// The section header stays even when its last key goes; RemoveSection drops the header too.
void TestSkin::Remove(const QString& section, const QString& key)
{
    for (Section& s : sections_)
        if (s.name == section)
            std::erase_if(s.keys, [&](const auto& kv) { return kv.first == key; });
}

void TestSkin::RemoveSection(const QString& section)
{
    std::erase_if(sections_, [&](const Section& s) { return s.name == section; });
}

// A missing key or section gives a null string, which toInt() turns into 0.
QString TestSkin::Value(const QString& section, const QString& key) const
{
    for (const Section& s : sections_)
        if (s.name == section)
            for (const auto& kv : s.keys)
                if (kv.first == key)
                    return kv.second;
    return QString();
}

void TestSkin::Write(const QString& home) const
{
    const QString folder = home + "/skins/" + name_;
    // Creates skins/ as well, which the ini file beside the picture folder needs.
    QDir().mkpath(folder);
    for (const auto& [key, size] : PictureKeys()) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(PictureColor(key));
        picture.save(folder + "/" + key.toLower() + ".png", "PNG");
    }
    QFile file(home + "/skins/" + name_ + ".ini");
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QTextStream out(&file);
    for (const Section& s : sections_) {
        out << "[" << s.name << "]\r\n";
        for (const auto& kv : s.keys)
            out << kv.first << "=" << kv.second << "\r\n";
        out << "\r\n";
    }
}
