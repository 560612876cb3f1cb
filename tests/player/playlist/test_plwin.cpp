// The playlist window's own handlers: the press pictures of its five buttons, Close, the
// subfolder toggle, dragging with snapping to the work area, playing the focused row, the keys
// of the list and of the window, a click on a row and the scroll bar.

#include "test_plwin_fixture.h"

#include "shared/AppState.h"

#include "platform/ui/ControlEvents.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QScreen>

using plwin::Song;

namespace {

// Sends one mouse event with an explicit set of held buttons, as the platform does.
void SendMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPointF at,
               Qt::KeyboardModifiers modifiers = {})
{
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, modifiers);
    QApplication::sendEvent(target, &event);
}

void Press(QWidget* target, Qt::MouseButton button, QPointF at)
{
    SendMouse(target, QEvent::MouseButtonPress, button, button, at);
}
void MoveHeld(QWidget* target, Qt::MouseButtons held, QPoint at)
{
    SendMouse(target, QEvent::MouseMove, Qt::NoButton, held, at);
}
void Release(QWidget* target, Qt::MouseButton button, QPoint at)
{
    SendMouse(target, QEvent::MouseButtonRelease, button, Qt::NoButton, at);
}

bool RowVisible(ui::ListView& list, int row)
{
    const QRect rect = list.visualRect(list.model()->index(row - 1, 0));
    return rect.isValid() && list.viewport()->rect().intersects(rect);
}

} // namespace

class TestPlaylistWindow : public QObject {
    Q_OBJECT

private:
    plwin::Fixture f;

private slots:
    void initTestCase() { QVERIFY(f.Prepare()); }
    void init() { f.Start(); }
    void cleanup() { f.Stop(); }

    void pressPictures_data();
    void pressPictures();
    void moveWithoutButtonChangesNothing();
    void closeHidesAndReleasesPlaylistButton();
    void closeReleasedOutsideDoesNothing();
    void subfolderToggle();
    void dragMovesAndSnapsToWorkArea_data();
    void dragMovesAndSnapsToWorkArea();
    void dragStateAndWorkArea();
    void playFocusedRow();
    void playInEmptyListChangesNothing();
    void playRowWhoseFileIsGone();
    void listKeys_data();
    void listKeys();
    void keysReachTheHandlersOnce();
    void rowClickMovesKnobOnly();
    void scrollBarBringsRowIntoView();
};

// ---- Buttons --------------------------------------------------------------------------------

void TestPlaylistWindow::pressPictures_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("released");
    QTest::addColumn<QString>("pressed");
    QTest::newRow("Add") << "imgAdd" << "AddUp" << "AddDown";
    QTest::newRow("Remove") << "imgRem" << "RemoveUp" << "RemoveDown";
    QTest::newRow("Select") << "imgSelect" << "SelectUp" << "SelectDown";
    QTest::newRow("List") << "imgList" << "ListUp" << "ListDown";
    QTest::newRow("Close") << "imgClose" << "PlaylistCloseUp" << "PlaylistCloseDown";
}

// Each mouse button presses the picture; the borders count as inside, one pixel beyond as outside;
// the release gives the released picture wherever it happens.
void TestPlaylistWindow::pressPictures()
{
    QFETCH(QString, control);
    QFETCH(QString, released);
    QFETCH(QString, pressed);
    auto* button = f.Pl().findChild<ui::ImageControl*>(control);
    QVERIFY(button);
    const QImage up = f.SkinImage(released);
    const QImage down = f.SkinImage(pressed);
    QVERIFY(!up.isNull() && !down.isNull() && up != down);
    QCOMPARE(button->Picture(), up);

    const int w = button->width();
    const int h = button->height();
    for (Qt::MouseButton mouse : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        Press(button, mouse, QPoint(3, 3));
        QCOMPARE(button->Picture(), down);
        MoveHeld(button, mouse, QPoint(w + 1, 3));
        QCOMPARE(button->Picture(), up);
        MoveHeld(button, mouse, QPoint(w, h));
        QCOMPARE(button->Picture(), down);
        MoveHeld(button, mouse, QPoint(3, h + 1));
        QCOMPARE(button->Picture(), up);
        MoveHeld(button, mouse, QPoint(0, 0));
        QCOMPARE(button->Picture(), down);
        MoveHeld(button, mouse, QPoint(-1, 0));
        QCOMPARE(button->Picture(), up);
        MoveHeld(button, mouse, QPoint(1, 1));
        QCOMPARE(button->Picture(), down);
        Release(button, mouse, QPoint(w + 30, h + 30));
        QCOMPARE(button->Picture(), up);
    }
}

