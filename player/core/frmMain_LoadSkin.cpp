// Applying a skin file to both windows: sizes, places, fonts, pictures and colours, section by
// section and key by key, with the fall-back to the default skin when a value cannot be applied.
// The main window dresses itself and the playlist window it owns; the skin files are read through
// skin/SkinFiles.h.

#include "core/frmMain.h"

#include "playlist/frmPlaylist.h"
#include "shared/AppState.h"
#include "shared/modMisc.h"
#include "skin/SkinFiles.h"

#include "platform/text/VbConvert.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Screen.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

// The one skin that LoadSkin has no substitute for: a failure in any other skin leads to a second
// load with this name, a failure in this one closes the window.
const QString DefaultSkin = QStringLiteral("Platinum");

// Raised by any value that cannot be applied; the loader's error handler takes it.
struct SkinValueRefused {};

// Reads the values of one skin, each from the file afresh.
class SkinValues {
public:
    // Keeps only a reference to the name, so the string passed in must outlive this object and a
    // change to it would redirect later reads.
    explicit SkinValues(const QString& skinName) : skinName_(skinName) {}

    QString Text(const char* section, const QString& key) const
    {
        return modMisc::ReadINI(QString::fromLatin1(section), key, skin::SkinFile(skinName_));
    }

    // The number at the start of the text, as a single-precision value.
    double Number(const char* section, const QString& key) const
    {
        // The cast drops the digits a single cannot hold: 0.1 comes back as 0.10000000149. Callers
        // that need whole pixels round afterwards in Pixels.
        return static_cast<float>(vb::Val(Text(section, key)));
    }

    // A text that CBool cannot convert raises the refusal, so the initial false is never returned
    // in place of a bad value.
    bool Flag(const char* section, const QString& key) const
    {
        bool value = false;
        if (!vb::CBool(Text(section, key), value))
            throw SkinValueRefused();
        return value;
    }

    // A whole number in the 16-bit range, rounded halves to even.
    int Whole16(const char* section, const QString& key) const
    {
        const double value = vb::Val(Text(section, key));
        // Must come before the range test: comparisons with NaN are false, so NaN would slip
        // through and reach the cast, where the result is undefined.
        if (!std::isfinite(value))
            throw SkinValueRefused();
        // Rounding comes before the range test, so the rounded number decides: 32767.4 becomes
        // 32767 and passes, 32767.5 goes to the even 32768 and is refused. Likewise 2.5 gives 2
        // and 3.5 gives 4.
        const double rounded = std::nearbyint(value);
        if (rounded < std::numeric_limits<int16_t>::min() || rounded > std::numeric_limits<int16_t>::max())
            throw SkinValueRefused();
        return static_cast<int>(rounded);
    }

    QImage Picture(const QString& key) const
    {
        QImage picture;
        if (!skin::LoadPicture(PicturePath(key), picture))
            throw SkinValueRefused();
        return picture;
    }

    // Kept apart from Picture so that LoadSkin can test whether a file exists without loading it.
    QString PicturePath(const QString& key) const { return skin::PicturePath(Text("Images", key)); }

    uint32_t Color(const QString& key) const
    {
        uint32_t color = 0;
        if (!skin::ColorFromText(Text("Colors", key), color))
            throw SkinValueRefused();
        return color;
    }

private:
    const QString& skinName_;
};

// Control sizes and places in pixels: a size from 0 and a place from -32768, both up to 32767
// (the window system's coordinates); anything else is refused.
int Pixels(double value, double lowest)
{
    if (!std::isfinite(value))
        throw SkinValueRefused();
    // With lowest 0, a size of -0.4 rounds to zero and is accepted, while -0.6 rounds to -1 and is
    // refused.
    const double rounded = std::nearbyint(value);
    if (rounded < lowest || rounded > 32767)
        throw SkinValueRefused();
    return static_cast<int>(rounded);
}

