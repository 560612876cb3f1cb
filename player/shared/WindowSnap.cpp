#include "shared/WindowSnap.h"

#include "platform/ui/Screen.h"

#include <QRect>

namespace WindowSnap {

namespace {

// One axis: the far edge (start + size) is tried first, then the near edge (start).
int SnapAxis(int requested, int size, int areaStart, int areaEnd)
{
    // 64-bit sums: a requested place far off the screen must not wrap around into a band.
    const long long farEdge = static_cast<long long>(requested) + size;
    if (areaEnd - SnapDistance < farEdge && farEdge < static_cast<long long>(areaEnd) + SnapDistance)
        return areaEnd - size;
    if (areaStart - SnapDistance < requested && requested < static_cast<long long>(areaStart) + SnapDistance)
        return areaStart;
    return requested;
}

} // namespace

QPoint SnappedPosition(int requestedLeft, int requestedTop, int width, int height,
                       const WorkAreaRect& area, bool snapEnabled)
{
    if (!snapEnabled)
        return QPoint(requestedLeft, requestedTop);
    return QPoint(SnapAxis(requestedLeft, width, area.Left, area.Right),
                  SnapAxis(requestedTop, height, area.Top, area.Bottom));
}

bool ReadWorkArea(WorkAreaRect& area)
{
    const QRect available = ui::PrimaryWorkArea();
    if (available.isEmpty())
        return false;
    area.Left = available.left();
    area.Top = available.top();
    area.Right = available.left() + available.width();
    area.Bottom = available.top() + available.height();
    return true;
}

} // namespace WindowSnap