// No hover picture: a move with no button held leaves whatever the button shows.
void TestPlaylistWindow::moveWithoutButtonChangesNothing()
{
    ui::ImageControl* button = f.Pl().imgSelect;
    const QImage marker(button->size(), QImage::Format_RGB32);
    button->SetPicture(marker);
    MoveHeld(button, Qt::NoButton, QPoint(2, 2));
    QCOMPARE(button->Picture(), marker);
    // The picture is read from the skin at the event: a changed skin shows at the next press.
    state.CurrentSkin = "Midnight";
    Press(button, Qt::LeftButton, QPoint(2, 2));
    QCOMPARE(button->Picture(), f.SkinImage("SelectDown"));
    state.CurrentSkin = "Platinum";
}

void TestPlaylistWindow::closeHidesAndReleasesPlaylistButton()
{
    frmPlaylist& pl = f.Pl();
    f.Add(plwin::Fixture::Numbered(3));
    state.CurrentIndex = 2;
    pl.Tag = "1";
    pl.show();
    f.main->imgPlaylist->SetPicture(f.SkinImage("PlaylistOn"));

    Press(pl.imgClose, Qt::LeftButton, QPoint(2, 2));
    Release(pl.imgClose, Qt::LeftButton, QPoint(2, 2));

    QVERIFY(!pl.isVisible());
    QCOMPARE(pl.imgClose->Picture(), f.SkinImage("PlaylistCloseUp"));
    QCOMPARE(f.main->imgPlaylist->Picture(), f.SkinImage("PlaylistUp"));
    QCOMPARE(pl.Tag, QString("1"));
    QCOMPARE(f.List().Count(), 3);
    QCOMPARE(state.CurrentIndex, 2);
    QVERIFY(!QFile::exists(f.Home() + "/settings.ini"));
}

void TestPlaylistWindow::closeReleasedOutsideDoesNothing()
{
    frmPlaylist& pl = f.Pl();
    pl.show();
    f.main->imgPlaylist->SetPicture(f.SkinImage("PlaylistOn"));
    Press(pl.imgClose, Qt::LeftButton, QPoint(2, 2));
    MoveHeld(pl.imgClose, Qt::LeftButton, QPoint(pl.imgClose->width() + 4, 2));
    Release(pl.imgClose, Qt::LeftButton, QPoint(pl.imgClose->width() + 4, 2));
    QVERIFY(pl.isVisible());
    QCOMPARE(f.main->imgPlaylist->Picture(), f.SkinImage("PlaylistOn"));
    // The right button presses the picture but clicks nothing.
    Press(pl.imgClose, Qt::RightButton, QPoint(2, 2));
    Release(pl.imgClose, Qt::RightButton, QPoint(2, 2));
    QVERIFY(pl.isVisible());
}

void TestPlaylistWindow::subfolderToggle()
{
    frmPlaylist& pl = f.Pl();
    QCOMPARE(pl.imgSubdirs->Picture(), f.SkinImage("SubdirsOff"));
    const struct {
        bool enabled;
        const char* picture;
    } steps[] = {{true, "SubdirsOn"}, {false, "SubdirsOff"}};
    for (const auto& step : steps) {
        Press(pl.imgSubdirs, Qt::LeftButton, QPoint(2, 2));
        Release(pl.imgSubdirs, Qt::LeftButton, QPoint(2, 2));
        QCOMPARE(state.SubdirsEnabled, step.enabled);
        QCOMPARE(pl.imgSubdirs->Picture(), f.SkinImage(step.picture));
    }
    QVERIFY(!QFile::exists(f.Home() + "/settings.ini"));
}

