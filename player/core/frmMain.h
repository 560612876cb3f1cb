#pragma once
// The main window: borderless and skinned, the program's start-up window. Its controls are public
// members named as the handlers refer to them; the skin (LoadSkin) gives them their sizes, places,
// fonts, pictures and colours.
//
// Event handlers: a public method named <control>_<event> (for example imgClose_Click,
// imgClose_MouseDown, Position_Change, tmrMain_Timer, Form_MouseDown, Keys_KeyDown) handles that
// control's event; "Form" is the window itself. Declare it in the handler section below, define it
// in your own source file (core/frmMain_<Topic>.cpp) and connect it in ConnectHandlers
// (core/frmMain.cpp) with ui::ConnectHandler, which refuses to build a handler whose arguments are
// not the event's. Mouse events carry (int Button, int Shift, float X, float Y): the
// button bits left 1, right 2, middle 4 (for a press or release the button that changed, for a
// move the buttons held), the modifier bits Shift 1, Ctrl 2, Alt 4, and the pointer in pixels from
// the control's top-left corner (twips on the sliders); the control that got the press receives the
// moves and the release. Click follows MouseUp when the left button went down and up over the
// control. Keys_KeyDown gets (int KeyCode, int Shift) with virtual-key codes. Drops arrive as
// <control>_OLEDragDrop(const QMimeData* Data, int Effect, int Button, int Shift, float X, float Y)
// on imgDropdown, imgDropdown2, lblComments and PicSpectrum1. The window's own events are
// Form_MouseDown/MouseMove/MouseUp, Form_KeyDown, Form_GotFocus and Form_Unload.

#include "platform/ui/BorderlessForm.h"
#include "platform/ui/DialogSlot.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/SkinLabel.h"
#include "platform/ui/TickTimer.h"
#include "skin/PicScroll.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <array>
#include <cstdint>

#include "core/DdeCommands.h"
#include "core/EngineStatus.h"
#include "core/PlayOrder.h"
#include "core/clsSysTray.h"
#include "playlist/MainWindowCommands.h"
#include "playlist/PlaybackControl.h"
#include "playlist/PlaylistPrefetch.h"

class DMC;
class frmAbout;
class frmDDE;
class frmPitch;
class frmPlaylist;
class frmSettings;
class frmSkin;
namespace ui {
class DialogService;
}

class frmMain : public ui::BorderlessForm, public PlaybackControl, public MainWindowCommands, public DdeCommands {
    Q_OBJECT
public:
    // Design size in twips.
    static constexpr int DesignWidthTwips = 5250;
    static constexpr int DesignHeightTwips = 2610;
    // Design place in twips, where the window stays when no settings place it.
    static constexpr int DesignLeftTwips = 1500;
    static constexpr int DesignTopTwips = 1500;

    // Builds the window and its controls at their design places (hidden), the playlist window
    // (hidden), the tray icons and the two timers, which run from here on; then connects the
    // handlers. Settings, skin and engine are applied by the start-up. `engineStatus`, when given,
    // answers in place of the engine what the skin and the buttons ask (EngineState); it
    // outlives the window. The window, and every window it makes, shows its dialogs and messages
    // through `dialogs`, which outlives them.
    explicit frmMain(ui::DialogService& dialogs, const EngineStatus* engineStatus = nullptr, QWidget* parent = nullptr);
    ~frmMain() override;

    // --- Controls, bottom to top -------------------------------------------------------------
    ui::ImageControl* imgDropdown2;   // covers the whole window: drag handle, drop target
    ui::ImageControl* imgDropdown;    // over the song-text area: drag handle, drop target
    ui::PictureBox* PicSpectrum1;     // the scope
    ui::SkinLabel* lblArtistTitle;
    ui::SkinLabel* lblYear;
    ui::SkinLabel* lblAlbum;
    ui::SkinLabel* lblGenre;
    ui::SkinLabel* lblComments;
    ui::SkinLabel* lblInfo;
    ui::SkinLabel* lblTime;
    ui::SkinLabel* lblTotalTime;
    PicScroll* Position;              // position in the song; Max 1 by design
    PicScroll* Volume;                // volume 0 to 100; Value 50 by design
    ui::ImageControl* imgClose;
    ui::ImageControl* imgMinimize;
    ui::ImageControl* imgPrev;
    ui::ImageControl* imgPlayPause;
    ui::ImageControl* imgStop;
    ui::ImageControl* imgNext;
    ui::ImageControl* imgPlaylist;
    ui::ImageControl* imgRepeat;
    ui::ImageControl* imgShuffle;
    ui::ImageControl* imgStereoMono;  // indicator, no mouse handling
    // Hidden boxes.
    ui::PictureBox* PictureLoader;    // takes the size of each picture loaded into it
    ui::PictureBox* SpectrumBar;      // the bar picture of scope mode 3
    ui::PictureBox* Keys;             // holds the keyboard focus (beyond the design's right edge)

