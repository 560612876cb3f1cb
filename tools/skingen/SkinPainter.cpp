/*
 * Renders window backgrounds, controls, scope pictures and a logo into QImages, taking sizes and
 * colours from one SkinLook. A background comes first: paintMetal writes its rows, then the title,
 * panels and frames are painted on top. The button, horizontal slider and stereo/mono methods take
 * such a background, cut out their own place and paint there in coordinates that start at 0,0, so
 * place must be given in the background's coordinates. No method changes the object, so apart from
 * that need for a background the pictures can be made in any order. Most helpers leave the
 * painter's pen, brush and antialiasing as they last set them, so the code after them sets these
 * again; paintGlyph alone saves and restores.
 */
#include "SkinPainter.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace skingen {
namespace {

// Linear blend: t = 0 gives a, t = 1 gives b. t is not clamped, so callers keep it within 0..1.
// The result is opaque whatever the alpha of the inputs.
QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Adds delta to each channel and stops at the ends of the range: a channel of 250 shifted by 24
// becomes 255, not a wrapped 18. The input's alpha is dropped and the result is opaque.
QColor shifted(const QColor& c, int delta)
{
    auto clamp = [](int v) { return std::clamp(v, 0, 255); };
    return QColor(clamp(c.red() + delta), clamp(c.green() + delta), clamp(c.blue() + delta));
}

// The colour comes in by value, so a palette entry passed here keeps its own alpha.
QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

// A fixed pseudo-random brightness offset per row, in -1..1: the brushing of the metal. It
// depends on the row alone, so every column of a row is the same and a slider knob that moves
// sideways never shows a seam.
double rowGrain(int row)
{
    // Unsigned arithmetic wraps by definition, so the same row gives the same value on every run.
    unsigned v = unsigned(row) * 2654435761u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    v ^= v >> 15;
    // The remainder is 0..2000, which maps to 0..2 and then to -1..1. Row 0 stays 0 through all
    // the steps and so gets -1.
    return double(v % 2001u) / 1000.0 - 1.0;
}

// A new QImage has undefined pixels, so the fill is needed even where later drawing covers most of
// it. RGB32 has no usable alpha channel, which keeps the pictures opaque.
QImage opaqueImage(QSize size, const QColor& fill)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

}  // namespace

// Only references are kept, to the look and to the palette inside it. The SkinLook must therefore
// outlive the painter; a temporary would leave both dangling.
SkinPainter::SkinPainter(const SkinLook& look) : look_(look), c_(look.palette) {}

// The size is in pixels rather than points, so the screen's resolution setting does not change the
// height of the text.
QFont SkinPainter::pictureFont(int pixels, bool bold) const
{
    QFont font(look_.fontFamily);
    font.setPixelSize(pixels);
    font.setBold(bold);
    // Grey-scale smoothing only, whatever the desktop's font settings say: the pictures must
    // come out the same on every machine.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    // Full hinting fits the strokes to the pixel grid, which matters for lettering as small as the
    // 8 pixels used below.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Fills the whole image, so it must run before anything else is drawn there. It writes QRgb values
// straight into the scan lines and therefore needs a 32-bit format such as the one opaqueImage
// makes.
void SkinPainter::paintMetal(QImage& image) const
{
    const int w = image.width(), h = image.height();
    for (int y = 0; y < h; ++y) {
        // The last row must reach t = 1, hence h - 1; a picture one row high would divide by zero
        // and takes the top colour instead.
        const double t = h > 1 ? double(y) / (h - 1) : 0.0;
        // The gradient colour is moved by at most c_.brushing steps up or down: with a brushing of
        // 4, a grain of -0.5 darkens the row by 2.
        const QColor row = shifted(mix(c_.metalTop, c_.metalBottom, t),
                                   int(std::lround(rowGrain(y) * c_.brushing)));
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line, line + w, row.rgb());
    }
    QPainter p(&image);
    p.setPen(c_.metalHighlight);
    p.drawLine(1, 1, w - 2, 1);
    p.drawLine(1, 1, 1, h - 2);
    // The shadow lines start at 2, not 1, so they leave the ends of the highlight lines at the
    // lower left and upper right corners alone.
    p.setPen(shifted(c_.metalBottom, -18));
    p.drawLine(2, h - 2, w - 2, h - 2);
    p.drawLine(w - 2, 2, w - 2, h - 2);
    p.setPen(c_.metalBorder);
    // A one-pixel outline reaches one pixel past the given width and height, so w - 1 and h - 1
    // put it on the last column and row.
    p.drawRect(0, 0, w - 1, h - 1);
}

// The emboss copy goes first, one pixel lower, and the text proper covers it, so only a rim shows
// under the letters. Drawn the other way round, the emboss would cut into the text.
void SkinPainter::paintEngravedText(QPainter& p, const QRect& r, int flags, const QString& text,
                                    const QFont& font, const QColor& colour,
                                    const QColor& emboss) const
{
    p.setFont(font);
    p.setPen(emboss);
    p.drawText(r.translated(0, 1), flags, text);
    p.setPen(colour);
    p.drawText(r, flags, text);
}

