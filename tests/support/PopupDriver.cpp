#include "PopupDriver.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

namespace testsupport {

namespace {
constexpr int TickMs = 10;
} // namespace

PopupDriver::PopupDriver(std::vector<Step> steps, int timeoutMs) : steps_(std::move(steps)), timeoutMs_(timeoutMs)
{
    timer_.setInterval(TickMs);
    connect(&timer_, &QTimer::timeout, this, &PopupDriver::Tick);
    timer_.start();
}

QMenu* MenuShowing(QAction* item)
{
    if (!item)
        return nullptr;
    for (QObject* object : item->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(object); menu && menu->isVisible())
            return menu;
    return nullptr;
}

bool PopupDriver::Finish()
{
    (void)QTest::qWaitFor([this] { return (Done() || !timer_.isActive()) && !QApplication::activePopupWidget(); },
                    timeoutMs_ + 1000);
    return Done();
}

void PopupDriver::Tick()
{
    waitedMs_ += TickMs;
    if (Done()) {
        timer_.stop();
        return;
    }
    if (waitedMs_ > timeoutMs_) {
        // The code under test opened no menu, or another one: close what is open and give up.
        timer_.stop();
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        return;
    }
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!open)
        return;
    const Step& step = steps_[next_];
    // A click waits for the menu that shows its item (a submenu opens a moment after its item
    // was clicked).
    QMenu* target = step.Item ? MenuShowing(step.Item) : open;
    if (!target)
        return;
    ++next_;
    Seen << target;
    SeenAt << target->pos();
    TakeStep(target, step);
}

void PopupDriver::TakeStep(QMenu* menu, const Step& step)
{
    if (step.Button != Qt::NoButton) {
        // Sent where the press was; the open pop-up takes it.
        if (step.ReleaseOn)
            QTest::mouseRelease(step.ReleaseOn, step.Button, {}, step.At);
        return;
    }
    if (!step.Item) {
        QTest::keyClick(menu, step.Key);
        return;
    }
    const QPoint centre = menu->actionGeometry(step.Item).center();
    // The pointer comes over the item first, as a hand moves it there.
    QTest::mouseMove(menu, centre - QPoint(0, 1));
    QTest::mouseMove(menu, centre);
    QTest::mouseClick(menu, Qt::LeftButton, {}, centre);
}

} // namespace testsupport
