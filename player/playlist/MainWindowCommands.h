#pragma once
// What the main window's menu and the tray menu ask of the main window besides playback
// (PlaybackControl.h). The main window implements this; the menu form reaches it only through
// this interface, never through the main window's header.

class QWidget;

class MainWindowCommands {
public:
    // The main window itself: the owner of the windows its menu opens, and what Exit closes.
    virtual QWidget& Window() = 0;
    // "S&witch Scope": the scope's next mode, as a left-button press on the scope gives it.
    virtual void SwitchScope() = 0;
    // "&Open" of the tray menu: the windows come back from the tray, as a double-click on the
    // tray icon brings them.
    virtual void RestoreFromTray() = 0;
    // The dialogs of the main menu: the about, settings and pitch dialogs and the skin chooser.
    // Each is shown without being modal, owned by the main window; one that is open already comes
    // to the front and is activated again.
    virtual void ShowAbout() = 0;
    virtual void ShowSettings() = 0;
    virtual void ShowSkinChooser() = 0;
    virtual void ShowPitch() = 0;

protected:
    ~MainWindowCommands() = default;
};