// ---- Dragging -------------------------------------------------------------------------------

void TestPlaylistWindow::dragMovesAndSnapsToWorkArea_data()
{
    // Requested places relative to the work area's far edges (right, bottom) or near edges.
    QTest::addColumn<bool>("snap");
    QTest::addColumn<int>("mouse");
    QTest::addColumn<QString>("horizontal"); // "right-19": window's right edge 19 px inside the right edge
    QTest::addColumn<QString>("vertical");
    QTest::addColumn<QString>("expectedH");  // "right": on the right edge; "left"; "asked"
    QTest::addColumn<QString>("expectedV");
    const int left = Qt::LeftButton, right = Qt::RightButton, middle = Qt::MiddleButton;
    QTest::newRow("free") << true << left << "mid" << "mid" << "asked" << "asked";
    QTest::newRow("right edge 19 inside") << true << left << "right-19" << "mid" << "right" << "asked";
    QTest::newRow("right edge 20 inside") << true << left << "right-20" << "mid" << "asked" << "asked";
    QTest::newRow("right edge 19 beyond") << true << middle << "right+19" << "mid" << "right" << "asked";
    QTest::newRow("right edge 20 beyond") << true << left << "right+20" << "mid" << "asked" << "asked";
    QTest::newRow("left edge 19 inside") << true << right << "left+19" << "mid" << "left" << "asked";
    QTest::newRow("left edge 20 beyond") << true << left << "left-20" << "mid" << "asked" << "asked";
    QTest::newRow("bottom 19 inside") << true << left << "mid" << "bottom-19" << "asked" << "bottom";
    QTest::newRow("top 19 beyond") << true << right << "mid" << "top-19" << "asked" << "top";
    QTest::newRow("corner") << true << left << "left+5" << "bottom+5" << "left" << "bottom";
    QTest::newRow("snap off") << false << left << "right-19" << "top+3" << "asked" << "asked";
    QTest::newRow("snap off, off screen") << false << middle << "left-300" << "top-200" << "asked" << "asked";
}

// Any mouse button drags the window by its background; with snapping on, an edge within 20
// pixels (strictly) of the work area's matching edge is pulled onto it.
void TestPlaylistWindow::dragMovesAndSnapsToWorkArea()
{
    QFETCH(bool, snap);
    QFETCH(int, mouse);
    QFETCH(QString, horizontal);
    QFETCH(QString, vertical);
    QFETCH(QString, expectedH);
    QFETCH(QString, expectedV);
    state.SnapEnabled = snap;
    frmPlaylist& pl = f.Pl();
    pl.show();
    pl.move(100, 80);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const int w = pl.width(), h = pl.height();
    QVERIFY(area.width() > w + 100 && area.height() > h + 100);
    const int areaRight = area.x() + area.width(), areaBottom = area.y() + area.height();

    auto place = [&](const QString& spec, int nearEdge, int farEdge, int size, int middle) {
        if (spec == "mid")
            return middle;
        const int sign = spec.contains('+') ? 1 : -1;
        const int amount = spec.section(QRegularExpression("[+-]"), 1).toInt() * sign;
        if (spec.startsWith("right") || spec.startsWith("bottom"))
            return farEdge - size + amount;
        return nearEdge + amount;
    };
    const int askedLeft = place(horizontal, area.x(), areaRight, w, area.x() + 150);
    const int askedTop = place(vertical, area.y(), areaBottom, h, area.y() + 120);

    const QPoint grip(17, 9);
    const auto button = Qt::MouseButton(mouse);
    Press(pl.imgDropdown, button, grip);
    MoveHeld(pl.imgDropdown, button, grip + QPoint(askedLeft - pl.x(), askedTop - pl.y()));
    Release(pl.imgDropdown, button, grip);

    const int expectLeft = expectedH == "right" ? areaRight - w : expectedH == "left" ? area.x() : askedLeft;
    const int expectTop = expectedV == "bottom" ? areaBottom - h : expectedV == "top" ? area.y() : askedTop;
    QCOMPARE(pl.pos(), QPoint(expectLeft, expectTop));
}

