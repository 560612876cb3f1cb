#pragma once
// A user's hand in the pop-up menus that the code under test opens: each step waits until a pop-up
// menu is open and then presses a key in it (an access key, Enter, Escape, an arrow), clicks one
// of its items with the left button, or lets go of the button that pressed it open. The steps run from the event loop, so that they reach a menu
// whose own loop holds the code that popped it up.
//
// A driver that has not taken all of its steps within its time closes every open pop-up, so that a
// test fails instead of hanging.

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <QTimer>

#include <Qt>
#include <vector>

class QAction;
class QMenu;

namespace testsupport {

class PopupDriver : public QObject {
public:
    struct Step {
        Qt::Key Key = Qt::Key_unknown; // a key pressed in the menu that is open
        QAction* Item = nullptr;       // else the item clicked, in the menu that shows it
        // else the release of this button, over this point of this widget (the button that
        // pressed the menu open goes up while the menu shows)
        QPointer<QWidget> ReleaseOn;
        Qt::MouseButton Button = Qt::NoButton;
        QPoint At;
    };
    static Step Key(Qt::Key key) { return Step{key, nullptr, {}, Qt::NoButton, {}}; }
    static Step Click(QAction* item) { return Step{Qt::Key_unknown, item, {}, Qt::NoButton, {}}; }
    static Step Release(QWidget* on, Qt::MouseButton button, QPoint at)
    {
        return Step{Qt::Key_unknown, nullptr, on, button, at};
    }

    // Starts watching at once; the steps are taken as pop-ups open.
    explicit PopupDriver(std::vector<Step> steps, int timeoutMs = 10000);

    // Every step was taken.
    bool Done() const { return next_ == steps_.size(); }
    // Lets the event loop run until every step was taken and no pop-up is open any more, or the
    // driver's time is up; then Done(). A menu that a press opens comes up once the press has
    // been delivered, so a test waits here for it.
    bool Finish();
    // The pop-up that was open at each step taken, in order.
    QList<QMenu*> Seen;
    // Where each of those pop-ups stood on the screen (its top-left corner) when it was acted in.
    QList<QPoint> SeenAt;

private:
    void Tick();
    void TakeStep(QMenu* open, const Step& step);

    std::vector<Step> steps_;
    size_t next_ = 0;
    QTimer timer_;
    int waitedMs_ = 0;
    int timeoutMs_;
};

// The visible menu that shows `item`, or nullptr.
QMenu* MenuShowing(QAction* item);

} // namespace testsupport
