#pragma once
// Renders every picture of a skin and writes the skin file, its readme and its pictures into a
// skins folder: <folder>/<Name>.ini, <folder>/<Name>/*.bmp and <folder>/<Name>/readme.txt.

#include "SkinLook.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace skingen {

class SkinWriter {
public:
    explicit SkinWriter(const SkinLook& look);

    // Writes the whole skin; on failure returns false with a message in *error.
    bool write(const QString& skinsFolder, QString* error) const;

    // The text of the skin file, as write() stores it.
    QString iniText() const;

private:
    struct Picture {
        QString key;    // key of the "Images" section
        QString file;   // file name inside the skin's folder
        QImage image;
    };

    void renderPictures();
    QString relativePath(const QString& file) const;

    const SkinLook& look_;
    std::vector<Picture> pictures_;
};

}  // namespace skingen
