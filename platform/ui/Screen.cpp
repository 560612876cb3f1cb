#include "platform/ui/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace ui {


QRect TwipsRect(int left, int top, int width, int height)
{
    // Position and size are rounded separately: left 20 and width 20 give 1 and 1, while 40 twips
    // alone would give 3.
    return QRect(PixelsFromTwipsX(left), PixelsFromTwipsY(top), PixelsFromTwipsX(width), PixelsFromTwipsY(height));
}

void CentreOnScreen(QWidget* window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!window || !screen)
        return;
    QRect r = window->rect();
    // The whole screen counts here, panels included, unlike in PrimaryWorkArea.
    r.moveCenter(screen->geometry().center());
    window->move(r.topLeft());
}

QRect PrimaryWorkArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

bool IsWindowTopMost(const QWidget* window)
{
    if (!window)
        return false;
    const QWidget* top = window->window();
    if (const QWindow* handle = top->windowHandle())
        return handle->flags().testFlag(Qt::WindowStaysOnTopHint);
    return top->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void SetWindowTopMost(QWidget* window, bool onTop)
{
    if (!window)
        return;
    QWidget* top = window->window();
    if (QWindow* handle = top->windowHandle()) {
        // A live window: change the flag on it, which does not recreate or hide it.
        if (handle->flags().testFlag(Qt::WindowStaysOnTopHint) != onTop)
            handle->setFlag(Qt::WindowStaysOnTopHint, onTop);
        // Keep the widget's own copy in step without telling the window system again.
        Qt::WindowFlags flags = top->windowFlags();
        flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
        if (flags != top->windowFlags())
            top->overrideWindowFlags(flags);
        return;
    }
    // Not created yet: the widget's flag is taken when it is created.
    if (top->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop)
        top->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

void ShowWithoutActivating(QWidget* window)
{
    if (!window)
        return;
    QWidget* top = window->window();
    if (top->isVisible())
        return;
    // The attribute is put back after the show, so later shows of this window activate it or not
    // as its owner had set.
    const bool had = top->testAttribute(Qt::WA_ShowWithoutActivating);
    top->setAttribute(Qt::WA_ShowWithoutActivating, true);
    top->show();
    top->setAttribute(Qt::WA_ShowWithoutActivating, had);
}

} // namespace ui