// Window title at the top left, then two engraved grip lines up to rightLimit.
void SkinPainter::paintTitle(QPainter& p, const QString& title, int rightLimit) const
{
    QFont font = pictureFont(look_.shape.titlePixels, true);
    // The spacing has to be set before the font is measured below, or the grip lines would start
    // inside the title.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    const QRect box(10, 3, 200, 13);
    paintEngravedText(p, box, Qt::AlignLeft | Qt::AlignVCenter, title, font, c_.engraveText,
                      c_.engraveEmboss);
    // The 10 is the left edge of the title box and the 8 is the gap after the text, so the lines
    // begin after the title however wide it is.
    const int start = 10 + QFontMetrics(font).horizontalAdvance(title) + 8;
    p.setRenderHint(QPainter::Antialiasing, false);
    // Each grip line is a pair, dark at y and emboss at y + 1, so the two grooves cover rows 7 to
    // 8 and 11 to 12.
    for (int y : {7, 11}) {
        p.setPen(shifted(c_.engraveText, 40));
        p.drawLine(start, y, rightLimit, y);
        p.setPen(c_.engraveEmboss);
        p.drawLine(start, y + 1, rightLimit, y + 1);
    }
}

// A dark inset panel: sunk into the metal, dark border, a light glint below and to the right.
void SkinPainter::paintPanel(QPainter& p, const QRect& r) const
{
    const double radius = look_.shape.panelRadius;
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath glint;
    // The half pixels put the one-pixel pen on pixel centres. This outline has the size of r but
    // ends one pixel further right and down: for columns 0 to 9 its right edge lies at 10.5, in
    // column 10. The caller must leave that extra column and row free.
    glint.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, 0.5, 0.5), radius, radius);
    p.setPen(QPen(c_.panelGlint, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(glint);

    QPainterPath body;
    // The body's outline stays inside r, at 9.5 for the same ten columns. It is drawn over the
    // glint, which remains visible only at the right and bottom.
    body.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    QLinearGradient fill(0, r.top(), 0, r.bottom());
    fill.setColorAt(0, c_.panelTop);
    fill.setColorAt(1, c_.panelBottom);
    p.fillPath(body, fill);
    p.setPen(QPen(c_.panelBorder, 1));
    p.drawPath(body);
    // Inner shadow along the top edge.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(shifted(c_.panelBottom, -6));
    // The line is shortened by the radius at both ends, so it keeps to the straight part of the
    // edge and out of the rounded corners.
    p.drawLine(r.left() + int(radius), r.top() + 1, r.right() - int(radius), r.top() + 1);
}

// A thin sunk frame just outside r: dark above and left, light below and right.
void SkinPainter::paintInsetFrame(QPainter& p, const QRect& r) const
{
    p.setRenderHint(QPainter::Antialiasing, false);
    // Only the top left corner moves out here; the light lines add their own 1 below. For r
    // covering columns 10 to 29, the dark line is at 9 and the light one at 30, so no pixel of r
    // itself is touched.
    const QRect f = r.adjusted(-1, -1, 0, 0);
    p.setPen(c_.panelBorder);
    p.drawLine(f.left(), f.top(), f.right(), f.top());
    p.drawLine(f.left(), f.top(), f.left(), f.bottom());
    p.setPen(c_.panelGlint);
    p.drawLine(f.left(), f.bottom() + 1, f.right() + 1, f.bottom() + 1);
    p.drawLine(f.right() + 1, f.top(), f.right() + 1, f.bottom() + 1);
}

QImage SkinPainter::mainBackground() const
{
    const MainLayout& m = look_.main;
    QImage image = opaqueImage(m.window, c_.metalBottom);
    paintMetal(image);
    // This painter is opened only after paintMetal has returned, because paintMetal opens its own
    // and an image can have just one active painter at a time.
    QPainter p(&image);
    paintTitle(p, "TAV PLAYER", m.minimize.left() - 6);
    paintPanel(p, m.display);

    // The divider between the scope side and the song side of the display.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(c_.panelSeparator);
    p.drawLine(m.displayDivider, m.display.top() + 6, m.displayDivider, m.display.bottom() - 6);
    // A bezel round the scope.
    p.setPen(c_.panelSeparator);
    // The outline runs from one pixel before the scope to one pixel after it on each side, so a
    // picture of the scope's size fits inside without covering the bezel.
    p.drawRect(m.scope.adjusted(-1, -1, 0, 0));

    // Loudspeaker in front of the volume slider.
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF s = m.speaker;
    QPolygonF cone;
    // The outline is a small box, 30% of the width and the middle 30% of the height, which then
    // flares to the full height at 60% of the width.
    cone << QPointF(s.left(), s.top() + s.height() * 0.35) << QPointF(s.left() + s.width() * 0.3, s.top() + s.height() * 0.35)
         << QPointF(s.left() + s.width() * 0.6, s.top()) << QPointF(s.left() + s.width() * 0.6, s.bottom())
         << QPointF(s.left() + s.width() * 0.3, s.top() + s.height() * 0.65) << QPointF(s.left(), s.top() + s.height() * 0.65);
    p.setPen(Qt::NoPen);
    p.setBrush(c_.engraveEmboss);
    p.drawPolygon(cone.translated(0, 1));
    p.setBrush(c_.engraveText);
    p.drawPolygon(cone);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 2; ++i) {
        // The radii are 22% and 42% of the width. Centred at 55%, the larger wave ends at 97%,
        // just inside the speaker's rectangle before the pen's width is counted.
        const double rr = s.width() * (0.22 + 0.2 * i);
        const QRectF arc(s.left() + s.width() * 0.55 - rr, s.center().y() - rr, 2 * rr, 2 * rr);
        p.setPen(QPen(c_.engraveEmboss, 1.2));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so
        // this is a quarter circle opening to the right.
        p.drawArc(arc.translated(0, 1), -45 * 16, 90 * 16);
        p.setPen(QPen(c_.engraveText, 1.2));
        p.drawArc(arc, -45 * 16, 90 * 16);
    }
    return image;
}

