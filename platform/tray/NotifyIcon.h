#pragma once
// One icon in the notification area, with the add, modify and delete requests of a shell that
// refuses what makes no sense (a second add, a change or delete of an icon that is not there).
// Over QSystemTrayIcon; where the desktop has no tray the requests are recorded and nothing is
// shown, so the caller can ask HasTray() and use the taskbar instead.

#include "platform/tray/TrayClickTranslator.h"

#include <QElapsedTimer>
#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include <optional>

namespace tray {

class NotifyIcon : public QObject {
    Q_OBJECT
public:
    explicit NotifyIcon(QObject* parent = nullptr);

    // Whether the desktop offers a tray at the moment.
    static bool TrayAvailable();
    // Whether this icon has a tray to go to: the desktop's answer, unless a test has given one.
    bool HasTray() const { return trayForTests_.value_or(TrayAvailable()); }
    // For tests on a desktop without a tray (offscreen): HasTray() answers `available` from now
    // on. Only the answer changes: requests are recorded as before, and the icon is shown only
    // where the desktop really has a tray.
    void SetTrayAvailableForTests(bool available) { trayForTests_ = available; }

    // Puts the icon into the tray with this picture and tip. Refused (false, nothing changes)
    // when the icon is there already.
    bool Add(const QIcon& icon, const QString& tip);
    // Gives the icon that is there a new picture and tip. Refused when it is not there.
    bool Modify(const QIcon& icon, const QString& tip);
    // Takes the icon out of the tray. Refused when it is not there.
    bool Delete();

    // Added and not deleted since, whether or not a tray shows it.
    bool IsAdded() const { return added_; }
    // Added and visible in a tray.
    bool IsShown() const { return icon_.isVisible(); }

signals:
    // A button message of the icon, in the order the user's clicks produce them. A handler may
    // wait for the user (a pop-up menu) and take the icon away: the tray's icon window then
    // stays until the handlers have returned and the tray has delivered the click.
    void MouseMessage(tray::Mouse message);

private:
    void OnActivated(QSystemTrayIcon::ActivationReason reason);
    // Shows or hides the tray's icon as Add and Delete left it.
    void ShowAsAdded();

    QSystemTrayIcon icon_;
    ClickTranslator translator_;
    QElapsedTimer clock_;
    bool added_ = false;
    // Set while MouseMessage handlers run.
    int sending_ = 0;
    std::optional<bool> trayForTests_;
};

} // namespace tray
