#include "platform/tray/NotifyIcon.h"

#include <QGuiApplication>
#include <QPointer>
#include <QStyleHints>

namespace tray {

NotifyIcon::NotifyIcon(QObject* parent)
    : QObject(parent), icon_(this), translator_(QGuiApplication::styleHints()->mouseDoubleClickInterval())
{
    // translator_ compares times of this one clock, so it has to run before the first activation
    // arrives.
    clock_.start();
    connect(&icon_, &QSystemTrayIcon::activated, this, &NotifyIcon::OnActivated);
}

bool NotifyIcon::TrayAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool NotifyIcon::Add(const QIcon& icon, const QString& tip)
{
    if (added_)
        return false;
    added_ = true;
    icon_.setIcon(icon);
    icon_.setToolTip(tip);
    if (TrayAvailable())
        icon_.show();
    return true;
}

bool NotifyIcon::Modify(const QIcon& icon, const QString& tip)
{
    if (!added_)
        return false;
    icon_.setIcon(icon);
    icon_.setToolTip(tip);
    return true;
}

bool NotifyIcon::Delete()
{
    if (!added_)
        return false;
    added_ = false;
    if (sending_ == 0)
        ShowAsAdded();
    return true;
}

void NotifyIcon::ShowAsAdded()
{
    if (!added_)
        icon_.hide();
    else if (TrayAvailable())
        icon_.show();
}

void NotifyIcon::OnActivated(QSystemTrayIcon::ActivationReason reason)
{
    // A tray can only be clicked while the icon is in it.
    if (!added_)
        return;
    const QPointer<NotifyIcon> alive(this);
    ++sending_;
    for (Mouse message : translator_.Translate(reason, clock_.elapsed())) {
        emit MouseMessage(message);
        if (!alive)
            return; // a handler ended the program
    }
    // Qt reports the click from inside the mouse handler of the icon's own window, which hiding
    // the icon destroys: an icon taken away meanwhile goes once that delivery is over.
    if (--sending_ == 0 && !added_)
        QMetaObject::invokeMethod(this, &NotifyIcon::ShowAsAdded, Qt::QueuedConnection);
}

} // namespace tray
