// The skinned buttons of the main window: the pictures they show while the mouse is used on them,
// the click actions of Close, Minimize, Playlist, Repeat and Shuffle, and the letter keys that
// reach the window through its key box.

#include "core/frmMain.h"

#include "playlist/frmPlaylist.h"
#include "shared/AppState.h"
#include "shared/modMisc.h"
#include "skin/SkinFiles.h"

#include "platform/ui/ControlEvents.h"

#include <QEvent>

namespace {

// The two pictures between which a button swaps, as keys of the skin's section "Images".
struct PressPictures {
    const char* pressed;
    const char* released;
};

// A button's pictures as they are at this moment: the four state buttons choose theirs from the
// state they show.
PressPictures PicturesOf(const frmMain& w, const ui::ImageControl* button)
{
    if (button == w.imgClose)
        return {"CloseDown", "CloseUp"};
    if (button == w.imgMinimize)
        return {"MinimizeDown", "MinimizeUp"};
    if (button == w.imgPrev)
        return {"PreviousDown", "PreviousUp"};
    if (button == w.imgStop)
        return {"StopDown", "StopUp"};
    if (button == w.imgNext)
        return {"NextDown", "NextUp"};
    if (button == w.imgPlayPause) {
        const bool playing = w.EngineState().IsPlaying();
        const bool paused = w.EngineState().IsPaused();
        return playing && !paused ? PressPictures{"PauseDown", "PauseUp"} : PressPictures{"PlayDown", "PlayUp"};
    }
    if (button == w.imgPlaylist)
        return {"PlaylistDown", w.PlaylistForm->isVisible() ? "PlaylistOn" : "PlaylistUp"};
    if (button == w.imgRepeat)
        return {"RepeatOffDown", state.RepeatEnabled ? "RepeatOn" : "RepeatOffUp"};
    return {"ShuffleOffDown", state.ShuffleEnabled ? "ShuffleOn" : "ShuffleOffUp"};
}

// A press is a move with the pressed button held. With a button held, the pointer inside the
// button (both borders included) shows the pressed picture and outside the released one; the
// picture is read from the current skin file at every such move. With none held nothing happens.
void PressMove(const frmMain& w, ui::ImageControl* button, int buttons, float x, float y)
{
    if (buttons == 0)
        return;
    const bool inside = x >= 0 && x <= button->width() && y >= 0 && y <= button->height();
    const PressPictures pictures = PicturesOf(w, button);
    // A picture that cannot be loaded leaves the button as it was.
    skin::ShowSkinImage(button, QString::fromLatin1(inside ? pictures.pressed : pictures.released));
}

// The release step of the buttons that have one: the released picture, wherever the pointer is.
void Release(const frmMain& w, ui::ImageControl* button)
{
    skin::ShowSkinImage(button, QString::fromLatin1(PicturesOf(w, button).released));
}

// After a minimize to the taskbar: when the main window comes back from the taskbar, the playlist
// window that is hidden with its restore mark set comes back with it and the mark is cleared.
// Watches the main window's state until that restore, then goes away; the main window's
// AwaitingTaskbarRestore is true from its start until then.
class TaskbarRestoreWatch : public QObject {
public:
    explicit TaskbarRestoreWatch(frmMain& main) : QObject(&main), main_(main)
    {
        main.AwaitingTaskbarRestore = true;
        main.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &main_ && event->type() == QEvent::WindowStateChange && !main_.isMinimized() &&
            main_.isVisible()) {
            // Done: a later minimize sets up a watch of its own.
            main_.removeEventFilter(this);
            main_.AwaitingTaskbarRestore = false;
            frmPlaylist* playlist = main_.PlaylistForm;
            if (playlist->Tag == QLatin1String("1") && !playlist->isVisible()) {
                if (state.OnTop)
                    modMisc::SetTopMost(playlist, true);
                playlist->show();
                playlist->Tag.clear();
                if (state.OnTop) {
                    modMisc::SetTopMost(&main_, true);
                    main_.raise();
                }
            }
            deleteLater();
        }
        return false;
    }

private:
    frmMain& main_;
};

} // namespace

// --- Press images ----------------------------------------------------------------------------------

void frmMain::imgClose_MouseDown(int Button, int, float X, float Y) { PressMove(*this, imgClose, Button, X, Y); }
void frmMain::imgClose_MouseMove(int Button, int, float X, float Y) { PressMove(*this, imgClose, Button, X, Y); }
void frmMain::imgClose_MouseUp(int, int, float, float) { Release(*this, imgClose); }

void frmMain::imgMinimize_MouseDown(int Button, int, float X, float Y) { PressMove(*this, imgMinimize, Button, X, Y); }
void frmMain::imgMinimize_MouseMove(int Button, int, float X, float Y) { PressMove(*this, imgMinimize, Button, X, Y); }
void frmMain::imgMinimize_MouseUp(int, int, float, float) { Release(*this, imgMinimize); }

void frmMain::imgPrev_MouseDown(int Button, int, float X, float Y) { PressMove(*this, imgPrev, Button, X, Y); }
void frmMain::imgPrev_MouseMove(int Button, int, float X, float Y) { PressMove(*this, imgPrev, Button, X, Y); }
void frmMain::imgPrev_MouseUp(int, int, float, float) { Release(*this, imgPrev); }