// These four setters change one measure and keep the other as the control has it now. Pixels runs
// before resize or move is called, so a refused value leaves the control untouched.
void SetHeight(QWidget* control, double value) { control->resize(control->width(), Pixels(value, 0)); }
void SetWidth(QWidget* control, double value) { control->resize(Pixels(value, 0), control->height()); }
void SetLeft(QWidget* control, double value) { control->move(Pixels(value, -32768), control->y()); }
void SetTop(QWidget* control, double value) { control->move(control->x(), Pixels(value, -32768)); }

// One prefix serves two sections: "Close" is extended to CloseHeight and CloseWidth in
// "Dimensions", and to CloseX and CloseY in "Locations".
struct Placed {
    const char* prefix;
    QWidget* control;
};

// The prefix is extended by Font, Size, Bold, Italic and Alignment to form five keys of the
// section "Text".
struct LabelFont {
    const char* prefix;
    ui::SkinLabel* label;
};

// The prefix is extended by EnabledText or DisabledText. Colour prefixes are not always the font
// prefixes: lblArtistTitle is "Artist" here and "ArtistTitle" among the fonts.
struct LabelColor {
    const char* prefix;
    ui::SkinLabel* label;
};

QString Key(const char* prefix, const char* suffix)
{
    return QString::fromLatin1(prefix) + QString::fromLatin1(suffix);
}

// Compares with the bracketed names that LoadSkin puts in CurrentSection, so both spellings must
// change together. A name that matches none of the tests gets the colour hint.
const char* HintOf(const QString& section)
{
    if (section == "[Dimensions]" || section == "[Locations]")
        return "There could be an value missing or maybe the value isn't an number. ";
    if (section == "[Text]")
        return "The skins font could be missing or your system or any of the font settings could be unavailabe for the font. ";
    if (section == "[Images]")
        return "There could be images missing or the locations could be wrong. ";
    return "There could be an missing value or one of the values is in the wrong format (Hex RGB, ex: FFAA00). ";
}

} // namespace

