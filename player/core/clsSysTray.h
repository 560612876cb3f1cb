#pragma once
// The tray icon of one window: its picture and tip, whether it shows, and the button events the
// user's clicks on it produce. The main window owns one (frmMain::cTray).

#include "platform/tray/NotifyIcon.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class clsSysTray : public QObject {
    Q_OBJECT
public:
    explicit clsSysTray(QObject* parent = nullptr);

    // The tip as last given, uncut; setting it runs ChangeToolTip.
    QString ToolTip() const { return toolTip_; }
    void setToolTip(const QString& text) { ChangeToolTip(text); }

    // The current picture (none at creation); setting it runs ChangeIcon.
    QIcon Icon() const { return icon_; }
    void setIcon(const QIcon& picture) { ChangeIcon(picture); }

    // Whether a left double-click restores the source window here, before LButtonDblClk is
    // raised. True at creation.
    bool DefaultDblClk() const { return defaultDblClk_; }
    void setDefaultDblClk(bool on) { defaultDblClk_ = on; }

    // The window the icon belongs to. Setting it hooks the icon's clicks up to this object.
    QWidget* SourceWindow() const { return source_; }
    void setSourceWindow(QWidget* window);

    // Takes the icon out of the tray (nothing happens when it is not there).
    void RemoveFromSysTray();
    // Puts the icon with the current picture and tip into the tray (nothing happens when it is
    // there already).
    void IconInSysTray();
    // IconInSysTray, then hides the source window, which takes it off the taskbar.
    void MinToSysTray();
    // New picture for the icon, shown at once when the icon is in the tray and kept otherwise.
    void ChangeIcon(const QIcon& picture);
    // New tip, shown cut to TrayTipText; a minimized source window takes it as its caption too.
    void ChangeToolTip(const QString& text);

    // Whether the desktop has a tray. Without one the icon is recorded as added but not shown,
    // and minimizing should go to the taskbar.
    bool TrayAvailable() const { return hook_.HasTray(); }
    // For tests: TrayAvailable() answers `available` from now on, so that the tray's side of the
    // callers can run offscreen. The icon is still recorded only, never shown without a tray.
    void SetTrayAvailableForTests(bool available) { hook_.SetTrayAvailableForTests(available); }
    // Added and not removed since (also where there is no tray to show it).
    bool InSysTray() const { return hook_.IsAdded(); }
    // The tip as the tray shows it.
    QString ShownTip() const { return shownTip_; }

signals:
    void LButtonDblClk();
    void LButtonDown();
    void LButtonUp();
    void RButtonDblClk();
    void RButtonDown();
    void RButtonUp();

private:
    void HookSetup();
    void pichook_MouseMove(tray::Mouse message);
    void DoDefaultDblClk();

    tray::NotifyIcon hook_;
    QPointer<QWidget> source_;
    QIcon icon_;
    QString toolTip_;
    QString shownTip_;
    bool defaultDblClk_ = true;
    bool hooked_ = false;
    // Set while an event handler runs: clicks that arrive meanwhile (a handler's pop-up menu
    // waits for the user) are dropped.
    bool busy_ = false;
};

// The longest tip a tray shows, in characters.
constexpr int TrayTipMaxChars = 63;
// `text` cut to its first TrayTipMaxChars characters (a character outside the basic plane is
// never split).
QString TrayTipText(const QString& text);

// The tray pictures the player offers (frmMain::imlIcons), numbered 1 to TrayIconCount.
constexpr int TrayIconCount = 18;
// Picture number `index`: a note on a coloured disc, one colour for each number, drawn at 16 and
// 32 pixels. A number outside 1..TrayIconCount gives the nearest picture.
QIcon TrayIcon(int index);