void frmMain::imgPlayPause_MouseDown(int Button, int, float X, float Y) { PressMove(*this, imgPlayPause, Button, X, Y); }
void frmMain::imgPlayPause_MouseMove(int Button, int, float X, float Y) { PressMove(*this, imgPlayPause, Button, X, Y); }

void frmMain::imgStop_MouseDown(int Button, int, float X, float Y) { PressMove(*this, imgStop, Button, X, Y); }
void frmMain::imgStop_MouseMove(int Button, int, float X, float Y) { PressMove(*this, imgStop, Button, X, Y); }
void frmMain::imgStop_MouseUp(int, int, float, float) { Release(*this, imgStop); }

void frmMain::imgNext_MouseDown(int Button, int, float X, float Y) { PressMove(*this, imgNext, Button, X, Y); }
void frmMain::imgNext_MouseMove(int Button, int, float X, float Y) { PressMove(*this, imgNext, Button, X, Y); }
void frmMain::imgNext_MouseUp(int, int, float, float) { Release(*this, imgNext); }

void frmMain::imgPlaylist_MouseDown(int Button, int, float X, float Y) { PressMove(*this, imgPlaylist, Button, X, Y); }
void frmMain::imgPlaylist_MouseMove(int Button, int, float X, float Y) { PressMove(*this, imgPlaylist, Button, X, Y); }

void frmMain::imgRepeat_MouseDown(int Button, int, float X, float Y) { PressMove(*this, imgRepeat, Button, X, Y); }
void frmMain::imgRepeat_MouseMove(int Button, int, float X, float Y) { PressMove(*this, imgRepeat, Button, X, Y); }

void frmMain::imgShuffle_MouseDown(int Button, int, float X, float Y) { PressMove(*this, imgShuffle, Button, X, Y); }
void frmMain::imgShuffle_MouseMove(int Button, int, float X, float Y) { PressMove(*this, imgShuffle, Button, X, Y); }

// --- Click actions ---------------------------------------------------------------------------------

void frmMain::imgClose_Click()
{
    // Unloading the main window runs the shut-down, which ends the program.
    close();
}

void frmMain::imgMinimize_Click()
{
    // To the tray only where there is one; otherwise the taskbar keeps the window reachable.
    if (state.MinimizeTray && cTray.TrayAvailable()) {
        cTray.IconInSysTray();
        hide();
        if (PlaylistForm->isVisible()) {
            if (state.OnTop)
                modMisc::SetTopMost(PlaylistForm, false);
            PlaylistForm->hide();
            PlaylistForm->Tag = QStringLiteral("1");
        }
        return;
    }
    showMinimized();
    if (PlaylistForm->isVisible()) {
        PlaylistForm->Tag = QStringLiteral("1");
        PlaylistForm->hide();
    }
    // A marked playlist window comes back with the main window: the one hidden just now, and the
    // one the settings marked for a start in the tray that went to the taskbar instead.
    if (PlaylistForm->Tag == QLatin1String("1") && !PlaylistForm->isVisible() && !AwaitingTaskbarRestore)
        new TaskbarRestoreWatch(*this);
}

void frmMain::imgPlaylist_Click()
{
    QString picture;
    if (PlaylistForm->isVisible()) {
        if (state.OnTop)
            modMisc::SetTopMost(PlaylistForm, false);
        PlaylistForm->hide();
        picture = QStringLiteral("PlaylistUp");
    } else {
        if (state.OnTop)
            modMisc::SetTopMost(PlaylistForm, true);
        PlaylistForm->show();
        picture = QStringLiteral("PlaylistOn");
    }
    skin::ShowSkinImage(imgPlaylist, picture);
    if (state.OnTop) {
        // Last, so that the main window lies above the playlist window.
        modMisc::SetTopMost(this, true);
        raise();
    }
}

void frmMain::PlaylistForm_HiddenByCloseButton()
{
    skin::ShowSkinImage(imgPlaylist, QStringLiteral("PlaylistUp"));
}

void frmMain::imgRepeat_Click()
{
    // The setting changes first, so it changes even when the picture cannot be loaded.
    state.RepeatEnabled = !state.RepeatEnabled;
    skin::ShowSkinImage(imgRepeat, state.RepeatEnabled ? QStringLiteral("RepeatOn") : QStringLiteral("RepeatOffUp"));
}

void frmMain::imgShuffle_Click()
{
    state.ShuffleEnabled = !state.ShuffleEnabled;
    skin::ShowSkinImage(imgShuffle, state.ShuffleEnabled ? QStringLiteral("ShuffleOn") : QStringLiteral("ShuffleOffUp"));
}

// --- Keys ------------------------------------------------------------------------------------------

void frmMain::Keys_KeyDown(int KeyCode, int)
{
    // The modifiers are not looked at: a letter acts the same with Shift, Ctrl or both held.
    switch (KeyCode) {
    case ui::vbKeyZ: imgPrev_Click(); break;
    case ui::vbKeyX: imgPlayPause_Click(); break;
    case ui::vbKeyC: imgStop_Click(); break;
    case ui::vbKeyV: imgNext_Click(); break;
    case ui::vbKeyP: imgPlaylist_Click(); break;
    case ui::vbKeyR: imgRepeat_Click(); break;
    case ui::vbKeyS: imgShuffle_Click(); break;
    default: break;
    }
}
