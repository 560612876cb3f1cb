/*
 * Holds one image and paints it unscaled from the top-left; SetPicture resizes the control to a
 * non-null image and asks for a repaint, and paintEvent draws nothing for a null one.
 */
#include "platform/ui/ImageControl.h"

#include <QPainter>

namespace ui {

ImageControl::ImageControl(QWidget* parent) : MouseControl(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_NoSystemBackground);
}

void ImageControl::SetPicture(const QImage& picture)
{
    picture_ = picture;
    if (!picture_.isNull())
        resize(picture_.size());
    update();
}

void ImageControl::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

} // namespace ui
