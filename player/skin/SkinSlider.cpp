/*
 * Keeps a slider's range, value and pictures and draws it from three off-screen surfaces: track,
 * fill and knob. Redraw turns the value into a knob place and composes fill and knob onto the
 * track's image, which a child widget shows. That widget also takes the mouse and hands its events
 * over in twips. A press or drag runs the other way, from knob place to value, and ends in the
 * virtual SetValue, so that the derived slider's range rule applies. A change of picture, size or
 * back colour must set lookChanged_ before Redraw, which may otherwise skip the drawing.
 */
#include "skin/SkinSlider.h"

#include "skin/SliderMath.h"

#include "platform/ui/ControlEvents.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace {
// The title of a message box that names none.
const char* const ProgramTitle = "TavPlayer";

QColor ButtonFaceColor() { return QApplication::palette().color(QPalette::Button); }
} // namespace

// A surface with a persistent image: clearing it draws its picture unscaled at the top-left corner
// over its back colour; a change of size keeps what was drawn.
struct SkinSlider::Surface {
    // Either side may be 0, while image is always at least 1x1; code that draws or copies
    // therefore limits itself to this size.
    QSize size;
    QColor back;
    QImage picture;
    QImage image;

    Surface(QSize initial, QColor backColor) : size(initial), back(backColor) { Clear(); }

    void Clear()
    {
        // An image with a zero side would be null and could not be painted on, hence the minimum
        // of one pixel.
        const QSize imageSize = size.expandedTo(QSize(1, 1));
        if (image.size() != imageSize || image.format() != QImage::Format_RGB32)
            image = QImage(imageSize, QImage::Format_RGB32);
        // The whole image is filled first, because the picture may be smaller than the surface or
        // have transparent parts, and old pixels would otherwise remain there.
        image.fill(back);
        if (!picture.isNull()) {
            QPainter painter(&image);
            painter.drawImage(0, 0, picture);
        }
    }

    void SetPicture(const QImage& newPicture)
    {
        picture = newPicture;
        Clear();
    }

    void Resize(QSize newSize)
    {
        newSize = newSize.expandedTo(QSize(0, 0));
        QImage grown(newSize.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        grown.fill(back);
        QPainter painter(&grown);
        painter.drawImage(0, 0, image);
        // Painting on grown must end before it is assigned to image.
        painter.end();
        image = grown;
        size = newSize;
    }
};

// The track: the one surface that shows, and the one that takes the mouse.
class SliderTrack : public QWidget {
public:
    explicit SliderTrack(SkinSlider* owner) : QWidget(owner), owner_(owner)
    {
        // Without tracking, Qt reports moves only while a button is held; with it the owner also
        // emits MouseMove for a pointer that merely passes over.
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // Points at the image member of the owner's track surface, not at a copy: Redraw may replace
    // the pixels, but the surface object itself must stay the same one.
    const QImage* image = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (image)
            painter.drawImage(0, 0, *image);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const ui::MouseArgs a = ui::PressArgs(event);
        owner_->picBack_MouseDown(a.Button, a.Shift, TwipsX(a.X), TwipsY(a.Y));
    }
    // Qt sends the second press of a quick pair as a double click instead of a press; passing it
    // on lets fast clicking move the knob every time.
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const ui::MouseArgs a = ui::MoveArgs(event);
        owner_->picBack_MouseMove(a.Button, a.Shift, TwipsX(a.X), TwipsY(a.Y));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const ui::MouseArgs a = ui::ReleaseArgs(event);
        owner_->picBack_MouseUp(a.Button, a.Shift, TwipsX(a.X), TwipsY(a.Y));
    }

private:
    static float TwipsX(float pixels) { return pixels * ui::TwipsPerPixelX; }
    static float TwipsY(float pixels) { return pixels * ui::TwipsPerPixelY; }
    SkinSlider* owner_;
};

