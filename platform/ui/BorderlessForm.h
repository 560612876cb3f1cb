#pragma once
// A borderless top-level window whose inside is measured in pixels and whose picture shows
// unscaled from the top-left corner over the back colour. It reports its own mouse (MouseControl.h)
// and keys (virtual-key codes, ControlEvents.h), its activation as GotFocus and its closing as
// Unload.
//
// A derived window connects its controls' events, and its own, to its handlers in its
// constructor with ui::ConnectHandler (Handlers.h).

#include "platform/ui/MouseControl.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <utility>

namespace ui {

class BorderlessForm : public MouseControl {
    Q_OBJECT
public:
    // tool: a window that stays out of the taskbar.
    explicit BorderlessForm(bool tool, QWidget* parent = nullptr);

    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);

    QColor BackColor() const { return backColor_; }
    void SetBackColor(const QColor& color);

    // Outer edges and size in twips (15 to a pixel). A setter returns false, and changes nothing,
    // for a value that no window can take: not a number, a place beyond -32768 to 32767 pixels, a
    // size below 0 or above 32767 pixels.
    double LeftTwips() const;
    double TopTwips() const;
    double WidthTwips() const;
    double HeightTwips() const;
    bool SetLeftTwips(double twips);
    bool SetTopTwips(double twips);
    bool SetWidthTwips(double twips);
    bool SetHeightTwips(double twips);

    // True once the window has been closed (its Unload has run).
    bool Unloaded() const { return unloaded_; }

signals:
    // A key that reached the window itself, not one of its controls.
    void KeyDown(int KeyCode, int Shift);
    void GotFocus();
    // The window is closing; it never cancels.
    void Unload();

protected:
    // A new control of the window at its design place, with its name as its object name; `args`
    // go to the control's constructor before the window, its parent.
    template <class Control, class... Args>
    Control* MakeControl(const char* name, const QRect& place, Args&&... args)
    {
        auto* control = new Control(std::forward<Args>(args)..., this);
        control->setObjectName(QString::fromLatin1(name));
        control->setGeometry(place);
        return control;
    }

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QImage picture_;
    QColor backColor_;
    bool unloaded_ = false;
};

} // namespace ui
