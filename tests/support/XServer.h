#pragma once
// What the tests on a real X server (Xvfb) share: real input sent through the server by xdotool,
// and the screen as another X client reads it.

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

namespace testsupport {

// Runs xdotool with the arguments; true when it succeeded. Its output goes to `out`.
bool Xdotool(const QStringList& arguments, QString* out = nullptr, int timeoutMs = 10000);

// Waits until the X server has handled every request this program sent, so that another client
// sees what was drawn.
void SyncWithServer();

// The whole screen as another X client (ImageMagick's import) reads it, kept at `path`; a null
// image when the tool failed.
QImage Screenshot(const QString& path);

// The number of pixels in a rectangle darker than mid grey (text on a light background).
int DarkPixels(const QImage& image, const QRect& r);

// Whether a rectangle of the screen shows dark text on a light ground: some dark pixels, and
// light ones over a good part of it (a window that was never drawn shows one colour).
bool ShowsText(const QImage& screen, const QRect& r);

} // namespace testsupport
