#pragma once
// A picture control without a look of its own: it shows its picture unscaled at its top-left
// corner and takes the picture's size whenever a picture is put into it; with no picture it is
// transparent. It never takes the keyboard focus. Mouse events and drops: MouseControl.h.

#include "platform/ui/MouseControl.h"

#include <QImage>

namespace ui {

class ImageControl : public MouseControl {
    Q_OBJECT
public:
    explicit ImageControl(QWidget* parent = nullptr);

    const QImage& Picture() const { return picture_; }
    // Shows the picture and resizes the control to it; a null image empties the control and keeps
    // its size.
    void SetPicture(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

} // namespace ui
