/*
 * Turns the entries of the current skin's .ini file into pictures and colours on controls. A
 * picture key yields a path below the skins folder, which is resolved part by part and then
 * loaded; a colour key yields a text that is converted to a number. The functions that touch a
 * control do so last, after the reading has succeeded, and report the outcome to the caller.
 */
#include "skin/SkinFiles.h"

#include "shared/AppState.h"
#include "shared/modMisc.h"

#include "platform/ui/ImageControl.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/SkinLabel.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace skin {

QString SkinsFolder() { return AppPath() + "/skins"; }

QString SkinFile(const QString& skinName) { return SkinsFolder() + "/" + skinName + ".ini"; }

// Goes one part at a time, because a folder's real spelling must be known before its entries can
// be listed. On a case-sensitive disk holding "blue/play.bmp", the value "Blue\Play.BMP" is
// corrected first to "blue", then to "play.bmp".
QString ResolvePath(const QString& folder, const QString& relative)
{
    QString path = folder;
    const QStringList parts = QString(relative).replace('\\', '/').split('/');
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part.isEmpty() || part == ".")
            continue;
        const QString spelled = path + "/" + part;
        if (part == ".." || QFileInfo::exists(spelled)) {
            path = spelled;
            continue;
        }
        // Not as spelled: the first entry whose name matches without regard to case.
        const QStringList entries = QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                         QDir::NoDotAndDotDot, QDir::Name);
        QString match;
        for (const QString& entry : entries)
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                match = entry;
                break;
            }
        // Without a match the part stays as written, so the path is still complete and the file
        // test in LoadPicture rejects it.
        path += "/" + (match.isEmpty() ? part : match);
    }
    return path;
}

QString PicturePath(const QString& value) { return ResolvePath(SkinsFolder(), value); }

bool LoadPicture(const QString& path, QImage& out)
{
    if (!QFileInfo(path).isFile())
        return false;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage picture = reader.read();
    if (picture.isNull())
        return false;
    // Both formats are ones QPainter draws quickly, and transparency survives where the picture
    // has it. The output is assigned only here, so a failed load leaves the caller's image alone.
    out = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                            : QImage::Format_RGB32);
    return true;
}

bool LoadSkinImage(const QString& key, QImage& out)
{
    return LoadPicture(PicturePath(modMisc::ReadINI("Images", key, CurrentSkinFile())), out);
}

bool ShowSkinImage(ui::ImageControl* control, const QString& key)
{
    QImage picture;
    if (!LoadSkinImage(key, picture))
        return false;
    control->SetPicture(picture);
    return true;
}

bool ShowSkinImage(ui::PictureBox* box, const QString& key)
{
    QImage picture;
    if (!LoadSkinImage(key, picture))
        return false;
    box->SetPicture(picture);
    return true;
}

bool ColorFromText(const QString& text, uint32_t& out)
{
    return modMisc::ColorValue(modMisc::HexToColor(text), out);
}

bool SkinColor(const QString& key, uint32_t& out)
{
    return ColorFromText(modMisc::ReadINI("Colors", key, CurrentSkinFile()), out);
}

bool ApplySkinColor(ui::SkinLabel* label, const QString& key)
{
    uint32_t color = 0;
    if (!SkinColor(key, color))
        return false;
    label->SetForeColor(color);
    return true;
}

} // namespace skin
