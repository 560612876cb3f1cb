/*
 * Gives the vertical slider its own rules for range and value on top of SkinSlider: each override
 * checks its argument, then hands it to StoreMax or StoreValue, which store it and redraw.
 */
#include "skin/PicVScroll.h"

#include "platform/ui/Dialogs.h"

#include <algorithm>

PicVScroll::PicVScroll(ui::DialogService& dialogs, QWidget* parent, QSize designSize)
    : SkinSlider(dialogs, Qt::Vertical, designSize, parent)
{
}

const QImage& PicVScroll::Picture() const { return TrackPicture(); }
void PicVScroll::SetPicture(const QImage& picture) { SetTrackPicture(picture); }
const QImage& PicVScroll::Picture2() const { return FillPicture(); }
void PicVScroll::SetPicture2(const QImage& picture) { SetFillPicture(picture); }

void PicVScroll::SetMax(int32_t newMax)
{
    if (newMax < value_) {
        dialogs_.MessageBox(window(), "Maximum exceeds value!", "Error", ui::MsgIcon::Exclamation, ui::MsgButtons::Ok);
        return;
    }
    StoreMax(newMax);
}

void PicVScroll::SetValue(int32_t newValue)
{
    // Held to the range, so that the knob never leaves the track.
    const int32_t lo = std::min(min_, max_);
    // Min may be greater than Max, and std::clamp needs ordered bounds: Min 10, Max 0 and a new
    // value of 12 give 10.
    const int32_t hi = std::max(min_, max_);
    StoreValue(std::clamp(newValue, lo, hi));
}