// The drag lasts from the press to the release; the work area is read afresh at each press, and the
// window's own background drags as the full-window image does.
void TestPlaylistWindow::dragStateAndWorkArea()
{
    frmPlaylist& pl = f.Pl();
    pl.show();
    pl.move(200, 150);
    state.SnapEnabled = false;

    MoveHeld(&pl, Qt::LeftButton, QPoint(50, 50));
    QCOMPARE(pl.pos(), QPoint(200, 150)); // no press, no drag

    state.WorkArea = WorkAreaRect{1, 2, 3, 4};
    Press(&pl, Qt::RightButton, QPointF(10.4, 19.6));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(state.WorkArea.Left, area.x());
    QCOMPARE(state.WorkArea.Right, area.x() + area.width());
    QCOMPARE(state.WorkArea.Bottom, area.y() + area.height());
    QVERIFY(pl.Dragging);
    QCOMPARE(pl.DragX, 10);
    QCOMPARE(pl.DragY, 20);
    // Moves count whatever buttons the platform reports as held.
    MoveHeld(&pl, Qt::NoButton, QPoint(15, 30));
    QCOMPARE(pl.pos(), QPoint(205, 160));
    MoveHeld(&pl, Qt::RightButton, QPoint(5, 15)); // the window moved: relative to its new place
    QCOMPARE(pl.pos(), QPoint(200, 155));
    Release(&pl, Qt::RightButton, QPoint(5, 15));
    QVERIFY(!pl.Dragging);
    MoveHeld(&pl, Qt::RightButton, QPoint(60, 60));
    QCOMPARE(pl.pos(), QPoint(200, 155));
    QVERIFY(!f.main->isVisible()); // the main window never moves with it
}

// ---- Playing a row --------------------------------------------------------------------------

