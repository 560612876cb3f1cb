#include "platform/ui/ImageControl.h"

#include "platform/ui/ControlEvents.h"

#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

ImageControl::ImageControl(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true); // moves with no button held are reported too (Button 0)
    setAttribute(Qt::WA_NoSystemBackground);
}

void ImageControl::SetPicture(const QImage& picture)
{
    picture_ = picture;
    if (!picture_.isNull())
        resize(picture_.size());
    update();
}

void ImageControl::SetOLEDropMode(int mode)
{
    dropMode_ = mode;
    setAcceptDrops(mode == 1);
}

void ImageControl::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

void ImageControl::mousePressEvent(QMouseEvent* event)
{
    const MouseArgs a = PressArgs(event);
    emit MouseDown(a.Button, a.Shift, a.X, a.Y);
}

void ImageControl::mouseMoveEvent(QMouseEvent* event)
{
    const MouseArgs a = MoveArgs(event);
    emit MouseMove(a.Button, a.Shift, a.X, a.Y);
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event)
{
    const MouseArgs a = ReleaseArgs(event);
    emit MouseUp(a.Button, a.Shift, a.X, a.Y);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

void ImageControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is a press like any other, so that two quick clicks on a
    // button are two clicks.
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

void ImageControl::dragEnterEvent(QDragEnterEvent* event) { AcceptFileDrag(event, dropMode_); }
void ImageControl::dragMoveEvent(QDragMoveEvent* event) { AcceptFileDrag(event, dropMode_); }

void ImageControl::dropEvent(QDropEvent* event)
{
    if (dropMode_ != 1 || !HasLocalFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const DropArgs a = DropEventArgs(event);
    emit OLEDragDrop(event->mimeData(), a.Effect, a.Button, a.Shift, a.X, a.Y);
}

} // namespace ui