QImage SkinPainter::playlistBackground() const
{
    const PlaylistLayout& l = look_.playlist;
    QImage image = opaqueImage(l.window, c_.metalBottom);
    paintMetal(image);
    QPainter p(&image);
    paintTitle(p, "PLAYLIST", l.close.left() - 6);
    // The header strip and the list are joined into one rectangle first, so a single frame runs
    // round both and no line separates them.
    paintInsetFrame(p, l.columns.united(l.list));
    paintInsetFrame(p, l.scroll);
    // The list itself covers this; it shows only while the list view is not yet placed.
    p.fillRect(l.list, c_.listBack);
    paintPanel(p, l.totalsBox);
    return image;
}

// Draws the raised or held plate under buttons and knobs. Look::On gives the same plate as
// Look::Up; the lit state is left to the glyph, caption or light drawn on top. For Look::Down the
// passed colours are ignored in favour of the pressed ones. The painter comes back with
// antialiasing on.
void SkinPainter::paintPlate(QPainter& p, const QRect& r, Look look, const QColor& top,
                             const QColor& bottom, double radius) const
{
    const bool down = look == Look::Down;
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath body;
    body.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    QLinearGradient fill(0, r.top(), 0, r.bottom());
    fill.setColorAt(0, down ? c_.platePressedTop : top);
    fill.setColorAt(1, down ? c_.platePressedBottom : bottom);
    p.fillPath(body, fill);

    // One-pixel bevel inside the border: light from above left when raised, inverted when held.
    p.setRenderHint(QPainter::Antialiasing, false);
    // The bevel lines stop short of the rounded corners by the radius, rounded up. On a round
    // plate 38 pixels wide, with radius 19, the top and bottom lines shrink to two pixels.
    const int inset = int(std::ceil(radius));
    // lightEdge is the colour of the top and left lines and darkEdge that of the bottom and right
    // ones. When the plate is held they swap roles, with the highlight made translucent so that
    // the lower edge stays subdued.
    const QColor lightEdge = down ? c_.plateShadow : c_.plateHighlight;
    const QColor darkEdge = down ? withAlpha(c_.plateHighlight, 110) : c_.plateShadow;
    p.setPen(lightEdge);
    p.drawLine(r.left() + inset, r.top() + 1, r.right() - inset, r.top() + 1);
    p.drawLine(r.left() + 1, r.top() + inset, r.left() + 1, r.bottom() - inset);
    p.setPen(darkEdge);
    p.drawLine(r.left() + inset, r.bottom() - 1, r.right() - inset, r.bottom() - 1);
    p.drawLine(r.right() - 1, r.top() + inset, r.right() - 1, r.bottom() - inset);
    if (down) {
        // A held plate sinks: a second shadow line under the top edge.
        p.setPen(withAlpha(c_.plateShadow, 120));
        p.drawLine(r.left() + inset, r.top() + 2, r.right() - inset, r.top() + 2);
    }

    // The border goes on last because it covers the antialiased rim of the fill.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(c_.plateBorder, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);
}

