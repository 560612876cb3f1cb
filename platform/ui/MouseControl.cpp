/*
 * Turns Qt's mouse and drag events into signals, with arguments computed by the ControlEvents.h
 * helpers. A double click runs through the press handler first, so MouseDown goes out before
 * DblClick. The drag handlers share dropMode_ and leave the decision to accept to those helpers.
 */
#include "platform/ui/MouseControl.h"

#include "platform/ui/ControlEvents.h"

#include <QDropEvent>
#include <QMouseEvent>

namespace ui {

MouseControl::MouseControl(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    // Without tracking Qt delivers moves only while a button is held, and MouseMove would not be
    // emitted for a free pointer.
    setMouseTracking(true);
}

void MouseControl::SetOLEDropMode(int mode)
{
    dropMode_ = mode;
    setAcceptDrops(mode == 1);
}

void MouseControl::mousePressEvent(QMouseEvent* event)
{
    const MouseArgs a = PressArgs(event, this);
    emit MouseDown(a.Button, a.Shift, a.X, a.Y);
}

void MouseControl::mouseMoveEvent(QMouseEvent* event)
{
    const MouseArgs a = MoveArgs(event, this);
    emit MouseMove(a.Button, a.Shift, a.X, a.Y);
}

void MouseControl::mouseReleaseEvent(QMouseEvent* event)
{
    const MouseArgs a = ReleaseArgs(event, this);
    emit MouseUp(a.Button, a.Shift, a.X, a.Y);
    // A press dragged off the widget still ends here, but its release lies outside rect() and
    // gives MouseUp alone.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

void MouseControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // So that two quick clicks on a button are two clicks.
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

void MouseControl::dragEnterEvent(QDragEnterEvent* event) { AcceptFileDrag(event, dropMode_); }
void MouseControl::dragMoveEvent(QDragMoveEvent* event) { AcceptFileDrag(event, dropMode_); }

void MouseControl::dropEvent(QDropEvent* event)
{
    DropArgs a;
    if (TakeFileDrop(event, dropMode_, a))
        emit OLEDragDrop(event->mimeData(), a.Effect, a.Button, a.Shift, a.X, a.Y);
}

} // namespace ui
