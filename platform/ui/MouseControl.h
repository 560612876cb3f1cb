#pragma once
// What the window controls share: the mouse reported in the handlers' form (ControlEvents.h) and
// dropped files. The control that gets a press receives the moves and the release until the button
// goes up, wherever the pointer is; moves with no button held are reported too (Button 0). Click
// follows MouseUp when the left button went down and up over the control; the second press of a
// double click is a press like any other, followed by DblClick. A drop target when OLEDropMode is 1.

#include <QWidget>

class QMimeData;

namespace ui {

class MouseControl : public QWidget {
    Q_OBJECT
public:
    explicit MouseControl(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // 0: drops refused; 1: drops of local files are accepted and raise OLEDragDrop.
    int OLEDropMode() const { return dropMode_; }
    void SetOLEDropMode(int mode);

signals:
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void Click();
    void DblClick();
    // Data: the drop's data (local file URLs); Effect: the proposed drop action bits.
    void OLEDragDrop(const QMimeData* Data, int Effect, int Button, int Shift, float X, float Y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int dropMode_ = 0;
};

} // namespace ui