// Glyphs are designed round the origin in units of size, with y pointing down, and the transform
// places and enlarges them. With size 16 the Play triangle reaches from 5.6 pixels left of centre
// to 8.8 right. Pen widths are scaled too, so a stroke of 0.14 becomes about 2.2 pixels.
void SkinPainter::paintGlyph(QPainter& p, Glyph glyph, const QPointF& centre, double size,
                             const QColor& colour) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(centre);
    p.scale(size, size);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The tip lies on the horizontal axis and the base is upright at baseX, so the triangle points
    // right when tipX is the larger and left when it is the smaller. It relies on the current
    // brush being the glyph colour.
    auto triangle = [&](double tipX, double baseX, double half) {
        p.drawPolygon(QPolygonF() << QPointF(baseX, -half) << QPointF(baseX, half) << QPointF(tipX, 0));
    };
    // Switches from filled shapes to outlines and clears the brush. A case that fills something
    // afterwards has to put the pen and brush back itself.
    auto stroke = [&](double width) {
        QPen pen(colour, width);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
    };
    switch (glyph) {
    case Glyph::Play:
        triangle(0.55, -0.35, 0.5);
        break;
    case Glyph::Pause:
        p.drawRect(QRectF(-0.4, -0.5, 0.3, 1.0));
        p.drawRect(QRectF(0.1, -0.5, 0.3, 1.0));
        break;
    case Glyph::Stop:
        p.drawRect(QRectF(-0.42, -0.42, 0.84, 0.84));
        break;
    // The parts touch end to end: the bar stops at -0.46 where the first tip begins, and its base
    // at 0.06 is the tip of the second triangle. Next uses the same numbers mirrored.
    case Glyph::Previous:
        p.drawRect(QRectF(-0.62, -0.42, 0.16, 0.84));
        triangle(-0.46, 0.06, 0.42);
        triangle(0.06, 0.58, 0.42);
        break;
    case Glyph::Next:
        p.drawRect(QRectF(0.46, -0.42, 0.16, 0.84));
        triangle(0.46, -0.06, 0.42);
        triangle(-0.06, -0.58, 0.42);
        break;
    case Glyph::Playlist:
        for (int i = 0; i < 3; ++i) {
            // Rows start at -0.42, -0.06 and 0.30. The bar is 0.04 thinner than the square before
            // it, so an offset of 0.02 centres the two on each other.
            const double y = -0.42 + 0.36 * i;
            p.drawRect(QRectF(-0.55, y, 0.18, 0.18));
            p.drawRect(QRectF(-0.25, y + 0.02, 0.8, 0.14));
        }
        break;
    case Glyph::Repeat: {
        stroke(0.14);
        QPainterPath loop;
        // The loop runs left along the top, down round the left end, right along the bottom and up
        // round the right end, where it stops at 0.44. That leaves the top open between 0.05 and
        // 0.44.
        loop.moveTo(0.05, -0.3);
        loop.lineTo(-0.3, -0.3);
        loop.arcTo(QRectF(-0.58, -0.3, 0.28, 0.6), 90, 180);
        loop.lineTo(0.3, 0.3);
        loop.arcTo(QRectF(0.3, -0.3, 0.28, 0.6), -90, 180);
        p.drawPath(loop);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // The arrowhead sits on the open start of the loop and points right into the gap; its tip
        // at 0.3 stops short of the loop's other end.
        p.drawPolygon(QPolygonF() << QPointF(0.02, -0.52) << QPointF(0.02, -0.08) << QPointF(0.3, -0.3));
        break;
    }
    case Glyph::Shuffle: {
        stroke(0.13);
        QPainterPath a, b;
        a.moveTo(-0.6, -0.3);
        a.cubicTo(-0.1, -0.3, -0.05, 0.3, 0.32, 0.3);
        b.moveTo(-0.6, 0.3);
        b.cubicTo(-0.1, 0.3, -0.05, -0.3, 0.32, -0.3);
        p.drawPath(a);
        p.drawPath(b);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.translate(0, -0.3);
        // triangle() draws only on the axis, so the origin is moved instead: up by 0.3, then down
        // by 0.6 to end at +0.3. The base at 0.3 overlaps the curve's end at 0.32, so no gap opens
        // between them.
        triangle(0.62, 0.3, 0.2);
        p.translate(0, 0.6);
        triangle(0.62, 0.3, 0.2);
        break;
    }
    case Glyph::Minimize:
        p.drawRect(QRectF(-0.5, 0.2, 1.0, 0.3));
        break;
    case Glyph::Close: {
        QPen pen(colour, 0.26);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(QPointF(-0.45, -0.45), QPointF(0.45, 0.45));
        p.drawLine(QPointF(-0.45, 0.45), QPointF(0.45, -0.45));
        break;
    }
    }
    // Undoes the translation and scaling as well as the pen and brush; without it, whatever the
    // caller draws next would be scaled too.
    p.restore();
}

// The indicator light of a toggle: dark when off, glowing when lit.
void SkinPainter::paintLight(QPainter& p, const QRectF& r, bool lit) const
{
    p.setRenderHint(QPainter::Antialiasing, true);
    if (lit) {
        // The glow goes under the lamp and spills outside r. For a lamp of 12 by 2.5 the ellipse
        // has radii 10.8 and 5.25; the extra 3 gives a thin lamp some glow above and below as
        // well.
        QRadialGradient glow(r.center(), std::max(r.width(), r.height()) * 0.9);
        glow.setColorAt(0, withAlpha(c_.ledOn, 150));
        glow.setColorAt(1, withAlpha(c_.ledOn, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(r.center(), r.width() * 0.9, r.height() * 0.9 + 3);
    }
    p.setPen(QPen(lit ? shifted(c_.ledOn, -60) : shifted(c_.ledOff, -40), 0.8));
    p.setBrush(lit ? c_.ledOn : c_.ledOff);
    p.drawRoundedRect(r, 1, 1);
    if (lit) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(Qt::white, 140));
        p.drawRect(QRectF(r.left() + 1, r.top() + 0.5, r.width() - 2, 0.8));
    }
}

