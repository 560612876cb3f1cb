// Moving the borderless main window: a press on its background or on one of the two images
// over it starts a drag, every move places the window so that the pressed point follows the
// pointer (pulled onto the work area's edges when snapping is on), and a release ends it.

#include "core/frmMain.h"

#include "playlist/frmMenus.h"
#include "playlist/frmPlaylist.h"
#include "shared/AppState.h"
#include "shared/WindowSnap.h"

#include "platform/ui/ControlEvents.h"

#include <cmath>

namespace {

int NearestPixel(float v) { return static_cast<int>(std::nearbyint(v)); }

// A press on any of the three surfaces: the right button pops up the main menu and never drags.
void DragPress(frmMain& w, int button, float x, float y)
{
    if (button == ui::vbRightButton) {
        frmMenus& menus = w.PlaylistForm->Menus();
        menus.PopupMenuAfterPress(menus.menMain);
        return;
    }
    // The work area is read afresh at every drag: a panel moved since shows at the next press.
    WindowSnap::ReadWorkArea(state.WorkArea);
    w.Dragging = true;
    w.DragX = NearestPixel(x);
    w.DragY = NearestPixel(y);
}

// x, y are measured from the surface, which moves with the window: the requested place puts the
// pressed point under the pointer again.
void DragMove(frmMain& w, float x, float y)
{
    if (!w.Dragging)
        return;
    const int left = NearestPixel(w.x() + (x - w.DragX));
    const int top = NearestPixel(w.y() + (y - w.DragY));
    // SnapEnabled is read at every move, so a change in the settings applies at once.
    w.move(WindowSnap::SnappedPosition(left, top, w.width(), w.height(), state.WorkArea, state.SnapEnabled));
}

} // namespace

void frmMain::Form_MouseDown(int Button, int, float X, float Y) { DragPress(*this, Button, X, Y); }
void frmMain::Form_MouseMove(int, int, float X, float Y) { DragMove(*this, X, Y); }
void frmMain::Form_MouseUp(int, int, float, float) { Dragging = false; }

// A press on either image also gives the keyboard focus to the key box, which the buttons cannot
// take.
void frmMain::imgDropdown_MouseDown(int Button, int, float X, float Y)
{
    DragPress(*this, Button, X, Y);
    Keys->setFocus();
}
void frmMain::imgDropdown_MouseMove(int, int, float X, float Y) { DragMove(*this, X, Y); }
void frmMain::imgDropdown_MouseUp(int, int, float, float) { Dragging = false; }

void frmMain::imgDropdown2_MouseDown(int Button, int, float X, float Y)
{
    DragPress(*this, Button, X, Y);
    Keys->setFocus();
}
void frmMain::imgDropdown2_MouseMove(int, int, float X, float Y) { DragMove(*this, X, Y); }
void frmMain::imgDropdown2_MouseUp(int, int, float, float) { Dragging = false; }
