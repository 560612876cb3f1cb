#pragma once
// Screen measures: twips (15 to a pixel, fixed), the work area, and keeping a window on top.

#include <QRect>

#include <cmath>

class QWidget;

namespace ui {

constexpr int TwipsPerPixelX = 15;
constexpr int TwipsPerPixelY = 15;

// A value rounded to the nearest integer, halves to even, kept within the range of an int; 0 for
// what is not finite.
inline int RoundHalfEven(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double r = std::nearbyint(value); // default rounding mode: halves to even
    return r >= 2147483647.0 ? 2147483647 : r <= -2147483648.0 ? -2147483647 - 1 : int(r);
}

// Twips to pixels, rounded to the nearest pixel, halves to even. Inline: the scope turns
// thousands of points a frame into pixels.
inline int PixelsFromTwipsX(double twips) { return RoundHalfEven(twips / TwipsPerPixelX); }
inline int PixelsFromTwipsY(double twips) { return RoundHalfEven(twips / TwipsPerPixelY); }
// Pixels to twips (exact).
constexpr int TwipsFromPixelsX(int pixels) { return pixels * TwipsPerPixelX; }
constexpr int TwipsFromPixelsY(int pixels) { return pixels * TwipsPerPixelY; }

// A rectangle given in twips, in pixels (each edge rounded as above).
QRect TwipsRect(int left, int top, int width, int height);

// Moves the window so that its inside is centred on the primary screen.
void CentreOnScreen(QWidget* window);

// The primary screen's available geometry (without panels), in screen pixels; an empty rectangle
// when there is no screen.
QRect PrimaryWorkArea();

// Sets or clears the window's stay-on-top state without recreating (and so hiding) a shown window:
// through the live window handle, and only when the state changes. Does nothing for nullptr.
void SetWindowTopMost(QWidget* window, bool onTop);
// Whether the window is kept on top.
bool IsWindowTopMost(const QWidget* window);

// Shows a hidden window without activating it; a shown window is left as it is.
void ShowWithoutActivating(QWidget* window);

} // namespace ui