// Cuts the button's place out of the background and paints the plate, glyph and light on that
// copy; the background itself stays unchanged. Look holds either held or lit, not both, so a
// toggle drawn as Down shows its light dark.
QImage SkinPainter::glyphButton(const QImage& background, const QRect& place, Glyph glyph,
                                Look look, bool toggle) const
{
    QImage image = background.copy(place);
    QPainter p(&image);
    const QRect r(QPoint(0, 0), place.size());
    // Buttons lower than 16 pixels get a fixed small radius and a glyph of half their height, for
    // example 6 for a height of 12; larger ones use the sizes of the look.
    const double radius = place.height() < 16 ? 2 : look_.shape.plateRadius;
    paintPlate(p, r, look, c_.plateTop, c_.plateBottom, radius);

    const int drop = look == Look::Down ? 1 : 0;
    const bool small = place.height() < 16;
    const double size = small ? place.height() * 0.5 : look_.shape.glyphSize;
    QPointF centre(r.width() / 2.0, r.height() / 2.0 + drop);
    // A toggle's glyph moves up two pixels to make room for the light along the lower edge.
    if (toggle)
        centre.ry() -= 2;
    const QColor colour = look == Look::On ? c_.glyphLit : c_.glyph;
    // As with engraved text, the emboss copy must come first, so that the coloured glyph covers
    // all but its lower rim.
    paintGlyph(p, glyph, centre + QPointF(0, 1), size, c_.glyphEmboss);
    paintGlyph(p, glyph, centre, size, colour);
    if (toggle) {
        const double lw = 12, lh = 2.5;
        // The light is centred and takes the same drop as the glyph, so both sink together. On a
        // button 24 high and not held it covers 18.5 to 21 from the top.
        paintLight(p, QRectF((r.width() - lw) / 2.0, r.height() - 5.5 + drop, lw, lh),
                   look == Look::On);
    }
    return image;
}

QImage SkinPainter::captionButton(const QImage& background, const QRect& place,
                                  const QString& caption, Look look, bool toggle) const
{
    QImage image = background.copy(place);
    QPainter p(&image);
    const QRect r(QPoint(0, 0), place.size());
    paintPlate(p, r, look, c_.plateTop, c_.plateBottom, look_.shape.plateRadius);
    const int drop = look == Look::Down ? 1 : 0;
    QRect text = r.translated(0, drop);
    if (toggle) {
        paintLight(p, QRectF(6, (r.height() - 5) / 2.0 + drop, 5, 5), look == Look::On);
        // setLeft moves only the left edge, so the caption is centred in the space that remains.
        // The light ends at 11, which leaves a gap of at least three pixels.
        text.setLeft(14);
    }
    const QColor colour = look == Look::On ? c_.glyphLit : c_.glyph;
    paintEngravedText(p, text, Qt::AlignCenter, caption, pictureFont(look_.shape.captionPixels, true),
                      colour, c_.glyphEmboss);
    return image;
}

// The filled and empty pictures differ only in the face of the groove. Its position and outline
// are the same in both, so they match when parts of each stand side by side.
QImage SkinPainter::horizontalTrack(const QImage& background, const QRect& place, bool filled) const
{
    QImage image = background.copy(place);
    QPainter p(&image);
    const int g = look_.shape.grooveHeight;
    // The division is between integers, so the groove starts on a whole pixel: a height of 15 with
    // a groove of 4 gives row 5.
    const QRectF groove(1, (place.height() - g) / 2, place.width() - 2, g);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Light lip under the groove, then the groove, then its dark upper edge.
    p.setPen(Qt::NoPen);
    p.setBrush(c_.grooveLight);
    p.drawRoundedRect(groove.translated(0, 1), g / 2.0, g / 2.0);
    if (filled) {
        QLinearGradient fill(0, groove.top(), 0, groove.bottom());
        fill.setColorAt(0, c_.fillTop);
        fill.setColorAt(1, c_.fillBottom);
        p.setBrush(fill);
    } else {
        p.setBrush(c_.grooveFace);
    }
    p.setPen(QPen(c_.grooveDark, 1));
    p.drawRoundedRect(groove.adjusted(0.5, 0.5, -0.5, -0.5), g / 2.0, g / 2.0);
    return image;
}

QImage SkinPainter::horizontalKnob(const QImage& background, const QRect& place, QSize knob) const
{
    // Under the knob's rounded corners lies plain metal of the slider's rows, the same in every
    // column, so the corners match wherever the knob stands.
    const QRect under(place.left() + place.width() / 2, place.top() + (place.height() - knob.height()) / 2,
                      knob.width(), knob.height());
    // Rows do differ from one another, so the sample has to be taken at the knob's own height: a
    // knob 12 high on a slider 16 high starts two rows down. The sampled stretch must hold bare
    // metal, as anything painted there would show in the corners.
    QImage image = background.copy(under);
    QPainter p(&image);
    const QRect r(QPoint(0, 0), knob);
    paintPlate(p, r, Look::Up, c_.knobTop, c_.knobBottom, 3);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(c_.knobBorder);
    // This goes over the plate's own border and replaces its colour along the edge.
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    // Centre mark in the accent colour.
    const int cx = knob.width() / 2 - 1;
    // A mark two pixels wide is centred on an even width: for 16 columns it takes 7 and 8, and the
    // side lines below fall on 4 and 11, equally far from both ends.
    p.fillRect(QRect(cx, 3, 2, knob.height() - 6), c_.knobMark);
    if (knob.width() >= 14) {
        p.setPen(c_.plateShadow);
        p.drawLine(cx - 3, 4, cx - 3, knob.height() - 5);
        p.drawLine(cx + 4, 4, cx + 4, knob.height() - 5);
    }
    return image;
}