    // --- Timers (running from construction) ----------------------------------------------------
    ui::TickTimer* tmrMain = nullptr; // 10 ms; sleeps over the ticks that would show nothing new
    QTimer* tmrCounter;               // 1000 ms

    // --- Tray icon pictures: imlIcons[0] is TrayIcon(1), picture 1 of 18 ----------------------
    QList<QIcon> imlIcons;
    // Picture index (1-based) of imlIcons; picture 1 for an index outside 1..18.
    QIcon TrayIconPicture(int index) const;

    // --- The playlist window (a separate top-level window, owned here) ------------------------
    frmPlaylist* const PlaylistForm;

    // --- Skin loader (core/frmMain_LoadSkin.cpp, on the skin files of skin/SkinFiles.h) ----------
    // Applies the skin file AppPath()/skins/<skin>.ini to both windows. On failure it reports the
    // skin and the section in a "Skin Error" message and loads "Platinum" instead (skin becomes
    // "Platinum"); when "Platinum" itself fails it closes this window (Form_Unload runs, Unloaded()
    // turns true) and the caller must stop at once. A failure that is no value of the skin (no
    // memory left) is thrown on to the caller, without a message.
    void LoadSkin(QString& skin);

    // --- Settings (settings.ini in the program folder) -----------------------------------------
    void LoadSettings();
    void SaveSettings();

    // --- Window drag (core/frmMain_Drag.cpp) --------------------------------------------------
    // True from a press (not with the right button) on the background, imgDropdown or
    // imgDropdown2 until the next release on any of them; DragX, DragY: the pressed point on that
    // surface, in pixels.
    bool Dragging = false;
    int32_t DragX = 0;
    int32_t DragY = 0;

    // --- Scope (core/frmMain_Scope.cpp) -------------------------------------------------------
    // Bar heights of mode 4, kept from frame to frame, across songs and mode changes.
    std::array<int32_t, 20> Peaks{};

    // --- Tray (core/frmMain_Tray.cpp) ---------------------------------------------------------
    // Shows the tray icon (true) or takes it away (false).
    void SetupSystray(bool show);
    // Gives the tray icon picture `index` (1 to 18) of imlIcons.
    void SetupSystrayIcon(int32_t index);

    // --- Start-up, shut-down and playback (core/frmMain_Startup.cpp, core/frmMain_Playback.cpp) --
    // The audio engine, placed on the window when it is built; its StatusEvent reaches
    // DMC_StatusEvent, and it answers EngineState.
    ::DMC& DMC = PlaceEngine(*this);
    static ::DMC& PlaceEngine(frmMain& window);
    // What the skin loader and the button pictures ask of the engine: the engine itself, or the
    // stand-in the window was made with.
    const EngineStatus& EngineState() const;
    // The tray object, created with the window before anything else; its events reach the
    // handlers cTray_<event>. Form_Load gives it its window, picture and tip.
    clsSysTray& cTray = PlaceTray(*this);
    static clsSysTray& PlaceTray(frmMain& window);
    // The hidden DDE window, loaded by Form_Load and unloaded by Form_Unload.
    frmDDE* DDEForm = nullptr;
    // The program's arguments as one text, joined by blanks; set before Form_Load.
    QString Command;
    // The last run's playlist, read by Form_Load beside its other steps until it shows the list.
    PlaylistPrefetch LastPlaylist{*QThreadPool::globalInstance()};
    // Draws for the shuffle.
    PlayOrder::ShuffleDraw ShuffleRandom;

