#include "platform/ui/PictureBox.h"

#include "platform/ui/ControlEvents.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPalette>
#include <QScreen>

#include <cstring>

namespace ui {

PictureBox::PictureBox(QWidget* parent)
    : MouseControl(parent), backColor_(QApplication::palette().color(QPalette::Button)), repaintDue_(new QTimer(this))
{
    repaintDue_->setSingleShot(true);
    repaintDue_->setTimerType(Qt::PreciseTimer);
    connect(repaintDue_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    setFocusPolicy(Qt::NoFocus);
    // Qt no longer erases the background, so paintEvent must fill every pixel of the area it is
    // given.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Needs repaintDue_ to exist already, because Cls ends in ScheduleRepaint.
    Cls();
}

void PictureBox::SetPicture(const QImage& picture)
{
    picture_ = picture;
    // A null image is 0 by 0 and never matches the wanted size of at least 1 by 1, so ClearedImage
    // redraws it. The resize comes before Cls, which takes the box's size as it finds it.
    cleared_ = QImage();
    if (autoSize_ && !picture_.isNull())
        resize(picture_.size());
    Cls();
}

void PictureBox::SetAutoSize(bool on)
{
    autoSize_ = on;
    if (autoSize_ && !picture_.isNull())
        resize(picture_.size());
}

void PictureBox::SetBackColor(const QColor& color)
{
    backColor_ = color;
    cleared_ = QImage();
    Cls();
}

int PictureBox::ScaleWidth() const { return TwipsFromPixelsX(width()); }
int PictureBox::ScaleHeight() const { return TwipsFromPixelsY(height()); }

const QImage& PictureBox::ClearedImage() const
{
    const QSize size = this->size().expandedTo(QSize(1, 1));
    if (cleared_.size() != size) {
        cleared_ = QImage(size, QImage::Format_RGB32);
        cleared_.fill(backColor_);
        if (!picture_.isNull()) {
            QPainter painter(&cleared_);
            painter.drawImage(0, 0, picture_);
        }
    }
    return cleared_;
}

void PictureBox::Cls()
{
    ClearImage();
    ScheduleRepaint(When::Later);
}

void PictureBox::ClearImage()
{
    const QImage& cleared = ClearedImage();
    if (image_.size() != cleared.size() || image_.format() != cleared.format())
        image_ = QImage(cleared.size(), cleared.format());
    // One copy into the image's own memory (which stays unshared, so drawing needs no detach).
    std::memcpy(image_.bits(), cleared.constBits(), size_t(cleared.sizeInBytes()));
}

void PictureBox::Refresh() { ScheduleRepaint(When::Now); }

qint64 PictureBox::RefreshNanoseconds() const
{
    const QScreen* shown = screen();
    const double rate = shown ? shown->refreshRate() : 0;
    return qint64(1e9 / (rate >= 10 && rate <= 1000 ? rate : 60));
}

std::chrono::nanoseconds PictureBox::UntilShown() const
{
    const qint64 refresh = RefreshNanoseconds();
    // A painting asked for is done at the next turn of the event loop: the refresh counts from it.
    if (paintAsked_)
        return std::chrono::nanoseconds(refresh);
    const qint64 since = lastPaint_.isValid() ? lastPaint_.nsecsElapsed() : refresh;
    return std::chrono::nanoseconds(std::max<qint64>(0, refresh - since));
}

void PictureBox::ScheduleRepaint(When when)
{
    const qint64 refresh = RefreshNanoseconds();
    const qint64 since = lastPaint_.isValid() ? lastPaint_.nsecsElapsed() : refresh;
    if (since >= refresh) {
        repaintDue_->stop();
        if (when == When::Later) {
            paintAsked_ = isVisible();
            update();
            return;
        }
        // Only what differs from the screen is painted (and sent to the window system); a drawing
        // the screen shows already counts as painted now.
        const QRect changed = ChangedFromShown();
        if (changed.isEmpty() && isVisible()) {
            lastPaint_.start();
            return;
        }
        paintAsked_ = isVisible();
        repaint(changed);
        return;
    }
    // Too soon for the screen: the next drawing after the refresh shows this one's too. Only
    // when none follows does the timer (which wakes the program) paint it.
    if (!repaintDue_->isActive())
        repaintDue_->start(int((2 * refresh - since + 999999) / 1000000));
}

namespace {

// Whether a 32-bit pixel of `source` means the same in `target`: RGB32 pixels carry an opaque
// alpha byte, so they read alike in any of the three 32-bit RGB forms.
bool CopiesAsIs(const QImage& source, const QImage& target)
{
    const QImage::Format t = target.format();
    return source.format() == QImage::Format_RGB32 &&
           (t == QImage::Format_RGB32 || t == QImage::Format_ARGB32 || t == QImage::Format_ARGB32_Premultiplied) &&
           target.devicePixelRatio() == 1.0;
}

// Copies the 32-bit pixels of `area` of `from` into `to`, with the area's top left at `at`.
void CopyPixels(const QImage& from, const QRect& area, QImage& to, QPoint at)
{
    for (int row = 0; row < area.height(); ++row)
        std::memcpy(to.scanLine(at.y() + row) + qsizetype(at.x()) * 4,
                    from.constScanLine(area.top() + row) + qsizetype(area.left()) * 4, size_t(area.width()) * 4);
}

} // namespace

bool PictureBox::PaintByCopy(const QPaintEvent& event, const QImage& image) const
{
    // Where a window paints its widgets into its backing store's image, that image is the
    // painter's target: the rows are copied straight into it, as a painter would draw them at
    // 1:1, without a painter's set-up each frame (the scope paints 50 times a second).
    QPoint offset;
    QPaintDevice* device = redirected(&offset);
    if (sharedPainter() || !device || device->devType() != QInternal::Image)
        return false;
    QImage& target = *static_cast<QImage*>(device);
    if (!CopiesAsIs(image, target) || !image.rect().contains(event.rect()))
        return false;
    for (const QRect& area : event.region()) {
        // The area in the target's pixels, as far as it lies on the target.
        const QRect into = area.translated(-offset).intersected(target.rect());
        CopyPixels(image, into.translated(offset), target, into.topLeft());
    }
    return true;
}

QRect PictureBox::ChangedFromShown() const
{
    const QImage& image = Image();
    if (shown_.size() != image.size() || shown_.format() != image.format() || image.depth() != 32)
        return rect();
    const int w = image.width();
    int top = -1, bottom = -1, left = w, right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* now = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const QRgb* was = reinterpret_cast<const QRgb*>(shown_.constScanLine(y));
        if (std::memcmp(now, was, size_t(w) * 4) == 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        for (int x = 0; x < left; ++x)
            if (now[x] != was[x]) {
                left = x;
                break;
            }
        for (int x = w - 1; x > right; --x)
            if (now[x] != was[x]) {
                right = x;
                break;
            }
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

void PictureBox::RecordShown(const QRegion& painted, const QImage& image)
{
    if (shown_.size() != image.size() || shown_.format() != image.format()) {
        // Known only where painted: the rest must be painted before it counts.
        if (painted.boundingRect() != image.rect()) {
            shown_ = QImage();
            return;
        }
        shown_ = QImage(image.size(), image.format());
    }
    for (const QRect& area : painted) {
        const QRect part = area.intersected(image.rect());
        CopyPixels(image, part, shown_, part.topLeft());
    }
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    lastPaint_.start();
    paintAsked_ = false;
    const QImage& image = Image();
    RecordShown(event->region(), image);
    if (PaintByCopy(*event, image))
        return;
    QPainter painter(this);
    // The image covers the box; only a box of no size shows its back colour.
    const QRect area = event->rect();
    const QRect covered = area.intersected(image.rect());
    if (covered != area)
        painter.fillRect(area, backColor_);
    if (!covered.isEmpty())
        painter.drawImage(covered.topLeft(), image, covered);
}

QImage& PictureBox::Image()
{
    FitImage();
    return image_;
}

const QImage& PictureBox::Image() const
{
    FitImage();
    return image_;
}

void PictureBox::FitImage() const
{
    const QSize size = this->size().expandedTo(QSize(1, 1));
    // Shrinking crops for good: if the image is fitted while the box is narrow, widening it later
    // brings back colour, not the old drawing.
    if (image_.size() == size)
        return;
    QImage grown(size, QImage::Format_RGB32);
    grown.fill(backColor_);
    QPainter painter(&grown);
    painter.drawImage(0, 0, image_);
    // QImage deep-copies an image that is still being painted on; ending the painter first makes
    // the assignment a cheap share.
    painter.end();
    image_ = grown;
}

void PictureBox::keyPressEvent(QKeyEvent* event)
{
    emit KeyDown(VirtualKeyCode(event), ShiftState(event->modifiers()));
}


} // namespace ui