SkinSlider::SkinSlider(ui::DialogService& dialogs, Qt::Orientation orientation, QSize designSize, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs), orientation_(orientation)
{
    const QColor face = ButtonFaceColor();
    // The knob starts 8 pixels long along the axis and as wide as the control across it: a 100x12
    // horizontal slider gets an 8x12 knob, a 12x100 vertical one a 12x8 knob.
    const QSize knobDesign = orientation == Qt::Horizontal ? QSize(8, designSize.height()) : QSize(designSize.width(), 8);
    back_ = new Surface(designSize, face);
    fill_ = new Surface(designSize, face);
    knob_ = new Surface(knobDesign, face);
    track_ = new SliderTrack(this);
    track_->image = &back_->image;
    track_->setGeometry(QRect(QPoint(0, 0), designSize));
    resize(designSize);
    Redraw(true);
}

SkinSlider::~SkinSlider()
{
    // The surfaces are plain objects owned here; the track widget is a child and is deleted by Qt.
    delete back_;
    delete fill_;
    delete knob_;
}

void SkinSlider::ReadProperties(const StoredProperties& stored)
{
    back_->SetPicture(stored.Track);
    fill_->SetPicture(stored.Fill);
    knob_->SetPicture(stored.Bar);
    backColor_ = stored.BackColor;
    back_->back = ResolvedBackColor();
    // Stored directly, because SetMin and SetMax would compare each new limit with the Value still
    // held from before and could refuse it.
    min_ = stored.Min;
    max_ = stored.Max;
    value_ = stored.Value;
    lookChanged_ = true;
    Redraw(true);
}

QColor SkinSlider::ResolvedBackColor() const
{
    // With the top bit set the number names a system colour instead of holding red, green and
    // blue: 0x8000000F gives the palette's button colour, any other such number its window colour.
    if (backColor_ & 0x80000000u)
        return (backColor_ & 0xFF) == 0x0F ? ButtonFaceColor() : QApplication::palette().color(QPalette::Window);
    return ui::ColorFromValue(backColor_);
}

void SkinSlider::SetBackColor(uint32_t color)
{
    backColor_ = color;
    back_->back = ResolvedBackColor();
    lookChanged_ = true;
    Redraw(true);
}

const QImage& SkinSlider::Bar() const { return knob_->picture; }

void SkinSlider::SetBar(const QImage& picture)
{
    knob_->SetPicture(picture);
    lookChanged_ = true;
    Redraw(true);
}

void SkinSlider::SetMin(int32_t newMin)
{
    // Equality is allowed: with Value 5 a minimum of 5 is taken, while 6 shows the message and
    // leaves the old minimum.
    if (newMin > value_) {
        dialogs_.MessageBox(window(), "Minimum exceeds value!", ProgramTitle, ui::MsgIcon::None, ui::MsgButtons::Ok);
        return;
    }
    min_ = newMin;
    Redraw(true);
}

void SkinSlider::StoreValue(int32_t value)
{
    // Nothing is checked here; an override of SetValue must apply its range rule before it calls
    // this.
    value_ = value;
    Redraw(true);
}

void SkinSlider::StoreMax(int32_t value)
{
    // The stored value is left alone, but its knob place depends on the range, so it is worked out
    // again.
    max_ = value;
    Redraw(true);
}

const QImage& SkinSlider::TrackPicture() const { return back_->picture; }

void SkinSlider::SetTrackPicture(const QImage& picture)
{
    back_->SetPicture(picture);
    lookChanged_ = true;
    Redraw(true);
}

const QImage& SkinSlider::FillPicture() const { return fill_->picture; }

void SkinSlider::SetFillPicture(const QImage& picture)
{
    fill_->SetPicture(picture);
    lookChanged_ = true;
    Redraw(true);
}

int32_t SkinSlider::AxisPixels(float twips) const
{
    return slider::ToPixels(twips, orientation_ == Qt::Horizontal ? ui::TwipsPerPixelX : ui::TwipsPerPixelY);
}

int32_t SkinSlider::TrackLength() const
{
    return orientation_ == Qt::Horizontal ? back_->size.width() : back_->size.height();
}

int32_t SkinSlider::KnobLength() const
{
    return orientation_ == Qt::Horizontal ? knob_->size.width() : knob_->size.height();
}