    // Brings the player up in its fixed order. When the default skin cannot be applied the window
    // has closed on the way (Unloaded() is true) and the caller ends the program.
    void Form_Load();
    // Plays row CurrentIndex of the playlist window's list; nothing when that row is not in the
    // list or its file is missing.
    void Play() override;
    // Makes the next or previous row current by the shuffle and repeat rules and plays it.
    void PlayNext() override;
    void PlayPrev() override;

    // --- What the playlist and its menus ask of this window ------------------------------------
    // (playlist/PlaybackControl.h, playlist/MainWindowCommands.h)
    void PlayPause() override { imgPlayPause_Click(); }
    void Stop() override { imgStop_Click(); }
    const ::DMC& Engine() const override { return DMC; }
    QWidget& Window() override { return *this; }
    // As a left-button press on the scope (core/frmMain_Scope.cpp).
    void SwitchScope() override;
    void RestoreFromTray() override { cTray_LButtonDblClk(); }
    // The dialogs of the main menu (core/frmMain_Dialogs.cpp): owned here, each made hidden at its
    // first use and handed what it uses. The pitch dialog goes when it closes (the next use makes
    // it anew), the others when this window unloads.
    frmAbout& AboutDialog();
    frmSettings& SettingsDialog();
    frmSkin& SkinDialog();
    frmPitch& PitchDialog();
    // The dialog while it is loaded, else nullptr.
    frmAbout* AboutDialogIfLoaded() const { return aboutDialog_.IfLoaded(); }
    frmSettings* SettingsDialogIfLoaded() const { return settingsDialog_.IfLoaded(); }
    frmSkin* SkinDialogIfLoaded() const { return skinDialog_.IfLoaded(); }
    frmPitch* PitchDialogIfLoaded() const { return pitchDialog_.IfLoaded(); }
    // Closes the pitch dialog (its Form_Unload runs) and destroys it at once.
    void UnloadPitchDialog();
    // Destroys the four dialogs (the pitch dialog closed first).
    void UnloadDialogs();
    void ShowAbout() override;
    void ShowSettings() override;
    void ShowSkinChooser() override;
    void ShowPitch() override;
    // The eight song labels in the skin's colours for a playing song ("...EnabledText") or a
    // stopped one ("...DisabledText").
    void ColorSongLabels(bool playing);
    // One frame of the scope in `Mode` (core/frmMain_Scope.cpp); the display tick calls it.
    // With `msAgo`, the frame of a tick that many milliseconds ago, drawn late from what was heard
    // then.
    void DrawScope(int32_t Mode, int32_t msAgo = 0);

    // --- Event handlers (declared by their owners; see the top of this file) --------------------
    // Start-up, shut-down, playback and transport (core/frmMain_Startup.cpp,
    // core/frmMain_Playback.cpp, core/frmMain_Transport.cpp).
    void Form_Unload();
    void Form_GotFocus();
    void DMC_StatusEvent();
    // The DDE link's commands (core/DdeCommands.h) are the button handlers.
    void imgPlayPause_Click() override;
    void imgStop_Click();
    void imgNext_Click() override;
    void imgPrev_Click() override;
    void tmrMain_Timer();
    void tmrCounter_Timer();
    void Position_Change();
    void Volume_Change();
    // Minimize, called by the start-up in the tray (defined with the buttons,
    // core/frmMain_Buttons.cpp).
    void imgMinimize_Click();

