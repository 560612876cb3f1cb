#pragma once
// Drawing a window inside a long command, before the event loop runs again.
//
// Qt draws a top-level window only once the window system has reported it exposed, and that report
// is handled only by the event loop. A command that must run to its end without letting other events
// in (no processEvents) would therefore show an empty window: its repaint() calls draw nothing.

class QWidget;

namespace ui {

// Draws the shown top-level window on screen at once, without running any event, also before the
// window system has reported it exposed; nothing else draws it until that report. On X11 the
// drawing requests follow the map request on the same connection, so the server shows them as
// soon as the window is on screen; with a window manager the map takes a few milliseconds and a
// drawing made before it is lost, so callers redraw after each step. Elsewhere (Wayland) the
// window is drawn as usual, once the event loop has run.
void RedrawNow(QWidget* window);

} // namespace ui
