#pragma once
// Reading the files of a skin: picture paths as the skin file names them, pictures loaded by
// their content, and the picture and colour keys that the windows' handlers apply while the
// program runs. A picture or colour that cannot be applied then leaves the control as it was.

#include <QImage>
#include <QString>

#include <cstdint>

namespace ui {
class ImageControl;
class PictureBox;
class SkinLabel;
} // namespace ui

namespace skin {

// The skins folder: AppPath() + "/skins".
QString SkinsFolder();
// The file of a skin: the skins folder, the name and ".ini" (exactly as spelled).
QString SkinFile(const QString& skinName);

// A path below a folder as a skin file writes it: "\" is read as "/", and a part that does not
// exist as spelled is looked for without regard to case. The folder itself is taken as it is.
QString ResolvePath(const QString& folder, const QString& relative);
// The picture path of a value of the section "Images": ResolvePath(SkinsFolder(), value).
QString PicturePath(const QString& value);

// Loads a picture by its content, whatever the file's name: BMP of every depth, GIF (its first
// frame), JPEG, ICO, PNG and the other formats Qt reads. False for a missing file, a folder or
// a file that holds no readable picture.
bool LoadPicture(const QString& path, QImage& out);

// The picture that a key of section "Images" of the current skin names; false when it cannot be
// loaded.
bool LoadSkinImage(const QString& key, QImage& out);
// Puts that picture on a control; when it cannot be loaded the control keeps its picture and the
// result is false.
bool ShowSkinImage(ui::ImageControl* control, const QString& key);
bool ShowSkinImage(ui::PictureBox* box, const QString& key);

// The colour value of a colour text of a skin ("FFAA00": red, green, blue); false when it is none.
bool ColorFromText(const QString& text, uint32_t& out);
// The colour of a key of section "Colors" of the current skin; false when it is no colour.
bool SkinColor(const QString& key, uint32_t& out);
// Gives a label that colour as its text colour; the label keeps its colour when the key holds
// none (result false).
bool ApplySkinColor(ui::SkinLabel* label, const QString& key);

} // namespace skin
