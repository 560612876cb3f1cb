// Dragging the borderless main window by its background and its two drag images: the window
// follows the pointer, snaps to the work area's edges when snapping is on, and a right press
// pops up the main menu and never drags.

#include "test_buttons_fixture.h"

#include "PopupDriver.h"

#include "shared/WindowSnap.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

using mainui::Fixture;
using testsupport::PopupDriver;

namespace {

void SendMouse(QWidget* control, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPointF at)
{
    QMouseEvent event(type, at, control->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &event);
}

// A right press, which pops up the main menu; the menu is closed again with Escape. True when the
// main menu (and only it) popped up.
bool RightPress(QWidget* control, Qt::MouseButtons held, QPointF at)
{
    PopupDriver escape({PopupDriver::Key(Qt::Key_Escape)});
    SendMouse(control, QEvent::MouseButtonPress, Qt::RightButton, held, at);
    auto* main = qobject_cast<frmMain*>(control->window());
    frmMenus* menus = main ? main->PlaylistForm->MenusIfLoaded() : nullptr;
    return escape.Finish() && menus && escape.Seen == QList<QMenu*>{menus->menMain};
}

} // namespace

class TestDrag : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(f.Prepare()); }
    void init();
    void cleanup() { f.Stop(); }

    void followsThePointer_data();
    void followsThePointer();
    void snapsToTheWorkArea();
    void workAreaReadAtEveryPress();
    void rightButtonNeverDrags();
    void releaseOnAnySurfaceEnds();
    void focusGoesToTheKeyBox();
    void realPointerMoves();

private:
    frmMain& main() { return *f.main; }
    QWidget* Surface(const QString& name)
    {
        return name == "Form" ? static_cast<QWidget*>(&main()) : main().findChild<QWidget*>(name);
    }
    Fixture f;
};

void TestDrag::init()
{
    f.Start();
    main().move(100, 100);
    main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&main()));
    QCOMPARE(main().pos(), QPoint(100, 100));
}

void TestDrag::followsThePointer_data()
{
    QTest::addColumn<QString>("surface");
    QTest::addColumn<int>("button");
    QTest::newRow("background, left") << "Form" << int(Qt::LeftButton);
    QTest::newRow("imgDropdown, left") << "imgDropdown" << int(Qt::LeftButton);
    QTest::newRow("imgDropdown2, middle") << "imgDropdown2" << int(Qt::MiddleButton);
}

void TestDrag::followsThePointer()
{
    QFETCH(QString, surface);
    QFETCH(int, button);
    const auto b = Qt::MouseButton(button);
    QWidget* s = Surface(surface);
    QVERIFY(s);
    main().PlaylistForm->move(300, 400);
    // Snapping off: the window follows the pointer anywhere, off the screen too. The place of a
    // move is relative to the surface, which has moved with the window.
    SendMouse(s, QEvent::MouseButtonPress, b, b, QPointF(10.4, 9.6)); // pressed point (10, 10)
    QVERIFY(main().Dragging);
    QCOMPARE(main().DragX, 10);
    QCOMPARE(main().DragY, 10);
    SendMouse(s, QEvent::MouseMove, Qt::NoButton, b, QPointF(60, 30));
    QCOMPARE(main().pos(), QPoint(150, 120));
    SendMouse(s, QEvent::MouseMove, Qt::NoButton, b, QPointF(-400, -300));
    QCOMPARE(main().pos(), QPoint(-260, -190));
    SendMouse(s, QEvent::MouseButtonRelease, b, Qt::NoButton, QPointF(10, 10));
    QVERIFY(!main().Dragging);
    // Moves after the release do nothing; nor does the playlist window move along.
    SendMouse(s, QEvent::MouseMove, Qt::NoButton, b, QPointF(50, 50));
    QCOMPARE(main().pos(), QPoint(-260, -190));
    QCOMPARE(main().PlaylistForm->pos(), QPoint(300, 400));
}

