#pragma once
// Whether the program can open a window at all: without an X display Qt would abort with its own
// text, so the program asks first and says so in one line.

namespace ui {

// True when the X display named by DISPLAY answers.
bool X11DisplayReachable();

} // namespace ui