// A double-click anywhere in the list, below the last row too, and Enter with any modifiers,
// make the focused row current and the only bold one.
void TestPlaylistWindow::playFocusedRow()
{
    frmPlaylist& pl = f.Pl();
    f.Add(plwin::Fixture::Numbered(5));
    pl.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pl));
    f.List().SetRowBold(2, true);
    f.List().SetRowBold(5, true);
    f.List().SetSelectedItem(4);

    QWidget* rows = f.List().viewport();
    QTest::mouseDClick(rows, Qt::LeftButton, {}, QPoint(20, rows->height() - 3));
    QCOMPARE(state.CurrentIndex, 4);
    QCOMPARE(f.BoldRows(), QList<int>{4});
    QCOMPARE(pl.Scroll->Value(), 4); // the row was played: playback puts the knob on it

    const struct {
        int focused;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{2, {}}, {3, Qt::ShiftModifier}, {1, Qt::ControlModifier}, {5, Qt::AltModifier},
                {2, Qt::ControlModifier | Qt::ShiftModifier}};
    for (const auto& key : keys) {
        f.List().SetSelectedItem(key.focused);
        QTest::keyClick(&f.List(), Qt::Key_Return, key.modifiers);
        QCOMPARE(state.CurrentIndex, key.focused);
        QCOMPARE(f.BoldRows(), QList<int>{key.focused});
        QCOMPARE(pl.Scroll->Value(), key.focused);
    }
    QTest::keyClick(&f.List(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(state.CurrentIndex, 2);
}

void TestPlaylistWindow::playInEmptyListChangesNothing()
{
    frmPlaylist& pl = f.Pl();
    pl.show();
    state.CurrentIndex = 7;
    QTest::mouseDClick(f.List().viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::keyClick(&f.List(), Qt::Key_Return);
    QCOMPARE(state.CurrentIndex, 7);
}

void TestPlaylistWindow::playRowWhoseFileIsGone()
{
    f.Add(plwin::Fixture::Numbered(3));
    QVERIFY(QFile::remove(f.Music() + "2.mp3"));
    f.List().SetSelectedItem(2);
    f.Pl().Scroll->SetValue(3);
    f.Pl().lvwList_DblClick();
    QCOMPARE(state.CurrentIndex, 2);
    QCOMPARE(f.BoldRows(), QList<int>{2});
    QCOMPARE(f.Pl().Scroll->Value(), 3); // playback found no file and left everything
}

// ---- Keys -----------------------------------------------------------------------------------

void TestPlaylistWindow::listKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("action");
    for (int shift = 0; shift <= 7; ++shift)
        QTest::addRow("Delete %d", shift) << 46 << shift << "delete";
    for (int shift = 0; shift <= 7; ++shift)
        QTest::addRow("Enter %d", shift) << 13 << shift << "play";
    for (int shift = 0; shift <= 7; ++shift)
        QTest::addRow("Insert %d", shift) << 45 << shift << (shift == 0 ? "addfile" : shift == 1 ? "adddir" : "nothing");
    const struct {
        int key;
        const char* action;
    } ctrlKeys[] = {{65, "all"}, {73, "invert"}, {78, "none"}};
    for (const auto& k : ctrlKeys)
        for (int shift = 0; shift <= 7; ++shift)
            QTest::addRow("%c %d", char(k.key), shift) << k.key << shift << (shift == 2 ? k.action : "nothing");
    QTest::newRow("Space") << 32 << 0 << "nothing";
    QTest::newRow("Ctrl+D") << 68 << 2 << "nothing";
    QTest::newRow("Ctrl+Delete's neighbour Ctrl+Home") << 36 << 2 << "nothing";
}

// The modifier state is compared as a whole: Shift alone is 1, Ctrl alone 2.
void TestPlaylistWindow::listKeys()
{
    QFETCH(int, key);
    QFETCH(int, shift);
    QFETCH(QString, action);
    f.Add(plwin::Fixture::Numbered(4));
    state.CurrentIndex = 0;
    f.List().SetSelectedItem(1);
    f.Select({2, 3});
    f.Pl().lvwList_KeyDown(key, shift);

    const QStringList all{"1.mp3", "2.mp3", "3.mp3", "4.mp3"};
    if (action == "delete") {
        QCOMPARE(f.RowPaths(), (QStringList{"1.mp3", "4.mp3"}));
        QCOMPARE(state.TotalSeconds, 50);
    } else {
        QCOMPARE(f.RowPaths(), all);
    }
    QCOMPARE(state.CurrentIndex, action == "play" ? 1 : 0);
    QCOMPARE(f.BoldRows(), action == "play" ? QList<int>{1} : QList<int>{});
    const QList<int> selected = action == "all"      ? QList<int>{1, 2, 3, 4}
                                : action == "invert" ? QList<int>{1, 4}
                                : action == "none" || action == "delete" ? QList<int>{}
                                                                          : QList<int>{2, 3};
    QCOMPARE(f.SelectedRows(), selected);
    // The adders ask for a file or a folder (and add nothing when the dialog is cancelled).
    using Kind = ui::FakeDialogService::Kind;
    QCOMPARE(f.dialogs.CallsOf(Kind::OpenFiles).size(), size_t(action == "addfile" ? 1 : 0));
    QCOMPARE(f.dialogs.CallsOf(Kind::BrowseFolder).size(), size_t(action == "adddir" ? 1 : 0));
    QCOMPARE(f.dialogs.calls.size(), size_t(action == "addfile" || action == "adddir" ? 1 : 0));
}

// Real key events: the list's keys reach its handler once; a key that reaches the window itself,
// while none of its controls has the focus, acts as in the list.
void TestPlaylistWindow::keysReachTheHandlersOnce()
{
    frmPlaylist& pl = f.Pl();
    f.Add(plwin::Fixture::Numbered(4));
    f.Select({1, 2});
    QTest::keyClick(&f.List(), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(f.SelectedRows(), (QList<int>{3, 4}));
    QTest::keyClick(&f.List(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.SelectedRows(), (QList<int>{3, 4}));
    QTest::keyClick(&f.List(), Qt::Key_Delete, Qt::KeypadModifier | Qt::ShiftModifier);
    QCOMPARE(f.RowPaths(), (QStringList{"1.mp3", "2.mp3"}));

    if (QWidget* focus = pl.focusWidget())
        focus->clearFocus();
    QVERIFY(!pl.focusWidget());
    QTest::keyClick(&pl, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.SelectedRows(), (QList<int>{1, 2}));
    QTest::keyClick(&pl, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(f.SelectedRows(), QList<int>{});
    QTest::keyClick(&pl, Qt::Key_A);
    QCOMPARE(f.SelectedRows(), QList<int>{});
    f.List().SetSelectedItem(2);
    QTest::keyClick(&pl, Qt::Key_Return);
    QCOMPARE(state.CurrentIndex, 2);
}

// ---- Row click and scroll bar ---------------------------------------------------------------

// The knob goes to the clicked row's position, not to its record; the list does not scroll.
void TestPlaylistWindow::rowClickMovesKnobOnly()
{
    frmPlaylist& pl = f.Pl();
    f.Add(plwin::Fixture::Numbered(40));
    pl.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pl));
    ui::ListView& list = f.List();
    pl.Menus().menSortTime_Click();
    pl.Menus().menReverse_Click(); // 40.mp3 first
    const int scrolled = list.verticalScrollBar()->value();
    for (int row : {3, 1, 7}) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(row - 1, 0)).center());
        QCOMPARE(pl.Scroll->Value(), row);
        QCOMPARE(list.Row(row).Tag, QString::number(41 - row));
        QCOMPARE(list.verticalScrollBar()->value(), scrolled);
    }
}