QImage SkinSlider::TrackImage() const
{
    return back_->image.copy(QRect(QPoint(0, 0), back_->size));
}

void SkinSlider::PaintPicture1(const QImage& Picture, double X1, double Y1, std::optional<double> Width1,
                               std::optional<double> Height1, double X2, double Y2, double Width2, double Height2)
{
    PaintPart(Part::Knob, Picture, X1, Y1, Width1, Height1, X2, Y2, Width2, Height2);
}

void SkinSlider::PaintPicture2(const QImage& Picture, double X1, double Y1, std::optional<double> Width1,
                               std::optional<double> Height1, double X2, double Y2, double Width2, double Height2)
{
    PaintPart(Part::Track, Picture, X1, Y1, Width1, Height1, X2, Y2, Width2, Height2);
}

void SkinSlider::PaintPicture3(const QImage& Picture, double X1, double Y1, std::optional<double> Width1,
                               std::optional<double> Height1, double X2, double Y2, double Width2, double Height2)
{
    PaintPart(Part::Fill, Picture, X1, Y1, Width1, Height1, X2, Y2, Width2, Height2);
}

void SkinSlider::PaintPart(Part part, const QImage& picture, double x1, double y1, std::optional<double> width1,
                           std::optional<double> height1, double x2, double y2, double width2, double height2)
{
    Surface& s = part == Part::Knob ? *knob_ : part == Part::Track ? *back_ : *fill_;
    const auto px = [](double twips) { return slider::ToPixels(twips, ui::TwipsPerPixelX); };
    const auto py = [](double twips) { return slider::ToPixels(twips, ui::TwipsPerPixelY); };
    // A negative width or height becomes 0. Nothing is drawn then, yet the surface still takes
    // that empty size further down.
    const QRect source(px(x2), py(y2), std::max(0, px(width2)), std::max(0, py(height2)));
    // A target width or height that was not given is that of the source, so the part is drawn
    // unscaled.
    const QRect target(px(x1), py(y1), width1 ? px(*width1) : source.width(), height1 ? py(*height1) : source.height());

    // 1. Draw at the surface's present size (what falls outside is lost); 2. keep it as the picture.
    if (!picture.isNull() && !source.isEmpty() && !target.isEmpty()) {
        QPainter painter(&s.image);
        painter.setClipRect(QRect(QPoint(0, 0), s.size));
        painter.drawImage(target, picture, source);
    }
    // Kept before the resize, so the picture has the old size. A 100x12 track painted from a
    // 200x20 source keeps a 100x12 picture, and the area added around it shows the back colour.
    s.picture = s.image.copy(QRect(QPoint(0, 0), s.size));
    // 3. Then the surface takes the source size; the track gives it to the whole control.
    s.Resize(QSize(source.width(), source.height()));
    if (part == Part::Track) {
        track_->setGeometry(QRect(QPoint(0, 0), s.size));
        resize(s.size);
    }
    lookChanged_ = true;
    Redraw(true);
}

