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

ActivationWatch::ActivationWatch(QWidget* window) : QObject(window), window_(window)
{
    previous_ = QGuiApplication::focusWindow();
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &ActivationWatch::FocusWindowChanged);
}

void ActivationWatch::FocusWindowChanged(QWindow* now)
{
    const QPointer<QWindow> before = previous_;
    previous_ = now;
    if (!window_ || !now || now != window_->windowHandle())
        return;
    // The first activation always counts; later ones only when the focus came from a window of
    // ours (when it came from another program, the focus window was none in between).
    if (!activatedOnce_ || before) {
        activatedOnce_ = true;
        emit Activated();
    }
}

} // namespace ui
