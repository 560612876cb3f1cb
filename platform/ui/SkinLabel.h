#pragma once
// A transparent text label: plain text only (no rich text, no access keys), words wrapped at the
// label's width, text from the top edge, horizontal alignment 0 left, 1 right, 2 centred. The
// mouse passes through to the window beneath (its tooltip still shows). A drop target when
// OLEDropMode is 1.

#include <QLabel>

class QMimeData;

namespace ui {

class SkinLabel : public QLabel {
    Q_OBJECT
public:
    explicit SkinLabel(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    // A caption equal to the one shown changes nothing and repaints nothing.
    void SetCaption(const QString& text)
    {
        if (text != this->text())
            setText(text);
    }

    // 0 left, 1 right, 2 centred; false (and no change) for any other value.
    int Alignment() const { return alignment_; }
    bool SetAlignment(int alignment);

    // Text colour as a colour value (red in the low byte).
    uint32_t ForeColor() const { return foreColor_; }
    void SetForeColor(uint32_t color);

    // The font's name, size in points, boldness and slant, each set on its own.
    QString FontName() const { return font().family(); }
    void SetFontName(const QString& name);
    double FontSize() const { return fontSize_; }
    // False (and no change) for a size outside 0 to 2160 points; 0 gives the smallest size.
    bool SetFontSize(double points);
    void SetFontBold(bool bold);
    void SetFontItalic(bool italic);

    int OLEDropMode() const { return dropMode_; }
    void SetOLEDropMode(int mode);

signals:
    void OLEDragDrop(const QMimeData* Data, int Effect, int Button, int Shift, float X, float Y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int alignment_ = 0;
    uint32_t foreColor_ = 0;
    double fontSize_ = 8.25;
    int dropMode_ = 0;
};

} // namespace ui
