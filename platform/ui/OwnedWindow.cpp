#include "platform/ui/OwnedWindow.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace ui {

void ShowOwned(QWidget* window, QWidget* owner)
{
    if (!window)
        return;
    if (owner) {
        QWidget* top = owner->window();
        top->winId(); // both need native windows to be tied together
        window->winId();
        if (window->windowHandle() && top->windowHandle() && top != window)
            window->windowHandle()->setTransientParent(top->windowHandle());
    }
    window->show();
    window->raise();
    window->activateWindow();
}

namespace {

// A drop-down list, a menu or a tool tip belongs to the window whose control opened it: going to
// it and back is no change of window.
bool IsPopup(const QWindow* window)
{
    const Qt::WindowType type = window->type();
    return type == Qt::Popup || type == Qt::ToolTip;
}

QWindow* FocusWindowOutsidePopups()
{
    QWindow* now = QGuiApplication::focusWindow();
    return now && IsPopup(now) ? nullptr : now;
}

} // namespace

ActivationWatch::ActivationWatch(QWidget* window) : QObject(window), window_(window)
{
    previous_ = FocusWindowOutsidePopups();
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &ActivationWatch::FocusWindowChanged);
}

void ActivationWatch::FocusWindowChanged(QWindow* now)
{
    if (now && IsPopup(now))
        return; // the window before the pop-up stays the one the focus comes from
    const QPointer<QWindow> before = previous_;
    previous_ = now;
    if (!window_ || !now || now != window_->windowHandle())
        return;
    // The first activation always counts; later ones only when the focus came from another window
    // of ours (when it came from another program, the focus window was none in between; when it
    // came back from a pop-up of this window's own controls, it was this window).
    if (!activatedOnce_ || (before && before != now)) {
        activatedOnce_ = true;
        emit Activated();
    }
}

} // namespace ui
