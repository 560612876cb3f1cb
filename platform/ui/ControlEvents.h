#pragma once
// Mouse and key arguments in the form the window handlers take them: mouse buttons and modifier
// keys as bit sets (left 1, right 2, middle 4; Shift 1, Ctrl 2, Alt 4) and keys as virtual-key
// codes (letters 65 to 90 whatever the case, Enter 13, Insert 45, Delete 46, ...).

#include <QColor>
#include <Qt>

#include <cstdint>

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace ui {

// Mouse button bits.
constexpr int vbLeftButton = 1;
constexpr int vbRightButton = 2;
constexpr int vbMiddleButton = 4;
// Modifier bits.
constexpr int vbShiftMask = 1;
constexpr int vbCtrlMask = 2;
constexpr int vbAltMask = 4;

// The bit of one button (0 for buttons beyond the three).
int MouseButtonBit(Qt::MouseButton button);
// The bits of a set of held buttons.
int MouseButtonSet(Qt::MouseButtons buttons);
// The bits of the held modifier keys; the keypad flag plays no part.
int ShiftState(Qt::KeyboardModifiers modifiers);

// The arguments of one mouse event: Button is the button that went down or up for a press or a
// release, and the set of held buttons for a move; X and Y are pixels from the control's top-left
// corner.
struct MouseArgs {
    int Button = 0;
    int Shift = 0;
    float X = 0;
    float Y = 0;
};
// With a receiver, X and Y come from the pointer's screen position mapped into the receiver: the
// event's own local position goes stale while the window system is still applying earlier moves
// of the window, which makes a dragged window drift away from the pointer.
MouseArgs PressArgs(const QMouseEvent* event, const QWidget* receiver = nullptr);
MouseArgs MoveArgs(const QMouseEvent* event, const QWidget* receiver = nullptr);
MouseArgs ReleaseArgs(const QMouseEvent* event, const QWidget* receiver = nullptr);

// The colour of a colour value: red in the low byte, then green, then blue.
inline QColor ColorFromValue(uint32_t value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The virtual-key code of a key event; 0 for keys that have none.
int VirtualKeyCode(const QKeyEvent* event);

} // namespace ui

class QDragMoveEvent;
class QDropEvent;
class QMimeData;

namespace ui {

// Whether drag data carries local files, the only drops the drop targets take.
bool HasLocalFiles(const QMimeData* data);

// The arguments of a drop: the proposed action bits (copy 1, move 2, link 4), the held buttons and
// modifiers, and the place in pixels from the control's top-left corner.
struct DropArgs {
    int Effect = 0;
    int Button = 0;
    int Shift = 0;
    float X = 0;
    float Y = 0;
};
DropArgs DropEventArgs(const QDropEvent* event);

// Accepts a drag of local files when dropMode is 1 and refuses any other; true when accepted.
bool AcceptFileDrag(QDragMoveEvent* event, int dropMode);
// The same for the drop itself; when it is taken, args holds its arguments.
bool TakeFileDrop(QDropEvent* event, int dropMode, DropArgs& args);

} // namespace ui
