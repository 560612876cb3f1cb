#pragma once
// A window's enabled state shared by the windows that need it disabled. Each holder counts once:
// the window is disabled from the first hold on and enabled again when the last holder lets go,
// so one window closing cannot give back a window that another still holds (the tag editor holds
// the playlist window while it is open; closing the file information window must not free it).
// A holder that is destroyed lets go by itself.

class QObject;
class QWidget;

namespace ui {

// Disables `window` on behalf of `holder`. Holding again changes nothing.
void HoldDisabled(QWidget* window, QObject* holder);

// Lets go of `holder`'s hold; the window is enabled when no holder remains. A holder that holds
// nothing changes nothing.
void ReleaseDisabled(QWidget* window, QObject* holder);

// How many holders keep the window disabled (0 for nullptr).
int DisabledHolds(const QWidget* window);

} // namespace ui