// A move of the knob brings the row at its position into view and leaves selection, focus and
// the current row alone; a position beyond the rows scrolls nothing.
void TestPlaylistWindow::scrollBarBringsRowIntoView()
{
    frmPlaylist& pl = f.Pl();
    f.Add(plwin::Fixture::Numbered(60));
    pl.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pl));
    ui::ListView& list = f.List();
    list.SetSelectedItem(2);
    state.CurrentIndex = 2;
    QVERIFY(!RowVisible(list, 50));

    pl.Scroll->SetValue(50);
    QVERIFY(!RowVisible(list, 50)); // setting the value from code scrolls nothing
    pl.Scroll_Change();
    QVERIFY(RowVisible(list, 50));
    QCOMPARE(list.SelectedItem(), 2);
    QCOMPARE(f.SelectedRows(), QList<int>{2});
    QCOMPARE(state.CurrentIndex, 2);

    // The user's press on the track raises the change.
    pl.Scroll->picBack_MouseDown(ui::vbLeftButton, 0, 0, 0);
    pl.Scroll->picBack_MouseUp(ui::vbLeftButton, 0, 0, 0);
    QVERIFY(pl.Scroll->Value() < 50);
    QVERIFY(RowVisible(list, pl.Scroll->Value()));

    pl.Scroll->SetMax(100);
    pl.Scroll->SetValue(80);
    const int scrolled = list.verticalScrollBar()->value();
    pl.Scroll_Change();
    QCOMPARE(list.verticalScrollBar()->value(), scrolled);
}

QTEST_MAIN(TestPlaylistWindow)
#include "test_plwin.moc"
