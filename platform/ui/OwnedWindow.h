#pragma once
// Windows that belong to another window of the program without being its Qt child: they stay
// above their owner and are minimized and restored with it, while the owner stays usable, and a
// disabled owner does not disable them. And the program's own notion of activation: a window is
// "activated" when it becomes the active window coming from another window of this program, or
// when it is shown the first time, not when the user comes back to it from another program nor
// when the focus comes back from a pop-up (a drop-down list, a menu, a tool tip).

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

namespace ui {

// Ties `window` to `owner`'s top-level window (transient for it), shows it without making it modal,
// brings it to the front and activates it. A window that is already shown only comes to the front
// and is activated again. A null owner shows the window on its own.
void ShowOwned(QWidget* window, QWidget* owner);

// Emits Activated() for `window` by the rule above. The window must be a top-level widget; the
// watch is a child of it and goes with it.
class ActivationWatch : public QObject {
    Q_OBJECT
public:
    explicit ActivationWatch(QWidget* window);

signals:
    void Activated();

private:
    void FocusWindowChanged(QWindow* now);

    QPointer<QWidget> window_;
    QPointer<QWindow> previous_;
    bool activatedOnce_ = false;
};

} // namespace ui
