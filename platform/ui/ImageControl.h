#pragma once
// A picture control without a window of its own look: it shows its picture unscaled at its
// top-left corner and takes the picture's size whenever a picture is put into it; with no picture
// it is transparent. It never takes the keyboard focus. It reports the mouse in the handlers' form
// (ControlEvents.h): the control that gets a press receives the moves and the release until the
// button goes up, wherever the pointer is. A drop target when OLEDropMode is 1.

#include <QImage>
#include <QWidget>

class QMimeData;

namespace ui {

class ImageControl : public QWidget {
    Q_OBJECT
public:
    explicit ImageControl(QWidget* parent = nullptr);

    const QImage& Picture() const { return picture_; }
    // Shows the picture and resizes the control to it; a null image empties the control and keeps
    // its size.
    void SetPicture(const QImage& picture);

    // 0: drops refused; 1: drops of local files are accepted and raise OLEDragDrop.
    int OLEDropMode() const { return dropMode_; }
    void SetOLEDropMode(int mode);

signals:
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    // The left button went down and up over the control (raised after MouseUp).
    void Click();
    void DblClick();
    // Data: the drop's data (local file URLs); Effect: the proposed drop action bits.
    void OLEDragDrop(const QMimeData* Data, int Effect, int Button, int Shift, float X, float Y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QImage picture_;
    int dropMode_ = 0;
};

} // namespace ui
