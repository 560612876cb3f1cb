#pragma once
// Composes a picture of both windows of a skin from its files, the way the player lays them out:
// every picture at its place, the sliders drawn from track, fill and knob, the labels in their
// fonts and colours with sample texts. The main window is shown playing and stopped, followed
// by every button and scope picture. For checking a look by eye. The skin file is read with the
// player's own INI reader.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

class QPainter;

namespace skingen {

class SkinPreview {
public:
    SkinPreview(QString skinsFolder, QString skinName);

    // False when the skin file is not there or cannot be read.
    bool load();
    QImage render();
    // Keys that were missing and pictures that could not be read while rendering.
    const QStringList& problems() const { return problems_; }

private:
    QString text(const QString& section, const QString& key);
    bool hasKey(const QString& section, const QString& key);
    double number(const QString& section, const QString& key);
    QColor colour(const QString& key);
    QImage picture(const QString& key);
    QRect place(const QString& prefix);
    QFont labelFont(const QString& prefix);

    QImage mainWindow(bool playing);
    QImage playlistWindow();
    QImage gallery(int width);
    void drawLabel(QPainter& p, const QString& placePrefix, const QString& textPrefix,
                   const QString& colourKey, const QString& sample);
    void drawHorizontalSlider(QPainter& p, const QString& prefix, const QString& keys, double at);
    void drawVerticalSlider(QPainter& p, const QString& prefix, const QString& keys, double at);
    void drawPicture(QPainter& p, const QString& prefix, const QString& key);

    QString folder_;
    QString name_;
    QString file_;
    QHash<QString, QStringList> keys_;  // the key names of each section read so far, by lower-case section
    QStringList problems_;
};

}  // namespace skingen
