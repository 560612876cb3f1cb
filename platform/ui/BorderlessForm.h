#pragma once
// A borderless top-level window whose inside is measured in pixels and whose picture shows
// unscaled from the top-left corner over the back colour. It reports its own mouse (MouseControl.h)
// and keys (virtual-key codes, ControlEvents.h), its activation as GotFocus and its closing as
// Unload.
//
// Event handlers are connected by name: after the derived window has built its controls it calls
// ConnectEventHandlers(), which connects every slot of the window named <control>_<event> to the
// signal <event> of the child object whose objectName is <control>; "Form" names the window
// itself, and the event "Timer" of a QTimer is its timeout(). A slot may take fewer arguments than
// the signal. A slot with such a name that matches no control event is reported with qWarning.

#include "platform/ui/MouseControl.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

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
    // A new control of the window at its design place, named so that ConnectEventHandlers finds it.
    template <class Control>
    Control* MakeControl(const char* name, const QRect& place)
    {
        auto* control = new Control(this);
        control->setObjectName(QString::fromLatin1(name));
        control->setGeometry(place);
        return control;
    }

    // Connects the handler slots by name (see above). Call once, at the end of the constructor of
    // the most derived window.
    void ConnectEventHandlers();

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QImage picture_;
    QColor backColor_;
    bool unloaded_ = false;
};

// Connects the slots of receiver named <control>_<event> to the signals of its children (see
// above); returns the number of connections made.
int ConnectHandlersByName(QObject* receiver, const QMetaObject* upTo);

} // namespace ui
