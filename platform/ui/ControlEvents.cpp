#include "platform/ui/ControlEvents.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

namespace ui {

int MouseButtonBit(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return vbLeftButton;
    case Qt::RightButton: return vbRightButton;
    case Qt::MiddleButton: return vbMiddleButton;
    default: return 0;
    }
}

int MouseButtonSet(Qt::MouseButtons buttons)
{
    int bits = 0;
    if (buttons & Qt::LeftButton)
        bits |= vbLeftButton;
    if (buttons & Qt::RightButton)
        bits |= vbRightButton;
    if (buttons & Qt::MiddleButton)
        bits |= vbMiddleButton;
    return bits;
}

int ShiftState(Qt::KeyboardModifiers modifiers)
{
    int bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= vbShiftMask;
    if (modifiers & Qt::ControlModifier)
        bits |= vbCtrlMask;
    if (modifiers & Qt::AltModifier)
        bits |= vbAltMask;
    return bits;
}

static MouseArgs ArgsOf(const QMouseEvent* event, int button, const QWidget* receiver)
{
    const QPointF p = receiver ? receiver->mapFromGlobal(event->globalPosition()) : event->position();
    return MouseArgs{button, ShiftState(event->modifiers()), static_cast<float>(p.x()), static_cast<float>(p.y())};
}

MouseArgs PressArgs(const QMouseEvent* event, const QWidget* receiver)
{
    return ArgsOf(event, MouseButtonBit(event->button()), receiver);
}
MouseArgs MoveArgs(const QMouseEvent* event, const QWidget* receiver)
{
    return ArgsOf(event, MouseButtonSet(event->buttons()), receiver);
}
MouseArgs ReleaseArgs(const QMouseEvent* event, const QWidget* receiver)
{
    return ArgsOf(event, MouseButtonBit(event->button()), receiver);
}

int VirtualKeyCode(const QKeyEvent* event)
{
    const int key = event->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key; // 65..90, as the virtual keys
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (event->modifiers() & Qt::KeypadModifier) ? 0x60 + (key - Qt::Key_0) : key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Return: case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Pause: return 0x13;
    case Qt::Key_CapsLock: return 0x14;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Print: return 0x2C;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Asterisk: return 0x6A;
    case Qt::Key_Plus: return (event->modifiers() & Qt::KeypadModifier) ? 0x6B : 0xBB;
    case Qt::Key_Minus: return (event->modifiers() & Qt::KeypadModifier) ? 0x6D : 0xBD;
    case Qt::Key_Period: return (event->modifiers() & Qt::KeypadModifier) ? 0x6E : 0xBE;
    case Qt::Key_Slash: return (event->modifiers() & Qt::KeypadModifier) ? 0x6F : 0xBF;
    case Qt::Key_Comma: return 0xBC;
    case Qt::Key_NumLock: return 0x90;
    case Qt::Key_ScrollLock: return 0x91;
    default: return 0;
    }
}

bool HasLocalFiles(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            return true;
    return false;
}

DropArgs DropEventArgs(const QDropEvent* event)
{
    int effect = 0;
    const Qt::DropActions actions = event->possibleActions();
    if (actions & Qt::CopyAction)
        effect |= 1;
    if (actions & Qt::MoveAction)
        effect |= 2;
    if (actions & Qt::LinkAction)
        effect |= 4;
    const QPointF p = event->position();
    return DropArgs{effect, MouseButtonSet(event->buttons()), ShiftState(event->modifiers()),
                    static_cast<float>(p.x()), static_cast<float>(p.y())};
}

bool AcceptFileDrag(QDragMoveEvent* event, int dropMode)
{
    if (dropMode == 1 && HasLocalFiles(event->mimeData())) {
        event->acceptProposedAction();
        return true;
    }
    event->ignore();
    return false;
}

bool TakeFileDrop(QDropEvent* event, int dropMode, DropArgs& args)
{
    if (dropMode != 1 || !HasLocalFiles(event->mimeData())) {
        event->ignore();
        return false;
    }
    event->acceptProposedAction();
    args = DropEventArgs(event);
    return true;
}

} // namespace ui
