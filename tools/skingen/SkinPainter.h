#pragma once
// Draws the pictures of one skin from its parameters. Controls that sit on a window are drawn
// over a copy of the window background at their place, so their rounded corners blend in and
// every picture stays opaque.

#include "SkinLook.h"

#include <QFont>
#include <QImage>
#include <QString>

class QPainter;
class QPointF;
class QRectF;

namespace skingen {

enum class Glyph { Previous, Play, Pause, Stop, Next, Playlist, Repeat, Shuffle, Minimize, Close };

// Up: released; Down: held (bevel inverted, content one pixel lower); On: a toggle that is lit.
enum class Look { Up, Down, On };

class SkinPainter {
public:
    explicit SkinPainter(const SkinLook& look);

    QImage mainBackground() const;
    QImage playlistBackground() const;

    // A plate with a glyph; toggles carry an indicator light under the glyph.
    QImage glyphButton(const QImage& background, const QRect& place, Glyph glyph, Look look,
                       bool toggle) const;
    // A plate with a caption (playlist buttons); with a light in front of it for a toggle.
    QImage captionButton(const QImage& background, const QRect& place, const QString& caption,
                         Look look, bool toggle) const;

    // Horizontal slider: the groove (filled or not) and the knob, over the background.
    QImage horizontalTrack(const QImage& background, const QRect& place, bool filled) const;
    QImage horizontalKnob(const QImage& background, const QRect& place, QSize knob) const;
    // Vertical slider: a trough with a centre groove, and a knob as wide as the trough.
    QImage verticalTrack(QSize size, bool filled) const;
    QImage verticalKnob(QSize size) const;

    // Scope backgrounds: modes 1 to 5, and 6 for the scope turned off.
    QImage scopeBackground(int mode) const;
    // The level bar picture of mode 3.
    QImage scopeBar() const;

    QImage stereoMono(const QImage& background, const QRect& place, bool stereo) const;
    QImage columnsStrip() const;

    // The program's logo for the about dialog, a tall plate of the skin's metal: an inset display
    // with a scope trace and level bars, a round Play button and the engraved program name.
    QImage aboutLogo(QSize size) const;

private:
    QFont pictureFont(int pixels, bool bold) const;
    void paintMetal(QImage& image) const;
    void paintTitle(QPainter& p, const QString& title, int rightLimit) const;
    void paintPanel(QPainter& p, const QRect& r) const;
    void paintInsetFrame(QPainter& p, const QRect& r) const;
    void paintPlate(QPainter& p, const QRect& r, Look look, const QColor& top,
                    const QColor& bottom, double radius) const;
    void paintGlyph(QPainter& p, Glyph glyph, const QPointF& centre, double size,
                    const QColor& colour) const;
    void paintLight(QPainter& p, const QRectF& r, bool lit) const;
    void paintEngravedText(QPainter& p, const QRect& r, int flags, const QString& text,
                           const QFont& font, const QColor& colour, const QColor& emboss) const;
    void paintScopeGrid(QImage& image, bool dim) const;

    const SkinLook& look_;
    const Palette& c_;
};

}  // namespace skingen
