#include "platform/ui/RedrawNow.h"

#include <QGuiApplication>
#include <QWidget>

namespace ui {

void RedrawNow(QWidget* window)
{
    if (!window || !window->isWindow() || !window->isVisible())
        return;
    // WA_Mapped is what the first expose report sets; while it is set, repaint() paints into the
    // backing store and flushes it. It is set only for this one drawing, so that the window's
    // controls (a progress bar repaints itself on each value) do not draw half-changed states in
    // between; and only where a flush before the report is harmless and reaches the screen (X11)
    // or the window's image (offscreen): a Wayland surface must wait for the compositor.
    const QString platform = QGuiApplication::platformName();
    const bool early = !window->testAttribute(Qt::WA_Mapped) &&
                       (platform == QLatin1String("xcb") || platform == QLatin1String("offscreen"));
    if (early)
        window->setAttribute(Qt::WA_Mapped);
    window->repaint();
    if (early)
        window->setAttribute(Qt::WA_Mapped, false);
}

} // namespace ui