    // Skinned buttons and keys (core/frmMain_Buttons.cpp): the press-image rule, and the click
    // actions of Close, Minimize, Playlist, Repeat and Shuffle. Buttons with a release step have
    // a MouseUp handler.
    void imgClose_MouseDown(int Button, int Shift, float X, float Y);
    void imgClose_MouseMove(int Button, int Shift, float X, float Y);
    void imgClose_MouseUp(int Button, int Shift, float X, float Y);
    void imgMinimize_MouseDown(int Button, int Shift, float X, float Y);
    void imgMinimize_MouseMove(int Button, int Shift, float X, float Y);
    void imgMinimize_MouseUp(int Button, int Shift, float X, float Y);
    void imgPrev_MouseDown(int Button, int Shift, float X, float Y);
    void imgPrev_MouseMove(int Button, int Shift, float X, float Y);
    void imgPrev_MouseUp(int Button, int Shift, float X, float Y);
    void imgPlayPause_MouseDown(int Button, int Shift, float X, float Y);
    void imgPlayPause_MouseMove(int Button, int Shift, float X, float Y);
    void imgStop_MouseDown(int Button, int Shift, float X, float Y);
    void imgStop_MouseMove(int Button, int Shift, float X, float Y);
    void imgStop_MouseUp(int Button, int Shift, float X, float Y);
    void imgNext_MouseDown(int Button, int Shift, float X, float Y);
    void imgNext_MouseMove(int Button, int Shift, float X, float Y);
    void imgNext_MouseUp(int Button, int Shift, float X, float Y);
    void imgPlaylist_MouseDown(int Button, int Shift, float X, float Y);
    void imgPlaylist_MouseMove(int Button, int Shift, float X, float Y);
    void imgRepeat_MouseDown(int Button, int Shift, float X, float Y);
    void imgRepeat_MouseMove(int Button, int Shift, float X, float Y);
    void imgShuffle_MouseDown(int Button, int Shift, float X, float Y);
    void imgShuffle_MouseMove(int Button, int Shift, float X, float Y);
    void imgClose_Click();
    void imgPlaylist_Click();
    void imgRepeat_Click() override;
    void imgShuffle_Click() override;
    void Keys_KeyDown(int KeyCode, int Shift);

    // Window drag (core/frmMain_Drag.cpp).
    void Form_MouseDown(int Button, int Shift, float X, float Y);
    void Form_MouseMove(int Button, int Shift, float X, float Y);
    void Form_MouseUp(int Button, int Shift, float X, float Y);
    void imgDropdown_MouseDown(int Button, int Shift, float X, float Y);
    void imgDropdown_MouseMove(int Button, int Shift, float X, float Y);
    void imgDropdown_MouseUp(int Button, int Shift, float X, float Y);
    void imgDropdown2_MouseDown(int Button, int Shift, float X, float Y);
    void imgDropdown2_MouseMove(int Button, int Shift, float X, float Y);
    void imgDropdown2_MouseUp(int Button, int Shift, float X, float Y);

    // Scope mode switch (core/frmMain_Scope.cpp); the main menu's scope command calls it with
    // Button 1.
    void PicSpectrum1_MouseDown(int Button, int Shift, float X, float Y);

    // The playlist window's close button hid it (core/frmMain_Buttons.cpp).
    void PlaylistForm_HiddenByCloseButton();

    // Tray icon (core/frmMain_Tray.cpp): the double-click restores the windows from the tray (also
    // the tray menu's Open); the right button's release opens the tray menu.
    void cTray_LButtonDblClk();
    void cTray_RButtonUp();
    // Dropped files replace the playlist (core/frmMain_Drops.cpp).
    void imgDropdown_OLEDragDrop(const QMimeData* Data, int Effect, int Button, int Shift, float X, float Y);
    void imgDropdown2_OLEDragDrop(const QMimeData* Data, int Effect, int Button, int Shift, float X, float Y);
    void lblComments_OLEDragDrop(const QMimeData* Data, int Effect, int Button, int Shift, float X, float Y);
    void PicSpectrum1_OLEDragDrop(const QMimeData* Data, int Effect, int Button, int Shift, float X, float Y);

    // True while a minimize to the taskbar waits for the restore that brings the marked playlist
    // window back with the main window (core/frmMain_Buttons.cpp).
    bool AwaitingTaskbarRestore = false;

protected:
    // Showing the window or changing its state wakes the display tick.
    bool event(QEvent* event) override;

private:
    // The engine's answers as EngineStatus.
    struct EngineAnswers : EngineStatus {
        const ::DMC& engine;
        explicit EngineAnswers(const ::DMC& e) : engine(e) {}
        bool IsPlaying() const override;
        bool IsPaused() const override;
        bool IsMono() const override;
    };
    const EngineAnswers engineAnswers_{DMC};
    const EngineStatus* const engineStandIn_;
    ui::DialogService& dialogs_;

    ui::DialogSlot<frmAbout> aboutDialog_;
    ui::DialogSlot<frmSettings> settingsDialog_;
    ui::DialogSlot<frmSkin> skinDialog_;
    ui::DialogSlot<frmPitch> pitchDialog_;

    void BuildControls();
    // Connects every control's events, and the window's own, to their handlers.
    void ConnectHandlers();
};
