#pragma once
// The skinned horizontal slider: the knob moves from the track's left end (Min) to its right end
// (Max); the fill shows from the left end up to the knob, the knob is centred across the track.

#include "skin/SkinSlider.h"

class PicScroll : public SkinSlider {
    Q_OBJECT
public:
    explicit PicScroll(ui::DialogService& dialogs, QWidget* parent = nullptr, QSize designSize = QSize(100, 12));

    // The track picture.
    const QImage& Picture1() const;
    void SetPicture1(const QImage& picture);
    // The fill picture.
    const QImage& Picture2() const;
    void SetPicture2(const QImage& picture);

    // A new maximum below Value is ignored without a word.
    void SetMax(int32_t newMax) override;
    // A value outside Min..Max raises ErroValue and changes nothing.
    void SetValue(int32_t newValue) override;

signals:
    void ErroValue();
};
