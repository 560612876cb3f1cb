/*
 * Holds one tray icon behind the added_ flag, which decides whether a request is accepted or
 * refused. Activations are stamped with the time since construction and passed to translator_, and
 * the messages it returns are emitted in order. Activations that come while the icon is not added
 * are dropped.
 */
#include "platform/tray/NotifyIcon.h"

#include <QGuiApplication>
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
    icon_.hide();
    return true;
}

void NotifyIcon::OnActivated(QSystemTrayIcon::ActivationReason reason)
{
    // A tray can only be clicked while the icon is in it.
    if (!added_)
        return;
    for (Mouse message : translator_.Translate(reason, clock_.elapsed()))
        emit MouseMessage(message);
}

} // namespace tray
