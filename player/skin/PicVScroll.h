#pragma once
// The skinned vertical slider: the knob moves from the track's top (Min) to its bottom (Max); the
// fill shows from the knob's top edge down to the track's end, the knob lies at the track's left
// edge.

#include "skin/SkinSlider.h"

class PicVScroll : public SkinSlider {
    Q_OBJECT
public:
    explicit PicVScroll(ui::DialogService& dialogs, QWidget* parent = nullptr, QSize designSize = QSize(12, 100));

    // The track picture.
    const QImage& Picture() const;
    void SetPicture(const QImage& picture);
    // The fill picture.
    const QImage& Picture2() const;
    void SetPicture2(const QImage& picture);

    // A new maximum below Value is refused with the message "Maximum exceeds value!".
    void SetMax(int32_t newMax) override;
    // A value outside Min..Max is held to the nearer end.
    void SetValue(int32_t newValue) override;
};