void TestDrag::snapsToTheWorkArea()
{
    state.SnapEnabled = true;
    QWidget* s = main().imgDropdown2;
    SendMouse(s, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(0, 0));
    const WorkAreaRect area = state.WorkArea;
    const int w = main().width(), h = main().height();
    auto moveTo = [&](int left, int top) {
        SendMouse(s, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPointF(left - main().x(), top - main().y()));
        return main().pos();
    };
    // Right edge 19 pixels inside snaps; 20 stays; the left edge likewise.
    QCOMPARE(moveTo(area.Right - w - 19, 300), QPoint(area.Right - w, 300));
    QCOMPARE(moveTo(area.Right - w - 20, 300), QPoint(area.Right - w - 20, 300));
    QCOMPARE(moveTo(area.Left + 19, 300), QPoint(area.Left, 300));
    QCOMPARE(moveTo(area.Left - 20, 300), QPoint(area.Left - 20, 300));
    // Bottom and top, and along a snapped edge the other axis is free.
    QCOMPARE(moveTo(200, area.Bottom - h + 19), QPoint(200, area.Bottom - h));
    QCOMPARE(moveTo(230, area.Bottom - h + 5), QPoint(230, area.Bottom - h));
    QCOMPARE(moveTo(230, area.Top - 3), QPoint(230, area.Top));
    // Leaving the band puts the pressed point under the pointer again.
    QCOMPARE(moveTo(240, area.Top + 50), QPoint(240, area.Top + 50));
    // The setting is read at every move.
    state.SnapEnabled = false;
    QCOMPARE(moveTo(area.Left + 3, 300), QPoint(area.Left + 3, 300));
}

void TestDrag::workAreaReadAtEveryPress()
{
    state.WorkArea = WorkAreaRect{1, 2, 3, 4};
    SendMouse(main().imgDropdown, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(1, 1));
    WorkAreaRect expected;
    QVERIFY(WindowSnap::ReadWorkArea(expected));
    QCOMPARE(state.WorkArea.Left, expected.Left);
    QCOMPARE(state.WorkArea.Top, expected.Top);
    QCOMPARE(state.WorkArea.Right, expected.Right);
    QCOMPARE(state.WorkArea.Bottom, expected.Bottom);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(state.WorkArea.Right, screen.x() + screen.width());
}

void TestDrag::rightButtonNeverDrags()
{
    state.WorkArea = WorkAreaRect{1, 2, 3, 4};
    for (QWidget* s : {Surface("Form"), Surface("imgDropdown"), Surface("imgDropdown2")}) {
        QVERIFY(RightPress(s, Qt::RightButton, QPointF(5, 5)));
        QVERIFY(!main().Dragging);
        SendMouse(s, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, QPointF(80, 80));
        QCOMPARE(main().pos(), QPoint(100, 100));
        SendMouse(s, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPointF(80, 80));
    }
    // A right press leaves the work area as it was.
    QCOMPARE(state.WorkArea.Right, 3);
}

void TestDrag::releaseOnAnySurfaceEnds()
{
    SendMouse(main().imgDropdown, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(5, 5));
    QVERIFY(main().Dragging);
    SendMouse(&main(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPointF(5, 5));
    QVERIFY(!main().Dragging);
    // A right press during a drag leaves the drag under way.
    SendMouse(main().imgDropdown2, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(5, 5));
    QVERIFY(RightPress(&main(), Qt::LeftButton | Qt::RightButton, QPointF(5, 5)));
    QVERIFY(main().Dragging);
}

void TestDrag::focusGoesToTheKeyBox()
{
    main().imgClose->setFocusPolicy(Qt::StrongFocus); // somewhere else to hold the focus
    for (const QString name : {"Form", "imgDropdown", "imgDropdown2"}) {
        main().imgClose->setFocus();
        QCOMPARE(main().focusWidget(), main().imgClose);
        SendMouse(Surface(name), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(3, 3));
        SendMouse(Surface(name), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPointF(3, 3));
        QCOMPARE(main().focusWidget() == main().Keys, name != "Form");
        // The right button gives the focus to the key box as well, once the main menu has closed.
        main().imgClose->setFocus();
        QVERIFY(RightPress(Surface(name), Qt::RightButton, QPointF(3, 3)));
        QCOMPARE(main().focusWidget() == main().Keys, name != "Form");
    }
}

void TestDrag::realPointerMoves()
{
    // Through the window system's path: the surface that got the press keeps the moves.
    const QPoint start = main().pos();
    QTest::mousePress(main().imgDropdown2, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(main().imgDropdown2, QPoint(70, 45));
    QTRY_COMPARE(main().pos(), start + QPoint(50, 25));
    QTest::mouseRelease(main().imgDropdown2, Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(!main().Dragging);
}

QTEST_MAIN(TestDrag)
#include "test_drag.moc"
