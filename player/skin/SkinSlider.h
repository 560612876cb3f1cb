#pragma once
// What the two skinned sliders (PicScroll, horizontal, and PicVScroll, vertical) share: three
// surfaces drawn from skin pictures (the track picBack, which is the only one seen and which takes
// the mouse; the fill picBack1 and the knob picBar, copy sources kept off screen), a whole-number
// Value between Min and Max that places the knob, and the press, drag and release on the track.
//
// Sizes given to PaintPicture1..3 and the mouse positions of the events are in twips; the knob's
// place BarPos is in pixels along the axis. Change is raised only by the user's action on the track,
// never by setting a property from code.

#include <QColor>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <optional>

class SliderTrack;
namespace ui {
class DialogService;
}

class SkinSlider : public QWidget {
    Q_OBJECT
public:
    // The button-face system colour reference, the default back colour.
    static constexpr uint32_t ButtonFace = 0x8000000F;

    // The values a window's design stores for the control; taken without any test.
    struct StoredProperties {
        QImage Track;   // "Picture1" / "Picture"
        QImage Fill;    // "Picture2"
        QImage Bar;     // "Bar"
        uint32_t BackColor = ButtonFace;
        int32_t Min = 0;
        int32_t Max = 100;
        int32_t Value = 0;
    };

    // designSize: the control's (and its track's) size in pixels before any picture sizes it;
    // `dialogs` shows the messages of refused values.
    SkinSlider(ui::DialogService& dialogs, Qt::Orientation orientation, QSize designSize, QWidget* parent);
    ~SkinSlider() override;

    // Reads the stored properties in their order, then redraws with the knob placed from the value.
    void ReadProperties(const StoredProperties& stored);

    // The track's back colour: a colour value (red in the low byte) or a system colour reference.
    uint32_t BackColor() const { return backColor_; }
    void SetBackColor(uint32_t color);

    // The knob picture; setting it does not resize the knob surface.
    const QImage& Bar() const;
    void SetBar(const QImage& picture);

    int32_t Max() const { return max_; }
    int32_t Min() const { return min_; }
    int32_t Value() const { return value_; }
    virtual void SetMax(int32_t newMax) = 0;
    // A new minimum above Value is refused with the message "Minimum exceeds value!".
    void SetMin(int32_t newMin);
    virtual void SetValue(int32_t newValue) = 0;

    // Draw a picture into the knob (1), the track (2) or the fill (3) surface at its present size,
    // make that drawing the surface's picture, then give the surface the size Width2 x Height2; the
    // track call also gives the whole control the track's size. Lengths in twips; the destination
    // size defaults to the source size. A picture larger than the surface is cut, so a caller that
    // changes a part's size calls twice with the same arguments.
    void PaintPicture1(const QImage& Picture, double X1, double Y1, std::optional<double> Width1,
                       std::optional<double> Height1, double X2, double Y2, double Width2, double Height2);
    void PaintPicture2(const QImage& Picture, double X1, double Y1, std::optional<double> Width1,
                       std::optional<double> Height1, double X2, double Y2, double Width2, double Height2);
    void PaintPicture3(const QImage& Picture, double X1, double Y1, std::optional<double> Width1,
                       std::optional<double> Height1, double X2, double Y2, double Width2, double Height2);

    // The first value above Value at which the knob stands on another pixel; Max + 1 when it
    // moves no further.
    int64_t NextValueThatMovesKnob() const;
    // The knob's place in pixels from the track's start, and the drag state.
    int32_t BarPos() const { return barPos_; }
    bool Dragging() const { return dragging_; }
    // What the track shows now (for looking at the control without a screen).
    QImage TrackImage() const;

    // The track's mouse handlers; positions in twips from the track's top-left corner.
    void picBack_MouseDown(int Button, int Shift, float X, float Y);
    void picBack_MouseMove(int Button, int Shift, float X, float Y);
    void picBack_MouseUp(int Button, int Shift, float X, float Y);

signals:
    void Change();
    // The right button was pressed on the track.
    void LeftClick();
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);

protected:
    struct Surface;

    // Stores a value already known to lie in range and redraws from it.
    void StoreValue(int32_t value);
    void StoreMax(int32_t value);
    // Track and knob lengths along the axis, in pixels.
    int32_t TrackLength() const;
    int32_t KnobLength() const;
    void Redraw(bool fromValue);
    // The track and fill pictures (set without resizing their surfaces, then redrawn).
    const QImage& TrackPicture() const;
    void SetTrackPicture(const QImage& picture);
    const QImage& FillPicture() const;
    void SetFillPicture(const QImage& picture);

    ui::DialogService& dialogs_;
    int32_t min_ = 0;
    int32_t max_ = 100;
    int32_t value_ = 0;

private:
    enum class Part { Knob, Track, Fill };
    void PaintPart(Part part, const QImage& picture, double x1, double y1, std::optional<double> width1,
                   std::optional<double> height1, double x2, double y2, double width2, double height2);
    void MoveKnobToPointer(float pointerTwips);
    float AxisOf(float x, float y) const { return orientation_ == Qt::Horizontal ? x : y; }
    int32_t AxisPixels(float twips) const;
    QColor ResolvedBackColor() const;

    Qt::Orientation orientation_;
    uint32_t backColor_ = ButtonFace;
    int32_t barPos_ = 0;
    bool dragging_ = false;
    // What the track shows: the knob's place of the last drawing (none before the first), and
    // whether a picture, a size or the back colour changed since.
    std::optional<int32_t> drawnBarPos_;
    bool lookChanged_ = true;
    Surface* back_;  // picBack, the track
    Surface* fill_;  // picBack1
    Surface* knob_;  // picBar
    SliderTrack* track_;
};
