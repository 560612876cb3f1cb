/*
 * Paints and places a frameless window and turns its key, activation and close events into
 * signals. The twips setters share one conversion that rejects unusable values before the window
 * is touched. Painting uses only the stored picture and back colour, so their setters just store
 * and ask for a repaint.
 */
#include "platform/ui/BorderlessForm.h"

#include "platform/ui/ControlEvents.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>

#include <cmath>

namespace ui {

namespace {
constexpr double MaxPlacePixels = 32767; // X11 places windows with 16-bit coordinates
constexpr double MaxSizePixels = 32767;

// Checks the range after rounding and before the cast, since casting a double that does not fit an
// int is undefined. At 15 twips to a pixel, 37.5 twips are 2.5 pixels and give 2, and 52.5 give 4.
// On false, out keeps its value.
bool PixelsOf(double twips, int twipsPerPixel, double lowest, double highest, int& out)
{
    if (!std::isfinite(twips))
        return false;
    const double pixels = std::nearbyint(twips / twipsPerPixel); // rounds halves to even
    if (pixels < lowest || pixels > highest)
        return false;
    out = static_cast<int>(pixels);
    return true;
}
} // namespace

BorderlessForm::BorderlessForm(bool tool, QWidget* parent)
    : MouseControl(parent, (tool ? Qt::Tool : Qt::Window) | Qt::FramelessWindowHint),
      backColor_(QApplication::palette().color(QPalette::Button))
{
    // Qt no longer clears the background before a paint, so paintEvent has to cover the whole area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BorderlessForm::SetPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void BorderlessForm::SetBackColor(const QColor& color)
{
    backColor_ = color;
    update();
}

// The window has no frame, so width() and height(), which leave a frame out, are its outer size
// too.
double BorderlessForm::LeftTwips() const { return TwipsFromPixelsX(x()); }
double BorderlessForm::TopTwips() const { return TwipsFromPixelsY(y()); }
double BorderlessForm::WidthTwips() const { return TwipsFromPixelsX(width()); }
double BorderlessForm::HeightTwips() const { return TwipsFromPixelsY(height()); }

bool BorderlessForm::SetLeftTwips(double twips)
{
    int px = 0;
    if (!PixelsOf(twips, TwipsPerPixelX, -MaxPlacePixels - 1, MaxPlacePixels, px))
        return false;
    move(px, y());
    return true;
}

bool BorderlessForm::SetTopTwips(double twips)
{
    int px = 0;
    if (!PixelsOf(twips, TwipsPerPixelY, -MaxPlacePixels - 1, MaxPlacePixels, px))
        return false;
    move(x(), px);
    return true;
}

bool BorderlessForm::SetWidthTwips(double twips)
{
    int px = 0;
    if (!PixelsOf(twips, TwipsPerPixelX, 0, MaxSizePixels, px))
        return false;
    resize(px, height());
    return true;
}

bool BorderlessForm::SetHeightTwips(double twips)
{
    int px = 0;
    if (!PixelsOf(twips, TwipsPerPixelY, 0, MaxSizePixels, px))
        return false;
    resize(width(), px);
    return true;
}

void BorderlessForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), backColor_);
    if (!picture_.isNull())
        painter.drawImage(0, 0, picture_);
}

void BorderlessForm::keyPressEvent(QKeyEvent* event)
{
    // Keys that a control passed on are not the window's own.
    QWidget* focus = focusWidget();
    if (focus && focus != this) {
        event->ignore();
        return;
    }
    emit KeyDown(VirtualKeyCode(event), ShiftState(event->modifiers()));
}

void BorderlessForm::closeEvent(QCloseEvent* event)
{
    if (!unloaded_) {
        // Set before the signal, so handlers already see Unloaded() as true and a second close
        // emits nothing.
        unloaded_ = true;
        emit Unload();
    }
    event->accept();
}

bool BorderlessForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        emit GotFocus();
    return MouseControl::event(event);
}

} // namespace ui
