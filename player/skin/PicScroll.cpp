#include "skin/PicScroll.h"

PicScroll::PicScroll(ui::DialogService& dialogs, QWidget* parent, QSize designSize)
    : SkinSlider(dialogs, Qt::Horizontal, designSize, parent)
{
}

const QImage& PicScroll::Picture1() const { return TrackPicture(); }
void PicScroll::SetPicture1(const QImage& picture) { SetTrackPicture(picture); }
const QImage& PicScroll::Picture2() const { return FillPicture(); }
void PicScroll::SetPicture2(const QImage& picture) { SetFillPicture(picture); }

void PicScroll::SetMax(int32_t newMax)
{
    // A shorter song's length arrives while the old position still shows: wait for the next one.
    if (newMax < value_)
        return;
    StoreMax(newMax);
}

void PicScroll::SetValue(int32_t newValue)
{
    if (newValue < min_ || newValue > max_) {
        emit ErroValue();
        return;
    }
    StoreValue(newValue);
}
