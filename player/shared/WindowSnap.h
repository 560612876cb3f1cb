#pragma once
// The move rule shared by the two borderless windows: a dragged window's edge that comes near the
// matching edge of the desktop work area is pulled onto it. Pure arithmetic, plus the one read
// of the work area from the system that every drag start makes.

#include "shared/AppState.h"

#include <QPoint>

namespace WindowSnap {

// How near, in pixels, an edge must come (strictly) to the work area's edge to be pulled onto it.
constexpr int SnapDistance = 20;

// Where a window of the given size goes when a drag asks for (requestedLeft, requestedTop), all in
// screen pixels. Without snapping it is the requested place. With snapping each axis is decided on
// its own: the right edge is tested before the left one and the bottom before the top, every test
// strict (an edge exactly SnapDistance away stays where it is); area.Right and area.Bottom lie just
// past the work area's last pixel.
QPoint SnappedPosition(int requestedLeft, int requestedTop, int width, int height,
                       const WorkAreaRect& area, bool snapEnabled);

// Reads the primary screen's work area into `area` (Right and Bottom just past the last pixel).
// When the system reports none, `area` keeps what it held and the result is false.
bool ReadWorkArea(WorkAreaRect& area);

} // namespace WindowSnap
