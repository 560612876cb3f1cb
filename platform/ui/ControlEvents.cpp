/*
 * Translates Qt's mouse, key and drop events into the plain numbers that window handlers expect.
 * The mouse functions differ only in where the button value comes from and share one helper for
 * modifiers and position. Drags and drops are judged by the same test, a dropMode of 1 and at
 * least one local file, so a drag that was accepted is also taken when it is dropped.
 */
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

// Left and middle held together give 1 + 4 = 5.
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

// The caller picks the button value, because its meaning depends on the kind of event; the rest is
// the same for all three.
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
    // Qt reports no single button for a move, so the held set is used.
    return ArgsOf(event, MouseButtonSet(event->buttons()), receiver);
}
MouseArgs ReleaseArgs(const QMouseEvent* event, const QWidget* receiver)
{
    // Qt has already taken the released button out of buttons(), so only button() still names it.
    return ArgsOf(event, MouseButtonBit(event->button()), receiver);
}

// Letters, digits and function keys are runs of consecutive codes on both sides, so an offset
// converts them: F5 is 0x70 + 4 = 0x74. The other keys are looked up one by one.
int VirtualKeyCode(const QKeyEvent* event)
{
    const int key = event->key();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return vbKeyA + (key - Qt::Key_A);
    // Qt gives both digit rows the same key and tells them apart by the keypad flag: 5 is 0x35 on
    // the main block and 0x65 on the keypad.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (keypad ? vbKeyNumpad0 : vbKey0) + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return vbKeyF1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return vbKeyBack;
    // Qt reports Shift+Tab as a key of its own; here it is Tab again, and the Shift shows in
    // ShiftState.
    case Qt::Key_Tab: case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Return: case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Alt: return vbKeyMenu;
    case Qt::Key_Pause: return vbKeyPause;
    case Qt::Key_CapsLock: return vbKeyCapital;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Print: return vbKeyPrint;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    case Qt::Key_Asterisk: return vbKeyMultiply;
    case Qt::Key_Plus: return keypad ? vbKeyAdd : vbKeyOemPlus;
    case Qt::Key_Minus: return keypad ? vbKeySubtract : vbKeyOemMinus;
    case Qt::Key_Period: return keypad ? vbKeyDecimal : vbKeyOemPeriod;
    case Qt::Key_Slash: return keypad ? vbKeyDivide : vbKeyOemSlash;
    case Qt::Key_Comma: return vbKeyOemComma;
    case Qt::Key_NumLock: return vbKeyNumlock;
    case Qt::Key_ScrollLock: return vbKeyScrollLock;
    default: return 0;
    }
}

// One local file among the URLs is enough, so the others may still be remote. Null data counts as
// no files.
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
    // Takes all the actions the drag source allows, not just the proposed one: copy and link give
    // 1 + 4 = 5.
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

// Qt's drag-enter event derives from the drag-move event, so this serves both.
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
        // A refused drop leaves args as the caller had it.
        event->ignore();
        return false;
    }
    event->acceptProposedAction();
    args = DropEventArgs(event);
    return true;
}

} // namespace ui
