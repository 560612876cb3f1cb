#include "platform/ui/PictureBox.h"

#include "platform/ui/ControlEvents.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>

namespace ui {

PictureBox::PictureBox(QWidget* parent) : MouseControl(parent), backColor_(QApplication::palette().color(QPalette::Button))
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    Cls();
}

void PictureBox::SetPicture(const QImage& picture)
{
    picture_ = picture;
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
    Cls();
}

int PictureBox::ScaleWidth() const { return TwipsFromPixelsX(width()); }
int PictureBox::ScaleHeight() const { return TwipsFromPixelsY(height()); }

void PictureBox::Cls()
{
    const QSize size = this->size().expandedTo(QSize(1, 1));
    if (image_.size() != size)
        image_ = QImage(size, QImage::Format_RGB32);
    image_.fill(backColor_);
    if (!picture_.isNull()) {
        QPainter painter(&image_);
        painter.drawImage(0, 0, picture_);
    }
    update();
}

void PictureBox::Refresh() { update(); }

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), backColor_);
    painter.drawImage(0, 0, Image());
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
    if (image_.size() == size)
        return;
    QImage grown(size, QImage::Format_RGB32);
    grown.fill(backColor_);
    QPainter painter(&grown);
    painter.drawImage(0, 0, image_);
    painter.end();
    image_ = grown;
}

void PictureBox::keyPressEvent(QKeyEvent* event)
{
    emit KeyDown(VirtualKeyCode(event), ShiftState(event->modifiers()));
}


} // namespace ui