// No background is needed, because the trough fills its whole rectangle with its own colour and
// has no rounded corners to blend.
QImage SkinPainter::verticalTrack(QSize size, bool filled) const
{
    QImage image = opaqueImage(size, filled ? c_.troughFill : c_.troughFace);
    QPainter p(&image);
    const int cx = size.width() / 2 - 1;
    p.setPen(c_.grooveDark);
    p.drawLine(cx, 3, cx, size.height() - 4);
    p.setPen(filled ? shifted(c_.troughFill, 24) : c_.grooveLight);
    p.drawLine(cx + 1, 3, cx + 1, size.height() - 4);
    p.setPen(c_.grooveDark);
    p.drawLine(0, 0, size.width() - 1, 0);
    p.drawLine(0, 0, 0, size.height() - 1);
    // The light edges start at 1, so the dark top and left lines keep the corner pixels they
    // share.
    p.setPen(filled ? shifted(c_.troughFill, 16) : shifted(c_.troughFace, 16));
    p.drawLine(1, size.height() - 1, size.width() - 1, size.height() - 1);
    p.drawLine(size.width() - 1, 1, size.width() - 1, size.height() - 1);
    return image;
}

QImage SkinPainter::verticalKnob(QSize size) const
{
    // The track shows above the knob and the fill below it: the corners take their colours.
    QImage image = opaqueImage(size, c_.troughFace);
    QPainter p(&image);
    // Subtracting the half rather than halving again covers the odd row: a knob 15 high has 7 rows
    // of track colour and 8 of fill colour.
    p.fillRect(QRect(0, size.height() / 2, size.width(), size.height() - size.height() / 2), c_.troughFill);
    const QRect r(QPoint(0, 0), size);
    paintPlate(p, r, Look::Up, c_.knobTop, c_.knobBottom, 2);
    p.setRenderHint(QPainter::Antialiasing, false);
    const int cy = size.height() / 2;
    // The middle mark is two rows thick and the outer ones are one. On a knob 20 high they lie on
    // rows 5, 9 to 10, and 13.
    for (int dy : {-4, 0, 4}) {
        p.setPen(dy == 0 ? c_.knobMark : c_.plateShadow);
        p.drawLine(3, cy + dy - 1, size.width() - 4, cy + dy - 1);
        if (dy == 0)
            p.drawLine(3, cy, size.width() - 4, cy);
    }
    return image;
}

// A faint dotted grid: a line every 13 columns, quarter lines across, the middle a bit stronger.
void SkinPainter::paintScopeGrid(QImage& image, bool dim) const
{
    const int w = image.width(), h = image.height();
    // The dim version moves the line colours 45% of the way back towards the scope's background.
    const QColor grid = dim ? mix(c_.scopeBack, c_.scopeGrid, 0.55) : c_.scopeGrid;
    const QColor axis = dim ? mix(c_.scopeBack, c_.scopeAxis, 0.55) : c_.scopeAxis;
    for (int x = 12; x < w - 1; x += 13)
        for (int y = 1; y < h; y += 2)
            image.setPixel(x, y, grid.rgb());
    for (int q = 1; q < 4; ++q) {
        // Multiplying before dividing keeps the quarters even: a height of 30 gives rows 7, 15 and
        // 22. The middle line is solid from column 0, while the others set every second pixel.
        const int y = q * h / 4;
        const QColor colour = q == 2 ? axis : grid;
        for (int x = q == 2 ? 0 : 1; x < w; x += q == 2 ? 1 : 2)
            image.setPixel(x, y, colour.rgb());
    }
}

