/*
 * Lays out and paints a check box with a multi-line caption. CaptionRect fixes the caption's
 * column; both the height calculation and the painting wrap the text in it with the same flags, so
 * the reserved height matches what is drawn.
 */
#include "platform/ui/WrappingCheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace ui {

namespace {

constexpr int kFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

} // namespace

QRect WrappingCheckBox::CaptionRect(int width) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
    const int spacing = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
    const int left = indicator + spacing;
    // With an indicator of 13 and a spacing of 6, a width of 100 leaves 81 pixels for text; a
    // control narrower than 19 still gets 1.
    return QRect(left, 0, qMax(1, width - left), QWIDGETSIZE_MAX);
}

int WrappingCheckBox::heightForWidth(int width) const
{
    const QRect caption = CaptionRect(width);
    const QRect needed = fontMetrics().boundingRect(caption, kFlags, text());
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    // The taller of text and box counts: 30 pixels of text beside a box of 13 give 32.
    return qMax(needed.height(), indicator) + 2;
}

QSize WrappingCheckBox::sizeHint() const
{
    const QSize oneLine = QCheckBox::sizeHint();
    // Before the control has a width, the one-line width stands in for it.
    return QSize(oneLine.width(), heightForWidth(width() > 0 ? width() : oneLine.width()));
}

void WrappingCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // Without its text the style draws the box alone; the caption kept above is painted
    // separately.
    option.text.clear();
    option.state &= ~QStyle::State_HasFocus; // drawn around the wrapped caption below
    painter.drawControl(QStyle::CE_CheckBox, option); // the box, centred on the control's height
    QRect place = CaptionRect(width());
    // The real height replaces the unbounded one, or vertical centring would push the text far
    // below the control.
    place.setHeight(height());
    painter.drawItemText(place, kFlags, palette(), isEnabled(), caption, QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = fontMetrics().boundingRect(place, kFlags, caption).adjusted(-1, 0, 1, 0) & rect();
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool WrappingCheckBox::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

} // namespace ui
