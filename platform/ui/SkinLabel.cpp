/*
 * Keeps each property in step with the Qt widget beneath it. A setter stores the value its getter
 * must return and applies it to a copy of the label's font or palette, so the other attributes
 * survive. Drag events go through the helpers of ControlEvents together with the stored drop mode,
 * and an accepted drop leaves as the OLEDragDrop signal. Mouse events are left unhandled.
 */
#include "platform/ui/SkinLabel.h"

#include "platform/ui/ControlEvents.h"

#include <QDropEvent>
#include <QMouseEvent>

namespace ui {

namespace {
constexpr double MaxFontPoints = 2160; // the largest size a font of a label takes
constexpr double MinFontPoints = 1;    // what a size of 0 comes out as
} // namespace

SkinLabel::SkinLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setWordWrap(true);
    setAutoFillBackground(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setIndent(0);
    // The font takes the default of fontSize_ here, so FontSize() and the shown font agree before
    // any setter runs.
    QFont f = font();
    f.setPointSizeF(fontSize_);
    setFont(f);
}

bool SkinLabel::SetAlignment(int alignment)
{
    Qt::Alignment horizontal;
    switch (alignment) {
    case 0: horizontal = Qt::AlignLeft; break;
    case 1: horizontal = Qt::AlignRight; break;
    case 2: horizontal = Qt::AlignHCenter; break;
    default: return false;
    }
    alignment_ = alignment;
    setAlignment(horizontal | Qt::AlignTop);
    return true;
}

void SkinLabel::SetForeColor(uint32_t color)
{
    foreColor_ = color;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, ColorFromValue(color));
    setPalette(p);
}

void SkinLabel::SetFontName(const QString& name)
{
    QFont f = font();
    f.setFamilies({name});
    setFont(f);
}

bool SkinLabel::SetFontSize(double points)
{
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(points >= 0 && points <= MaxFontPoints))
        return false;
    fontSize_ = points;
    QFont f = font();
    // Only the font is raised to the minimum: after a size of 0.4 the text shows at 1 point while
    // FontSize() still returns 0.4.
    f.setPointSizeF(points < MinFontPoints ? MinFontPoints : points);
    setFont(f);
    return true;
}

void SkinLabel::SetFontBold(bool bold)
{
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

void SkinLabel::SetFontItalic(bool italic)
{
    QFont f = font();
    f.setItalic(italic);
    setFont(f);
}

void SkinLabel::SetOLEDropMode(int mode)
{
    dropMode_ = mode;
    // Qt sends drag events only to a widget that accepts drops, so with another mode the handlers
    // below stay idle.
    setAcceptDrops(mode == 1);
}

// The mouse passes on to the window beneath, which drags.
void SkinLabel::mousePressEvent(QMouseEvent* event) { event->ignore(); }
void SkinLabel::mouseMoveEvent(QMouseEvent* event) { event->ignore(); }
void SkinLabel::mouseReleaseEvent(QMouseEvent* event) { event->ignore(); }
void SkinLabel::mouseDoubleClickEvent(QMouseEvent* event) { event->ignore(); }

void SkinLabel::dragEnterEvent(QDragEnterEvent* event) { AcceptFileDrag(event, dropMode_); }
void SkinLabel::dragMoveEvent(QDragMoveEvent* event) { AcceptFileDrag(event, dropMode_); }

void SkinLabel::dropEvent(QDropEvent* event)
{
    DropArgs a;
    if (TakeFileDrop(event, dropMode_, a))
        emit OLEDragDrop(event->mimeData(), a.Effect, a.Button, a.Shift, a.X, a.Y);
}

} // namespace ui