// Applies each value as soon as it is read, so a refusal halfway leaves the earlier ones in place;
// the load of the default skin then goes through all sections again and overwrites them. That
// second load is the deepest the recursion gets, because a failure of the default skin closes the
// window instead of loading again.
void frmMain::LoadSkin(QString& skin)
{
    // The skin sizes the position slider anew: the knob's next pixel is due at another place.
    tmrMain->WakeSoon();
    frmPlaylist& pl = *PlaylistForm;
    const SkinValues values(skin);
    // Declared outside the try block and set before each section's first read, so that the error
    // report after the catch can still name the section that failed.
    QString CurrentSection;

    const Placed mainControls[] = {
        {"Close", imgClose},           {"Minimize", imgMinimize},     {"Previous", imgPrev},
        {"PlayPause", imgPlayPause},   {"Stop", imgStop},             {"Next", imgNext},
        {"Playlist", imgPlaylist},     {"Repeat", imgRepeat},         {"Shuffle", imgShuffle},
        {"StereoMono", imgStereoMono}, {"Spectrum", PicSpectrum1},    {"PositionBar", Position},
        {"VolumeBar", Volume},         {"TextArtistTitle", lblArtistTitle}, {"TextYear", lblYear},
        {"TextAlbum", lblAlbum},       {"TextGenre", lblGenre},       {"TextComments", lblComments},
        {"TextInfo", lblInfo},         {"TextTime", lblTime},         {"TextTotalTime", lblTotalTime},
    };
    // The prefixes must match the skin files letter for letter: "PlaylistbList" is the image
    // imgList, "PlaylistList" the list itself.
    const Placed playlistControls[] = {
        {"PlaylistClose", pl.imgClose},     {"PlaylistAdd", pl.imgAdd},         {"PlaylistRemove", pl.imgRem},
        {"PlaylistSelect", pl.imgSelect},   {"PlaylistbList", pl.imgList},      {"PlaylistSubdirs", pl.imgSubdirs},
        {"PlaylistColumns", pl.imgColumns}, {"PlaylistScroll", pl.Scroll},      {"PlaylistList", pl.lvwList},
        {"PlaylistTextNum", pl.lblTotalNum}, {"PlaylistTextTime", pl.lblTotalTime},
    };
    const LabelFont fonts[] = {
        {"ArtistTitle", lblArtistTitle}, {"Year", lblYear},   {"Album", lblAlbum},
        {"Genre", lblGenre},             {"Comments", lblComments}, {"Info", lblInfo},
        {"Time", lblTime},               {"TotalTime", lblTotalTime},
        {"PlaylistNum", pl.lblTotalNum}, {"PlaylistTime", pl.lblTotalTime},
    };
    // The playlist's two totals are left out because their colour depends on whether the list has
    // entries, not on whether something plays.
    const LabelColor labelColors[] = {
        {"Artist", lblArtistTitle}, {"Album", lblAlbum}, {"Year", lblYear},  {"Comments", lblComments},
        {"Genre", lblGenre},        {"Info", lblInfo},   {"Time", lblTime},  {"TotalTime", lblTotalTime},
    };

    try {
        // --- Sizes ---
        CurrentSection = "[Dimensions]";
        // The skin gives pixels and the window setters take twips: at 15 twips per pixel, a height
        // of 100 is passed as 1500. If the height is refused, the width is not even read.
        if (!SetHeightTwips(values.Number("Dimensions", "MainHeight") * ui::TwipsPerPixelY) ||
            !SetWidthTwips(values.Number("Dimensions", "MainWidth") * ui::TwipsPerPixelX))
            throw SkinValueRefused();
        // Has to follow the window's sizing, since width() and height() are the new measures here;
        // the drag surface keeps its place and covers that size.
        imgDropdown2->setGeometry(imgDropdown2->x(), imgDropdown2->y(), width(), height());
        for (const Placed& c : mainControls) {
            SetHeight(c.control, values.Number("Dimensions", Key(c.prefix, "Height")));
            SetWidth(c.control, values.Number("Dimensions", Key(c.prefix, "Width")));
        }
        if (!pl.SetHeightTwips(values.Number("Dimensions", "PlaylistMainHeight") * ui::TwipsPerPixelY) ||
            !pl.SetWidthTwips(values.Number("Dimensions", "PlaylistMainWidth") * ui::TwipsPerPixelX))
            throw SkinValueRefused();
        pl.imgDropdown->setGeometry(pl.imgDropdown->x(), pl.imgDropdown->y(), pl.width(), pl.height());
        for (const Placed& c : playlistControls) {
            SetHeight(c.control, values.Number("Dimensions", Key(c.prefix, "Height")));
            SetWidth(c.control, values.Number("Dimensions", Key(c.prefix, "Width")));
        }
        const char* columnKeys[] = {"ColumnArtistTitleWidth", "ColumnAlbumWidth", "ColumnGenreWidth", "ColumnTimeWidth"};
        // Columns count from 1 and the key array from 0: column 1 takes ColumnArtistTitleWidth,
        // column 4 takes ColumnTimeWidth.
        for (int column = 1; column <= 4; ++column)
            pl.lvwList->SetColumnWidth(column, Pixels(values.Number("Dimensions", columnKeys[column - 1]), 0));

        // --- Places ---
        CurrentSection = "[Locations]";
        for (const Placed& c : mainControls) {
            SetLeft(c.control, values.Number("Locations", Key(c.prefix, "X")));
            SetTop(c.control, values.Number("Locations", Key(c.prefix, "Y")));
        }
        for (const Placed& c : playlistControls) {
            SetLeft(c.control, values.Number("Locations", Key(c.prefix, "X")));
            SetTop(c.control, values.Number("Locations", Key(c.prefix, "Y")));
        }

        // --- Fonts ---
        CurrentSection = "[Text]";
        for (const LabelFont& f : fonts) {
            f.label->SetFontName(values.Text("Text", Key(f.prefix, "Font")));
            if (!f.label->SetFontSize(values.Number("Text", Key(f.prefix, "Size"))))
                throw SkinValueRefused();
            f.label->SetFontBold(values.Flag("Text", Key(f.prefix, "Bold")));
            f.label->SetFontItalic(values.Flag("Text", Key(f.prefix, "Italic")));
            // Two tests in a row: Whole16 refuses what does not fit 16 bits, then the label itself
            // decides whether it accepts the number as an alignment.
            if (!f.label->SetAlignment(values.Whole16("Text", Key(f.prefix, "Alignment"))))
                throw SkinValueRefused();
        }
        pl.lvwList->SetFontName(values.Text("Text", "ListFont"));

        // --- Pictures ---
        CurrentSection = "[Images]";
        SetPicture(values.Picture("MainBackground"));
        pl.SetPicture(values.Picture("PlaylistBackground"));
        pl.imgColumns->SetPicture(values.Picture("Columns"));
        struct SliderPictures {
            SkinSlider* slider;
            const char* prefix;
        };
        // Three pictures for each slider, nine in all; "Volume" for example reads VolumeBar,
        // VolumeAfter and VolumeBefore.
        const SliderPictures sliders[] = {{Position, "Position"}, {Volume, "Volume"}, {pl.Scroll, "Scroll"}};
        for (const SliderPictures& s : sliders) {
            for (int part = 1; part <= 3; ++part) {
                const char* suffix = part == 1 ? "Bar" : part == 2 ? "After" : "Before";
                // The picture passes through PictureLoader because its scale sizes supply w and h,
                // the source area that the paint calls below take from the picture's corner 0, 0.
                PictureLoader->SetPicture(values.Picture(Key(s.prefix, suffix)));
                for (int call = 0; call < 2; ++call) {
                    const double w = PictureLoader->ScaleWidth();
                    const double h = PictureLoader->ScaleHeight();
                    const QImage& picture = PictureLoader->Picture();
                    if (part == 1)
                        s.slider->PaintPicture1(picture, 0, 0, std::nullopt, std::nullopt, 0, 0, w, h);
                    else if (part == 2)
                        s.slider->PaintPicture2(picture, 0, 0, std::nullopt, std::nullopt, 0, 0, w, h);
                    else
                        s.slider->PaintPicture3(picture, 0, 0, std::nullopt, std::nullopt, 0, 0, w, h);
                }
            }
        }
        // The order is that of SpectrumMode: mode 1 uses the first key, mode 6 the last,
        // SpectrumBackgroundOff.
        const QString scopeKeys[] = {"Spectrum1Background", "Spectrum2Background", "Spectrum3Background",
                                     "Spectrum4Background", "Spectrum5Background", "SpectrumBackgroundOff"};
        // All six files must exist although at most one is loaded now, so a skin that lacks the
        // background of another mode is refused here already.
        for (const QString& key : scopeKeys)
            if (!modMisc::FileExists(values.PicturePath(key)))
                throw SkinValueRefused();
        // The range test guards the array index; a mode outside 1 to 6 leaves the scope's picture
        // as it was.
        if (state.SpectrumMode >= 1 && state.SpectrumMode <= 6)
            PicSpectrum1->SetPicture(values.Picture(scopeKeys[state.SpectrumMode - 1]));
        SpectrumBar->SetPicture(values.Picture("Spectrum3Bar"));

        pl.imgAdd->SetPicture(values.Picture("AddUp"));
        pl.imgRem->SetPicture(values.Picture("RemoveUp"));
        pl.imgSelect->SetPicture(values.Picture("SelectUp"));
        pl.imgList->SetPicture(values.Picture("ListUp"));
        imgPrev->SetPicture(values.Picture("PreviousUp"));
        imgNext->SetPicture(values.Picture("NextUp"));
        imgPlayPause->SetPicture(values.Picture(EngineState().IsPaused() ? "PlayUp" : "PauseUp"));
        imgStop->SetPicture(values.Picture("StopUp"));
        // Tag "1" marks a playlist window that was hidden by a minimize and will come back, so the
        // button shows PlaylistOn although the window is not visible at the moment.
        imgPlaylist->SetPicture(values.Picture(pl.Tag == "1" || pl.isVisible() ? "PlaylistOn" : "PlaylistUp"));
        pl.imgClose->SetPicture(values.Picture("PlaylistCloseUp"));
        imgClose->SetPicture(values.Picture("CloseUp"));
        imgMinimize->SetPicture(values.Picture("MinimizeUp"));
        imgRepeat->SetPicture(values.Picture(state.RepeatEnabled ? "RepeatOn" : "RepeatOffUp"));
        imgShuffle->SetPicture(values.Picture(state.ShuffleEnabled ? "ShuffleOn" : "ShuffleOffUp"));
        pl.imgSubdirs->SetPicture(values.Picture(state.SubdirsEnabled ? "SubdirsOn" : "SubdirsOff"));
        imgStereoMono->SetPicture(values.Picture(EngineState().IsMono() ? "Mono" : "Stereo"));

        // --- Colours ---
        CurrentSection = "[Colors]";
        state.SpectrumColor1Left = values.Color("Spectrum1Left");
        state.SpectrumColor1Right = values.Color("Spectrum1Right");
        state.SpectrumColor2 = values.Color("Spectrum2");
        state.SpectrumColor4 = values.Color("Spectrum4");
        state.SpectrumColor5 = values.Color("Spectrum5");
        // The same key name also stands in "Images", where it names the window's picture; here it
        // is the list's plain colour.
        pl.lvwList->SetBackColor(values.Color("PlaylistBackground"));
        const char* look = EngineState().IsPlaying() ? "EnabledText" : "DisabledText";
        for (const LabelColor& c : labelColors)
            c.label->SetForeColor(values.Color(Key(c.prefix, look)));
        // An empty list shows its totals in the disabled colour, even during playback.
        const char* totals = pl.lvwList->Count() > 0 ? "EnabledText" : "DisabledText";
        pl.lblTotalTime->SetForeColor(values.Color(Key("PlaylistTotalTime", totals)));
        pl.lblTotalNum->SetForeColor(values.Color(Key("PlaylistTotalNum", totals)));
        pl.lvwList->SetForeColor(values.Color("PlaylistText"));
        return;
    } catch (const SkinValueRefused&) {
        // A value of the skin that cannot be applied: the report names its section. Any other
        // failure (no memory left, say) is no mistake in the skin file and goes on to the caller.
    }

    // Built before CurrentSkin is overwritten below: skin is a reference and may be bound to that
    // very string, in which case the report would name the wrong skin.
    QString message = "There was an error when loading the skin '" + skin + "', at sector " + CurrentSection + ". " +
                      HintOf(CurrentSection) +
                      "There could be spelling mistakes in the ini-file. Correct the error and try again.\r\n\r\n";
    // Ends the recursion. The comparison is case-sensitive, so "platinum" counts as another skin
    // and gets one more load under the exact name.
    if (skin != DefaultSkin) {
        dialogs_.MessageBox(this, message + "The Default skin, 'Platinum' will be loaded.", "Skin Error",
                            ui::MsgIcon::Critical, ui::MsgButtons::Ok);
        // The name goes into the state first, so that the setting agrees with what is shown;
        // LoadSkin takes a changeable reference, to which the constant DefaultSkin could not be
        // bound.
        state.CurrentSkin = DefaultSkin;
        LoadSkin(state.CurrentSkin);
        return;
    }
    // The default skin itself cannot be applied: the program ends.
    dialogs_.MessageBox(this, message, "Skin Error", ui::MsgIcon::Critical, ui::MsgButtons::Ok);
    close();
}