// Modes outside 1 to 5 all get the "SCOPE OFF" picture. Pixels are set directly in the fixed
// cases, so the scope must be large enough for them: the ticks of mode 2 need at least five rows.
QImage SkinPainter::scopeBackground(int mode) const
{
    const QSize size = look_.main.scope.size();
    QImage image = opaqueImage(size, c_.scopeBack);
    const int w = size.width(), h = size.height();
    switch (mode) {
    case 1:  // oscilloscope
        paintScopeGrid(image, false);
        break;
    case 2: {  // vertical sample lines grow from the middle: an axis with ticks, level lines
        for (int q : {1, 3})
            for (int x = 1; x < w; x += 2)
                image.setPixel(x, q * h / 4, c_.scopeGrid.rgb());
        for (int x = 0; x < w; ++x)
            image.setPixel(x, h / 2, c_.scopeAxis.rgb());
        for (int x = 6; x < w; x += 13)
            for (int y = h / 2 - 2; y <= h / 2 + 2; ++y)
                image.setPixel(x, y, c_.scopeAxis.rgb());
        break;
    }
    case 3: {  // two level bars at rows 2 and 16: dark segments where the lit ones will be
        const QColor slot = mix(c_.scopeBack, c_.scopeGrid, 0.8);
        // The slots are as high as the picture from scopeBar and use the same rhythm of three
        // columns and a gap. The two line up when that picture is placed at column 2.
        for (int top : {2, 16})
            for (int x = 2; x < w; x += 4)
                for (int y = top; y < top + 12 && y < h; ++y)
                    for (int dx = 0; dx < 3 && x + dx < w; ++dx)
                        image.setPixel(x + dx, y, slot.rgb());
        break;
    }
    case 4: {  // twenty peak bars: dim segments in each bar's column
        const double twipsPerPixel = 15.0;
        // The bars are laid out in twips and then rounded inwards, so only whole pixels inside a
        // bar are set. A scope 150 wide gives a step of 112: the first bar covers columns 2 to 5
        // and the second 9 to 12.
        const int step = int((w * twipsPerPixel) / 20);
        for (int k = 0; k < 20; ++k) {
            const int x1 = int(std::ceil((step * k + 20) / twipsPerPixel));
            const int x2 = int(std::floor((step * k + step - 30) / twipsPerPixel));
            for (int y = h - 2; y >= 1; y -= 3)
                for (int x = x1; x <= x2 && x < w; ++x)
                    image.setPixel(x, y, c_.scopeGrid.rgb());
        }
        break;
    }
    case 5: {  // scrolling level trace: level lines and a base line
        for (int q = 1; q < 4; ++q)
            for (int x = 1; x < w; x += 2)
                image.setPixel(x, q * (h - 2) / 4, c_.scopeGrid.rgb());
        for (int x = 0; x < w; ++x)
            image.setPixel(x, h - 2, c_.scopeAxis.rgb());
        break;
    }
    default: {  // off
        paintScopeGrid(image, true);
        QPainter p(&image);
        QFont font = pictureFont(9, true);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        p.setFont(font);
        p.setPen(c_.scopeText);
        p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, "SCOPE OFF");
        break;
    }
    }
    return image;
}

// The colour depends on the column, not on a level, so the picture shows a full bar and its left
// part alone gives a lower level. The scope must be at least two columns wide, as the position is
// divided by w - 1.
QImage SkinPainter::scopeBar() const
{
    const int w = look_.main.scope.width(), h = 12;
    QImage image = opaqueImage(QSize(w, h), c_.barGap);
    for (int x = 0; x < w; ++x) {
        if (x % 4 == 3)
            continue;  // gap between segments
        const double t = double(x) / (w - 1);
        // The first 65% runs from low to mid and the rest from mid to high. Both halves give
        // barMid at 0.65, so there is no jump; t = 0.325 is halfway between low and mid.
        const QColor base = t < 0.65 ? mix(c_.barLow, c_.barMid, t / 0.65)
                                     : mix(c_.barMid, c_.barHigh, (t - 0.65) / 0.35);
        for (int y = 0; y < h; ++y) {
            // The lower six rows are darkened to 82%, which gives the flat segments some
            // roundness.
            const double shade = y < h / 2 ? 1.0 : 0.82;
            image.setPixel(x, y, QColor::fromRgbF(float(base.redF() * shade), float(base.greenF() * shade),
                                                  float(base.blueF() * shade)).rgb());
        }
    }
    return image;
}

// Both words are drawn in both pictures and only their colours change places, so nothing moves
// when the indicator switches.
QImage SkinPainter::stereoMono(const QImage& background, const QRect& place, bool stereo) const
{
    QImage image = background.copy(place);
    QPainter p(&image);
    QFont font = pictureFont(8, true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    p.setFont(font);
    const QRect r(QPoint(0, 0), place.size());
    p.setPen(stereo ? c_.indicatorDim : c_.indicatorLit);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, "MONO");
    p.setPen(stereo ? c_.indicatorLit : c_.indicatorDim);
    p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, "STEREO");
    return image;
}

QImage SkinPainter::columnsStrip() const
{
    const PlaylistLayout& l = look_.playlist;
    const QSize size = l.columns.size();
    QImage image = opaqueImage(size, c_.headerBottom);
    QPainter p(&image);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, c_.headerTop);
    fill.setColorAt(1, c_.headerBottom);
    p.fillRect(QRect(QPoint(0, 0), size), fill);
    p.setPen(c_.headerLine);
    p.drawLine(0, size.height() - 1, size.width() - 1, size.height() - 1);

    struct Column { const char* caption; int width; int flags; };
    const Column columns[] = {
        {"Artist & Title", l.columnArtistTitle, Qt::AlignLeft},
        {"Album", l.columnAlbum, Qt::AlignLeft},
        {"Genre", l.columnGenre, Qt::AlignLeft},
        {"Length", l.columnTime, Qt::AlignRight},
    };
    p.setFont(pictureFont(10, false));
    int x = 0;
    // x holds the left edge of the current column and moves on by its width before the separator
    // is drawn. With a first column of 200 the dark line lies at 199 and the light one at 200, and
    // the next caption starts at 205.
    for (const Column& col : columns) {
        p.setPen(c_.headerText);
        p.drawText(QRect(x + 5, 0, col.width - 10, size.height() - 1), col.flags | Qt::AlignVCenter,
                   col.caption);
        x += col.width;
        p.setPen(c_.headerLine);
        p.drawLine(x - 1, 3, x - 1, size.height() - 4);
        p.setPen(c_.headerTop);
        p.drawLine(x, 3, x, size.height() - 4);
    }
    return image;
}

