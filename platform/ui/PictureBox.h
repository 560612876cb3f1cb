#pragma once
// A picture box: a surface with a persistent off-screen image. Its picture is drawn unscaled at the
// top-left corner over the back colour whenever the image is cleared (Cls); whatever is drawn into
// Image() stays until the next Cls and shows at the next repaint (Refresh). With AutoSize it takes
// the size of every picture put into it. Inner sizes in twips (ScaleWidth, ScaleHeight) are the
// pixel sizes times the twips per pixel. No border. Keys reach KeyDown as virtual-key codes
// (ControlEvents.h); mouse events and drops: MouseControl.h.

#include "platform/ui/MouseControl.h"

#include <QColor>
#include <QElapsedTimer>

#include <chrono>
#include <QImage>
#include <QTimer>

namespace ui {

class PictureBox : public MouseControl {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    const QImage& Picture() const { return picture_; }
    // Makes the image the picture and clears the surface to it (AutoSize: the box takes its size).
    void SetPicture(const QImage& picture);

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);

    QColor BackColor() const { return backColor_; }
    void SetBackColor(const QColor& color);

    // Inner width and height in twips.
    int ScaleWidth() const;
    int ScaleHeight() const;

    // Clears the persistent image to the back colour with the picture at the top-left corner.
    void Cls();
    // The same clear without asking for a repaint: for a drawing that Refresh shows when done.
    void ClearImage();
    // What Cls leaves in the image, at the box's present size (kept until the picture, the back
    // colour or the size changes, so that a clear per frame is one copy).
    const QImage& ClearedImage() const;
    // The persistent image (as large as the box) for drawing; call Refresh to show it.
    QImage& Image();
    const QImage& Image() const;
    // Shows what was drawn, painted before it returns; no more often than the screen shows
    // pictures (see ScheduleRepaint).
    void Refresh();
    // How long from now a drawing would have to wait for the screen: zero when Refresh would
    // paint it at once, else until one refresh after the last painting (or the one asked for).
    // A drawing made before then is painted only if no later one comes first.
    std::chrono::nanoseconds UntilShown() const;

signals:
    void KeyDown(int KeyCode, int Shift);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The persistent image follows the box's size (also while the box is hidden) and keeps what
    // was drawn on it; new parts show the back colour.
    void FitImage() const;
    // Paints the image by copying its rows into the painted window's image when that is what a
    // painter would draw into; false when it cannot (another target, form or scale).
    bool PaintByCopy(const QPaintEvent& event, const QImage& image) const;
    // The smallest rectangle that holds every pixel of the image not yet painted as it is now:
    // the whole box when that is not known.
    QRect ChangedFromShown() const;
    // Keeps what a paint put on the screen in the painted areas.
    void RecordShown(const QRegion& painted, const QImage& image);
    // A repaint (at once when `now`, else at the next turn of the event loop), unless the box was
    // painted less than one refresh of its screen ago: then the next call after that refresh
    // paints, or, when none comes, a timer one refresh later. A box drawn every 10 ms (the scope)
    // shows every second drawing on a 60 Hz screen, which could not show them all, and the others
    // cost no paint. Painting at once spares the posted update request and the extra turn of the
    // event loop it wakes.
    enum class When { Now, Later };
    void ScheduleRepaint(When when);
    // One refresh of the box's screen (60 Hz when the screen does not say).
    qint64 RefreshNanoseconds() const;

    QImage picture_;
    mutable QImage image_;
    mutable QImage cleared_; // null when it must be made again
    QImage shown_;           // what the paints put on the screen; null when not known everywhere
    QColor backColor_;
    bool autoSize_ = false;
    QElapsedTimer lastPaint_;
    bool paintAsked_ = false; // update() called, the painting not yet done
    QTimer* repaintDue_;
};

} // namespace ui