void SkinSlider::Redraw(bool fromValue)
{
    const int32_t track = TrackLength();
    const int32_t knob = KnobLength();
    // During a drag the caller has already set barPos_ from the pointer, and it must not be
    // replaced by the place of the old value. The knob can travel the track's length less its own:
    // 92 pixels for a track of 100 and a knob of 8.
    if (fromValue)
        barPos_ = slider::PositionFromValue(value_, min_, max_, track - knob);
    // The track shows the same pixels as long as the pictures, the sizes, the back colour and the
    // knob's place are those of the last drawing: the position slider is set every 10 ms, while
    // its knob moves a pixel every few hundred.
    if (!lookChanged_ && drawnBarPos_ && *drawnBarPos_ == barPos_)
        return;

    // Wipes the knob and fill of the last drawing; without this the knob would leave a trail.
    back_->Clear();
    QPainter painter(&back_->image);
    painter.setClipRect(QRect(QPoint(0, 0), back_->size));
    const QRect knobSource(QPoint(0, 0), knob_->size);
    if (orientation_ == Qt::Horizontal) {
        // The fill from the track's start up to the knob, then the knob centred across the track.
        if (barPos_ > 0)
            painter.drawImage(QPoint(0, 0), fill_->image, QRect(0, 0, barPos_, fill_->size.height()));
        // Half the difference of the heights: a track of 12 and a knob of 8 give 2. A knob taller
        // than the track gives a negative offset and is cut off evenly at both sides.
        const double offset = (double(back_->size.height()) * ui::TwipsPerPixelY - double(knob_->size.height()) * ui::TwipsPerPixelY) /
                              2 / ui::TwipsPerPixelY;
        const int32_t y = std::clamp<int32_t>(slider::Nearest(offset), std::numeric_limits<int16_t>::min(),
                                              std::numeric_limits<int16_t>::max());
        // QPainter takes a source width or height of 0 as "the rest of the image", so an empty
        // knob has to be skipped here.
        if (!knobSource.isEmpty())
            painter.drawImage(QPoint(barPos_, y), knob_->image, knobSource);
    } else {
        // The fill from the knob's top edge down to the track's end, then the knob at the left edge.
        const int rows = fill_->size.height() - barPos_;
        // The fill has a size of its own and may end above the knob: a fill 40 high with the knob
        // at 50 gives -10 rows, and nothing is drawn.
        if (rows > 0)
            painter.drawImage(QPoint(0, barPos_), fill_->image, QRect(0, barPos_, fill_->size.width(), rows));
        if (!knobSource.isEmpty())
            painter.drawImage(QPoint(0, barPos_), knob_->image, knobSource);
    }
    painter.end();
    // Remembered together with the cleared flag, so that the next call can tell whether anything
    // would look different.
    drawnBarPos_ = barPos_;
    lookChanged_ = false;
    track_->update();
}

void SkinSlider::MoveKnobToPointer(float pointerTwips)
{
    const int32_t track = TrackLength();
    const int32_t knob = KnobLength();
    const int32_t p = AxisPixels(pointerTwips);
    // The order matters: the knob place comes from the pointer, the value from that place, and
    // SetValue then has the last word. When it stores the value, the knob is placed again from it,
    // so with few values over a long track it can settle a little away from the pointer.
    barPos_ = slider::KnobUnderPointer(p, track, knob);
    Redraw(false);
    value_ = slider::ValueFromPosition(barPos_, min_, max_, track - knob);
    SetValue(value_);
    // Sent for each press or move that gets here, even when the value came out the same;
    // StoreValue itself does not send it.
    emit Change();
}

void SkinSlider::picBack_MouseDown(int Button, int Shift, float X, float Y)
{
    // The right button starts no drag and sends no MouseDown.
    if (Button == ui::vbRightButton) {
        emit LeftClick();
        return;
    }
    dragging_ = true;
    const float along = AxisOf(X, Y);
    const int32_t p = AxisPixels(along);
    // A left press on the knob leaves it where it is, so that grabbing it does not change the
    // value; a press beside it, or with the middle button, moves it at once.
    if (!(slider::OnKnob(p, barPos_, KnobLength()) && Button == ui::vbLeftButton))
        MoveKnobToPointer(along);
    emit MouseDown(Button, Shift, X, Y);
}

void SkinSlider::picBack_MouseMove(int Button, int Shift, float X, float Y)
{
    if (dragging_)
        MoveKnobToPointer(AxisOf(X, Y));
    emit MouseMove(Button, Shift, X, Y);
}

void SkinSlider::picBack_MouseUp(int Button, int Shift, float X, float Y)
{
    // Releasing any button ends the drag, even if another one is still held.
    dragging_ = false;
    emit MouseUp(Button, Shift, X, Y);
}

int64_t SkinSlider::NextValueThatMovesKnob() const
{
    // Uses the same travel, track less knob, as Redraw does, so that both mean the same knob
    // places.
    return slider::NextValueThatMoves(value_, min_, max_, TrackLength() - KnobLength());
}
