#pragma once
// Mouse and key arguments in the form the window handlers take them: mouse buttons and modifier
// keys as bit sets (left 1, right 2, middle 4; Shift 1, Ctrl 2, Alt 4) and keys as virtual-key
// codes (vbKeyA to vbKeyZ whatever the case, vbKeyReturn, vbKeyInsert, vbKeyDelete, ...).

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

// Virtual-key codes, the one set that the key events report and the handlers compare with.
constexpr int vbKeyBack = 0x08;
constexpr int vbKeyTab = 0x09;
constexpr int vbKeyReturn = 0x0D;
constexpr int vbKeyShift = 0x10;
constexpr int vbKeyControl = 0x11;
constexpr int vbKeyMenu = 0x12; // Alt
constexpr int vbKeyPause = 0x13;
constexpr int vbKeyCapital = 0x14; // Caps Lock
constexpr int vbKeyEscape = 0x1B;
constexpr int vbKeySpace = 0x20;
constexpr int vbKeyPageUp = 0x21;
constexpr int vbKeyPageDown = 0x22;
constexpr int vbKeyEnd = 0x23;
constexpr int vbKeyHome = 0x24;
constexpr int vbKeyLeft = 0x25;
constexpr int vbKeyUp = 0x26;
constexpr int vbKeyRight = 0x27;
constexpr int vbKeyDown = 0x28;
constexpr int vbKeyPrint = 0x2C;
constexpr int vbKeyInsert = 0x2D;
constexpr int vbKeyDelete = 0x2E;
constexpr int vbKey0 = 0x30; // the digits 0 to 9 follow in order
constexpr int vbKeyA = 0x41, vbKeyB = 0x42, vbKeyC = 0x43, vbKeyD = 0x44, vbKeyE = 0x45, vbKeyF = 0x46,
              vbKeyG = 0x47, vbKeyH = 0x48, vbKeyI = 0x49, vbKeyJ = 0x4A, vbKeyK = 0x4B, vbKeyL = 0x4C,
              vbKeyM = 0x4D, vbKeyN = 0x4E, vbKeyO = 0x4F, vbKeyP = 0x50, vbKeyQ = 0x51, vbKeyR = 0x52,
              vbKeyS = 0x53, vbKeyT = 0x54, vbKeyU = 0x55, vbKeyV = 0x56, vbKeyW = 0x57, vbKeyX = 0x58,
              vbKeyY = 0x59, vbKeyZ = 0x5A;
constexpr int vbKeyNumpad0 = 0x60; // the keypad digits 0 to 9 follow in order
constexpr int vbKeyMultiply = 0x6A;
constexpr int vbKeyAdd = 0x6B;
constexpr int vbKeySubtract = 0x6D;
constexpr int vbKeyDecimal = 0x6E;
constexpr int vbKeyDivide = 0x6F;
constexpr int vbKeyF1 = 0x70; // F2 to F24 follow in order
constexpr int vbKeyNumlock = 0x90;
constexpr int vbKeyScrollLock = 0x91;
// The punctuation keys of the main block that have a code of their own.
constexpr int vbKeyOemPlus = 0xBB;
constexpr int vbKeyOemComma = 0xBC;
constexpr int vbKeyOemMinus = 0xBD;
constexpr int vbKeyOemPeriod = 0xBE;
constexpr int vbKeyOemSlash = 0xBF;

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
