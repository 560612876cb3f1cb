#pragma once
// A check box whose caption wraps onto as many lines as its height holds, as a Windows check box
// does: a long caption shows whole in a narrow dialog. The box sits at the left, centred on the
// lines; a click anywhere on the control toggles it, and the caption's "&" key works as usual.

#include <QCheckBox>

namespace ui {

class WrappingCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    // The caption's place beside the box, for a control `width` wide (its height unbounded).
    QRect CaptionRect(int width) const;
};

} // namespace ui
