#pragma once
// A complete small skin of the tests' own, written into <home>/skins/<name>.ini with its pictures
// in <home>/skins/<name>/. Values can be changed or removed before writing, to make broken skins.

#include <QColor>
#include <QSize>
#include <QString>

#include <utility>
#include <vector>

class TestSkin {
public:
    explicit TestSkin(const QString& name);

    void Set(const QString& section, const QString& key, const QString& value);
    void Remove(const QString& section, const QString& key);
    void RemoveSection(const QString& section);
    QString Value(const QString& section, const QString& key) const;

    // Writes the ini file and every picture it names that the tests draw.
    void Write(const QString& home) const;

    // Sizes of the pictures the tests check against.
    static constexpr QSize ButtonPicture{20, 16};
    static constexpr QSize PositionTrack{100, 10};
    static constexpr QSize PositionKnob{10, 10};
    static constexpr QSize VolumeTrack{60, 8};
    static constexpr QSize VolumeKnob{6, 12};
    static constexpr QSize ScrollTrack{10, 100};
    static constexpr QSize ScrollKnob{10, 10};
    static constexpr QSize Columns{200, 14};
    static constexpr QSize StereoMono{30, 9};
    // The colour of every picture of a key: a hue of its own, so that a test can tell them apart.
    static QColor PictureColor(const QString& key);

    struct Section {
        QString name;
        std::vector<std::pair<QString, QString>> keys;
    };

private:
    QString name_;
    std::vector<Section> sections_;
};