QImage SkinPainter::aboutLogo(QSize size) const
{
    QImage image = opaqueImage(size, c_.metalBottom);
    paintMetal(image);
    QPainter p(&image);
    // Each part hangs from the one above it. A plate 200 high and at least 56 wide has its display
    // on rows 6 to 93, the button on 103 to 140, "TAV" from 148 and "PLAYER" on 168 to 178; a much
    // lower plate would cut off the name.
    const int w = size.width(), h = size.height();

    // The display: a scope trace of both channels over the faint grid, level bars under it.
    const QRect display(6, 6, w - 12, h * 44 / 100);
    paintPanel(p, display);
    // The bottom 45% of the display is left for the level bars: a display 100 high gets a trace of
    // 50 rows after the 5 at the top.
    const QRect scope = display.adjusted(4, 5, -4, -display.height() * 45 / 100);
    // The trace gets an image of its own because paintScopeGrid counts its lines from the image's
    // corner.
    QImage trace = opaqueImage(scope.size(), c_.scopeBack);
    paintScopeGrid(trace, false);
    {
        // The inner block ends this painter before the finished trace is copied into the logo.
        QPainter t(&trace);
        t.setRenderHint(QPainter::Antialiasing, true);
        const double mid = (trace.height() - 1) / 2.0;
        const struct { QColor colour; double phase, amplitude, cycles; } channels[] = {
            {c_.scope1Left, 0.0, 0.78, 2.0},
            {c_.scope1Right, 1.9, 0.55, 3.0},
        };
        for (const auto& channel : channels) {
            QPainterPath wave;
            for (int x = 0; x < trace.width(); ++x) {
                const double a = 2 * M_PI * channel.cycles * x / (trace.width() - 1) + channel.phase;
                // The last factor swells between 0.5 and 1, so the curve reaches at most amplitude
                // times mid from the middle and stays inside the trace. It is subtracted because y
                // grows downwards.
                const double y = mid - mid * channel.amplitude * std::sin(a) * (0.75 + 0.25 * std::cos(a / 3));
                if (x == 0)
                    wave.moveTo(x, y);
                else
                    wave.lineTo(x, y);
            }
            t.setPen(QPen(channel.colour, 1.2));
            t.drawPath(wave);
        }
    }
    p.drawImage(scope.topLeft(), trace);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(c_.panelSeparator);
    p.drawRect(scope.adjusted(-1, -1, 0, 0));

    // Two level bars in the colours of the bar picture: segments of two lit columns and a gap.
    const int barTop = scope.bottom() + 5;
    const int barHeight = 5;
    // The bars share the rest of the display evenly but start at least 8 rows apart, so three rows
    // stay free between them even when space is short: 30 rows left give a step of 15, 10 give 8.
    const int barStep = std::max(barHeight + 3, (display.bottom() - 4 - barTop) / 2);
    const double levels[] = {0.82, 0.64};
    for (int k = 0; k < 2; ++k) {
        const int y = barTop + k * barStep;
        for (int x = 0; x < scope.width(); ++x) {
            if (x % 3 == 2)
                continue;
            const double t = double(x) / (scope.width() - 1);
            const QColor lit = t < 0.65 ? mix(c_.barLow, c_.barMid, t / 0.65)
                                        : mix(c_.barMid, c_.barHigh, (t - 0.65) / 0.35);
            // Columns beyond the level keep the dark slot colour of scope mode 3, so the unlit
            // part of the bar still shows.
            const QColor colour = t <= levels[k] ? lit : mix(c_.scopeBack, c_.scopeGrid, 0.8);
            p.fillRect(QRect(scope.left() + x, y, 1, barHeight), colour);
        }
    }

    // The round Play button, lit.
    const int diameter = std::min(w - 18, 38);
    const QRect button((w - diameter) / 2, display.bottom() + 10, diameter, diameter);
    // A radius of half the side turns the square plate into a disc. The plate is drawn as Up; only
    // the glyph's colour makes the button look lit.
    paintPlate(p, button, Look::Up, c_.plateTop, c_.plateBottom, diameter / 2.0);
    // The Play triangle's centre of mass lies slightly towards its base, 0.05 of its size left of
    // the origin, so moving it right makes it look centred in the disc.
    const QPointF centre(button.center().x() + 2.5, button.center().y() + 0.5);
    paintGlyph(p, Glyph::Play, centre + QPointF(0, 1), diameter * 0.42, c_.glyphEmboss);
    paintGlyph(p, Glyph::Play, centre, diameter * 0.42, c_.glyphLit);

    // The name, engraved: TAV large, PLAYER under it.
    QFont large = pictureFont(17, true);
    large.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    const int nameTop = button.bottom() + 8;
    paintEngravedText(p, QRect(0, nameTop, w, 20), Qt::AlignHCenter | Qt::AlignVCenter, "TAV", large,
                      c_.engraveText, c_.engraveEmboss);
    QFont small = pictureFont(8, true);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    paintEngravedText(p, QRect(0, nameTop + 20, w, 11), Qt::AlignHCenter | Qt::AlignVCenter, "PLAYER", small,
                      c_.engraveText, c_.engraveEmboss);
    return image;
}

}  // namespace skingen
