// The main window's skinned buttons: which picture each shows through a press, moves out and in
// and a release; the click actions of Close, Minimize, Playlist, Repeat and Shuffle; and the seven
// letter keys of the key box.

#include "test_buttons_fixture.h"

#include "core/clsSysTray.h"
#include "shared/modMisc.h"
#include "platform/ui/Screen.h"
#include "playlist/PlaylistModel.h"
#include "skin/SkinFiles.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QSystemTrayIcon>

using mainui::Fixture;

namespace {

// A mouse event as the platform hands it to the control that got the press.
void SendMouse(QWidget* control, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPointF at)
{
    // Sent straight to the control, so it arrives even when the point lies outside, just as a
    // control that holds the mouse after a press goes on getting moves. The last button argument
    // is the state after the event: a press includes its button, a release does not.
    QMouseEvent event(type, at, control->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &event);
}

Qt::MouseButton ButtonOf(int bit)
{
    // The digits of the scripts below: 1 is left, 2 is right, and anything else, written there as
    // 4, is middle.
    return bit == 1 ? Qt::LeftButton : bit == 2 ? Qt::RightButton : Qt::MiddleButton;
}

// A click on a control: press and release of the left button inside it.
void Click(QWidget* control)
{
    SendMouse(control, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(2, 2));
    SendMouse(control, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPointF(2, 2));
}

} // namespace

// Each row gets a newly started player with its main window shown, from init, and cleanup stops it
// again. The pictures are checked by name, by looking up which skin picture a button shows at the
// moment.
class TestButtons : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pressImageRule_data();
    void pressImageRule();
    void skinSwitchShowsAtNextPress();
    void toggles_data();
    void toggles();
    void releaseOutsideIsNoClick();
    void playlistButton();
    void playlistButtonOnTop();
    void close();
    void minimizeToTaskbar_data();
    void minimizeToTaskbar();
    void minimizeToTrayAndBack_data();
    void minimizeToTrayAndBack();
    void restoreFromTaskbarBringsPlaylistBack();
    void markedHiddenPlaylistComesBackFromTheTaskbar_data();
    void markedHiddenPlaylistComesBackFromTheTaskbar();
    void keys_data();
    void keys();
    void keysReachOnlyTheKeyBox();
    void transportKeys_data();
    void transportKeys();

private:
    // Null when the main window has no child of that name, so a name from a table needs a check
    // before use.
    ui::ImageControl* Control(const QString& name) { return main().findChild<ui::ImageControl*>(name); }
    frmMain& main() { return *f.main; }
    frmPlaylist& playlist() { return *f.main->PlaylistForm; }
    // The lookup loads its pictures from the current skin. A test that changes state.CurrentSkin
    // therefore also changes what a button's picture is compared with.
    QString PictureKey(const QString& name) { return Fixture::KeyOf(Control(name)->Picture(), mainui::ButtonKeys()); }
    // The bytes of settings.ini, empty when there is none.
    QByteArray SettingsFile()
    {
        QFile file(f.home.Path() + "/settings.ini");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    Fixture f;
    testsupport::EngineStandIn engine;
    bool& playing = engine.Playing;
    bool& paused = engine.Paused;
};

void TestButtons::initTestCase()
{
    QVERIFY(f.Prepare());
    // The table below names a button's picture by its key: every key's picture must differ.
    state.CurrentSkin = "Platinum";
    // Were two keys to share one picture, the lookup would give the same name for both, and a
    // wrong picture could pass as the right one.
    const QStringList keys = mainui::ButtonKeys();
    for (const QString& key : keys)
        QVERIFY2(Fixture::KeyOf(Fixture::SkinImage(key), keys) == key, qPrintable(key));
}

void TestButtons::init()
{
    playing = paused = false;
    f.Start(&engine);
    main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&main()));
}

void TestButtons::cleanup() { f.Stop(); }

void TestButtons::pressImageRule_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("situation");
    // Steps "<event><buttons>@<place>:<picture key after it>": down (press), move (buttons held)
    // or up (release of that button); places in, border (x = width, y = height), out (one pixel
    // right of it), below (one pixel under it), left (x = -1), origin (0, 0).
    QTest::addColumn<QString>("script");

    // Traced for this row: a move without a button changes nothing. After the press the picture
    // follows the pointer, and the point (width, height) still counts as inside while one pixel
    // further does not. The release comes outside, so the window is not closed.
    QTest::newRow("close: no hover, press, out, border, under, release outside")
        << "imgClose" << ""
        << "move0@in:CloseUp down1@in:CloseDown move1@out:CloseUp move1@border:CloseDown move1@below:CloseUp "
           "move1@in:CloseDown up1@out:CloseUp";
    QTest::newRow("close: the right button presses too")
        << "imgClose" << "" << "down2@in:CloseDown move2@out:CloseUp move2@in:CloseDown up2@in:CloseUp";
    // Covers the other two edges: x = -1 is outside and (0, 0) is inside, so the inner range runs
    // from 0 to the size with both ends included.
    QTest::newRow("minimize: middle button, left edge and origin")
        << "imgMinimize" << "" << "down4@border:MinimizeDown move4@left:MinimizeUp move4@origin:MinimizeDown up4@in:MinimizeUp";
    QTest::newRow("previous") << "imgPrev" << "" << "down2@in:PreviousDown move2@out:PreviousUp up2@out:PreviousUp";
    QTest::newRow("stop: press on the corner") << "imgStop" << "" << "down2@border:StopDown up2@in:StopUp";
    QTest::newRow("next") << "imgNext" << "" << "down2@in:NextDown move2@below:NextUp move2@border:NextDown up2@out:NextUp";
    // The button shows what a click would do: Pause while music plays, and Play when it is paused
    // or stopped. Coming back in with the button held brings the pressed picture back.
    QTest::newRow("play/pause while playing")
        << "imgPlayPause" << "playing" << "down1@in:PauseDown move1@out:PauseUp move1@in:PauseDown move1@out:PauseUp up1@out:PauseUp";
    QTest::newRow("play/pause while paused")
        << "imgPlayPause" << "paused" << "down1@in:PlayDown move1@out:PlayUp up1@out:PlayUp";
    QTest::newRow("play/pause stopped")
        << "imgPlayPause" << "" << "down1@in:PlayDown move1@out:PlayUp up1@out:PlayUp";
    // No release step and no click for the right button: the last picture stays.
    QTest::newRow("play/pause: released with the right button inside")
        << "imgPlayPause" << "" << "down2@in:PlayDown up2@in:PlayDown";
    // The pressed picture is the same for a shown and a hidden list. Only the picture outside the
    // press tells them apart, PlaylistOn or PlaylistUp.
    QTest::newRow("playlist shown") << "imgPlaylist" << "listShown" << "down1@in:PlaylistDown move1@out:PlaylistOn up1@out:PlaylistOn";
    QTest::newRow("playlist hidden") << "imgPlaylist" << "" << "down1@in:PlaylistDown move1@out:PlaylistUp up1@out:PlaylistUp";
    // Even with repeat on, the press shows RepeatOffDown; leaving the button goes back to
    // RepeatOn, as the setting has not changed.
    QTest::newRow("repeat on") << "imgRepeat" << "repeatOn" << "down1@in:RepeatOffDown move1@out:RepeatOn up1@out:RepeatOn";
    // Ends with the button still held, so the picture outside has to be right before any release.
    QTest::newRow("repeat off") << "imgRepeat" << "" << "down2@in:RepeatOffDown move2@out:RepeatOffUp";
    QTest::newRow("shuffle on") << "imgShuffle" << "shuffleOn" << "down1@in:ShuffleOffDown move1@out:ShuffleOn up1@out:ShuffleOn";
    QTest::newRow("shuffle off")
        << "imgShuffle" << "" << "down4@in:ShuffleOffDown move4@border:ShuffleOffDown move4@out:ShuffleOffUp";
}

void TestButtons::pressImageRule()
{
    QFETCH(QString, control);
    QFETCH(QString, situation);
    QFETCH(QString, script);
    // A paused engine counts as playing too, so that situation sets both flags; paused alone would
    // not describe it.
    playing = situation == "playing" || situation == "paused";
    paused = situation == "paused";
    state.RepeatEnabled = situation == "repeatOn";
    state.ShuffleEnabled = situation == "shuffleOn";
    if (situation == "listShown")
        playlist().show();

    ui::ImageControl* button = Control(control);
    QVERIFY(button);
    // Kept from step to step: the press sets it, later moves report it and the release clears it.
    Qt::MouseButtons held;
    for (const QString& step : script.split(' ')) {
        // Takes a step apart at the @ and the colon: "move1@out:CloseUp" gives the event "move1",
        // the place "out" and the expected picture "CloseUp".
        const QString event = step.section('@', 0, 0);
        const QString place = step.section('@', 1).section(':', 0, 0);
        const QString expected = step.section(':', 1);
        const int w = button->width(), h = button->height();
        const QPointF at = place == "in"       ? QPointF(2, 2)
                           : place == "border" ? QPointF(w, h)
                           : place == "out"    ? QPointF(w + 1, 2)
                           : place == "below"  ? QPointF(2, h + 1)
                           : place == "left"   ? QPointF(-1, 2)
                                               : QPointF(0, 0);
        // For a press or release the digit names the button. For a move it only matters whether it
        // is 0, since the held button comes from the press before it.
        const int bits = event.right(1).toInt();
        if (event.startsWith("down")) {
            held = ButtonOf(bits);
            SendMouse(button, QEvent::MouseButtonPress, ButtonOf(bits), held, at);
        } else if (event.startsWith("move")) {
            SendMouse(button, QEvent::MouseMove, Qt::NoButton, bits ? held : Qt::NoButton, at);
        } else {
            // Cleared before the event is sent, because a release reports only the buttons that
            // are still down.
            held = Qt::NoButton;
            SendMouse(button, QEvent::MouseButtonRelease, ButtonOf(bits), held, at);
        }
        // Checked after each step and not just at the end, so a wrong picture in the middle of a
        // press is found and the message names the step.
        QVERIFY2(PictureKey(control) == expected,
                 qPrintable(QString("after %1: %2, expected %3").arg(step.section(':', 0, 0), PictureKey(control), expected)));
    }
    // A release outside is no click: the window and the settings are as they were.
    QCOMPARE(playlist().isVisible(), situation == "listShown");
    QCOMPARE(state.RepeatEnabled, situation == "repeatOn");
    QCOMPARE(state.ShuffleEnabled, situation == "shuffleOn");
}

void TestButtons::skinSwitchShowsAtNextPress()
{
    // The pressed picture is read from the skin that is current at the press.
    state.CurrentSkin = "Midnight";
    SendMouse(main().imgClose, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(1, 1));
    QCOMPARE(PictureKey("imgClose"), QString("CloseDown"));
    // Fetches the same key's picture from the other skin and sets the skin back before comparing.
    // The check on the key alone would not show that the two skins differ in this picture.
    QVERIFY(main().imgClose->Picture() != [] {
        state.CurrentSkin = "Platinum";
        QImage platinum = Fixture::SkinImage("CloseDown");
        state.CurrentSkin = "Midnight";
        return platinum;
    }());
}

void TestButtons::toggles_data()
{
    QTest::addColumn<QString>("control");
    // Chooses the setting under test, RepeatEnabled when true and ShuffleEnabled when false, as
    // well as the handler called at the end.
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<QString>("onKey");
    QTest::addColumn<QString>("offKey");
    QTest::newRow("repeat") << "imgRepeat" << true << "RepeatOn" << "RepeatOffUp";
    QTest::newRow("shuffle") << "imgShuffle" << false << "ShuffleOn" << "ShuffleOffUp";
}

void TestButtons::toggles()
{
    QFETCH(QString, control);
    QFETCH(bool, repeat);
    QFETCH(QString, onKey);
    QFETCH(QString, offKey);
    // Bound to the live settings, so both names show the values after each click without being
    // read again. The other setting must stay off throughout.
    bool& setting = repeat ? state.RepeatEnabled : state.ShuffleEnabled;
    const bool& other = repeat ? state.ShuffleEnabled : state.RepeatEnabled;
    // Taken before the first click and compared after the last one, so a write by any of the three
    // toggles would show. A missing file counts as empty, so its creation would show too, unless
    // it were empty.
    const QByteArray before = SettingsFile();

    Click(Control(control));
    QVERIFY(setting);
    QCOMPARE(PictureKey(control), onKey);
    Click(Control(control));
    QVERIFY(!setting);
    QCOMPARE(PictureKey(control), offKey);
    QVERIFY(!other);

    // The same through the handler the DDE link calls; nothing is written to the settings file.
    repeat ? main().imgRepeat_Click() : main().imgShuffle_Click();
    QVERIFY(setting);
    QCOMPARE(PictureKey(control), onKey);
    QCOMPARE(SettingsFile(), before);
}

void TestButtons::releaseOutsideIsNoClick()
{
    ui::ImageControl* button = main().imgRepeat;
    SendMouse(button, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(2, 2));
    SendMouse(button, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPointF(-5, 2));
    // The press was inside, but only the place of the release decides whether it is a click.
    SendMouse(button, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPointF(-5, 2));
    QVERIFY(!state.RepeatEnabled);
    QCOMPARE(PictureKey("imgRepeat"), QString("RepeatOffUp"));
}

void TestButtons::playlistButton()
{
    // A text that is neither empty nor the mark "1", so any write to the Tag by the button would
    // be seen at the end.
    playlist().Tag = "x";
    Click(main().imgPlaylist);
    QVERIFY(playlist().isVisible());
    QCOMPARE(PictureKey("imgPlaylist"), QString("PlaylistOn"));
    QVERIFY(!ui::IsWindowTopMost(&playlist()));
    Click(main().imgPlaylist);
    QVERIFY(!playlist().isVisible());
    QCOMPARE(PictureKey("imgPlaylist"), QString("PlaylistUp"));
    // The restore mark is neither read nor changed.
    QCOMPARE(playlist().Tag, QString("x"));
}

void TestButtons::playlistButtonOnTop()
{
    // Only the setting is changed here. The checks below show that opening the list puts both
    // windows on top, and that hiding it takes only the list down again.
    state.OnTop = true;
    main().imgPlaylist_Click();
    QVERIFY(playlist().isVisible());
    QVERIFY(ui::IsWindowTopMost(&playlist()));
    QVERIFY(ui::IsWindowTopMost(&main()));
    main().imgPlaylist_Click();
    QVERIFY(!playlist().isVisible());
    QVERIFY(!ui::IsWindowTopMost(&playlist()));
    QVERIFY(ui::IsWindowTopMost(&main()));
}

void TestButtons::close()
{
    Click(main().imgClose);
    QVERIFY(main().Unloaded());
    QVERIFY(!main().isVisible());
}

void TestButtons::minimizeToTaskbar_data()
{
    QTest::addColumn<bool>("trayThere");
    QTest::addColumn<bool>("minimizeTray");
    QTest::addColumn<bool>("listShown");
    QTest::addColumn<QString>("tagBefore");
    QTest::addColumn<QString>("tagAfter");
    // The offscreen desktop has no tray: minimizing to the tray goes to the taskbar instead.
    QTest::newRow("tray asked, none there, list shown") << false << true << true << "" << "1";
    // A list that is shown when the window is minimized gets the mark "1", which tells the later
    // restore to bring it back.
    QTest::newRow("taskbar, list shown") << false << false << true << "" << "1";
    QTest::newRow("taskbar, list hidden keeps the mark") << false << false << false << "" << "";
    // A hidden list does not clear a mark that is already there, so a restore still owed to it is
    // not lost.
    QTest::newRow("tray asked, list hidden keeps the mark") << false << true << false << "1" << "1";
    // A tray alone is not enough: without the MinimizeTray setting the window goes to the taskbar.
    QTest::newRow("tray there, taskbar asked") << true << false << true << "" << "1";
}

void TestButtons::minimizeToTaskbar()
{
    QFETCH(bool, trayThere);
    QFETCH(bool, minimizeTray);
    QFETCH(bool, listShown);
    QFETCH(QString, tagBefore);
    QFETCH(QString, tagAfter);
    // The rows without a tray depend on the platform having none, so this is made sure of before
    // the test pretends otherwise.
    QVERIFY(!main().cTray.TrayAvailable());
    if (trayThere)
        main().cTray.SetTrayAvailableForTests(true);
    state.MinimizeTray = minimizeTray;
    playlist().Tag = tagBefore;
    if (listShown)
        playlist().show();

    Click(main().imgMinimize);
    QVERIFY(main().isMinimized());
    // Qt counts a minimized window as visible. This is what separates the taskbar case from the
    // tray case, where the main window is hidden and not minimized.
    QVERIFY(main().isVisible());
    QVERIFY(!playlist().isVisible());
    QCOMPARE(playlist().Tag, tagAfter);
    QVERIFY(!main().cTray.InSysTray());
    QCOMPARE(PictureKey("imgMinimize"), QString("MinimizeUp"));
}

void TestButtons::minimizeToTrayAndBack_data()
{
    QTest::addColumn<bool>("onTop");
    QTest::addColumn<bool>("alwaysTray");
    QTest::addColumn<bool>("listShown");
    QTest::addColumn<QString>("tagBefore");
    QTest::addColumn<QString>("tagAfter"); // the mark while in the tray
    QTest::newRow("list shown: hidden and marked") << false << false << true << "" << "1";
    QTest::newRow("OnTop: the list loses its top place") << true << false << true << "" << "1";
    QTest::newRow("list hidden, no mark: the main window alone") << false << false << false << "" << "";
    // Only the exact text "1" is a mark. With "0" the list stays hidden on the way back and its
    // text is left alone.
    QTest::newRow("list hidden, another text is kept") << false << false << false << "0" << "0";
    // The icon is already in the tray before the minimize, so no second one may appear, and it has
    // to stay when the window comes back.
    QTest::newRow("AlwaysTray keeps the one icon") << false << true << true << "" << "1";
    QTest::newRow("AlwaysTray and OnTop, list hidden") << true << true << false << "" << "";
}

void TestButtons::minimizeToTrayAndBack()
{
    QFETCH(bool, onTop);
    QFETCH(bool, alwaysTray);
    QFETCH(bool, listShown);
    QFETCH(QString, tagBefore);
    QFETCH(QString, tagAfter);
    // A desktop with a tray, and the tray object as the start-up sets it up.
    clsSysTray& tray = main().cTray;
    tray.SetTrayAvailableForTests(true);
    QVERIFY(tray.TrayAvailable());
    tray.setSourceWindow(&main());
    tray.setIcon(main().TrayIconPicture(3));
    tray.setToolTip("Tav Player 2.2");
    tray.setDefaultDblClk(false);
    state.MinimizeTray = true;
    state.OnTop = onTop;
    state.AlwaysTray = alwaysTray;
    if (alwaysTray)
        tray.IconInSysTray();
    // Setting state.OnTop does not move a window by itself, so the main window is raised here to
    // match the setting.
    if (onTop)
        modMisc::SetTopMost(&main(), true);
    // Shown through the button's handler and not by show(), because the handler also gives the
    // list its top place when OnTop is set.
    if (listShown)
        main().imgPlaylist_Click();
    QCOMPARE(ui::IsWindowTopMost(&playlist()), onTop && listShown);
    playlist().Tag = tagBefore;
    const QList<QSystemTrayIcon*> icons = main().findChildren<QSystemTrayIcon*>();
    // The one icon object is there before the minimize. The same count afterwards shows that it is
    // reused and not joined by another.
    QCOMPARE(icons.size(), 1);
    QSystemTrayIcon* icon = icons.front();

    Click(main().imgMinimize);
    QVERIFY(tray.InSysTray());
    QCOMPARE(main().findChildren<QSystemTrayIcon*>().size(), 1);
    QCOMPARE(icon->toolTip(), QString("Tav Player 2.2"));
    // Copies of a QIcon share their cache key until one of them is changed, so equal keys mean the
    // same icon without comparing pixels.
    QCOMPARE(icon->icon().cacheKey(), main().TrayIconPicture(3).cacheKey());
    QVERIFY(!icon->isVisible()); // a tray given by the test shows nothing
    // Hidden, not minimized; the main window keeps its own top place.
    QVERIFY(!main().isVisible());
    QVERIFY(!main().isMinimized());
    QCOMPARE(ui::IsWindowTopMost(&main()), onTop);
    QVERIFY(!playlist().isVisible());
    // The list gives up its top place when it is hidden, while the main window keeps its own. The
    // restore has to put the list on top again if OnTop is set.
    QVERIFY(!ui::IsWindowTopMost(&playlist()));
    QCOMPARE(playlist().Tag, tagAfter);
    QCOMPARE(PictureKey("imgMinimize"), QString("MinimizeUp"));

    // Back by a double-click on the icon.
    emit icon->activated(QSystemTrayIcon::Trigger);
    emit icon->activated(QSystemTrayIcon::DoubleClick);
    QVERIFY(main().isVisible());
    QVERIFY(!main().isMinimized());
    QCOMPARE(ui::IsWindowTopMost(&main()), onTop);
    const bool listBack = tagAfter == "1";
    QCOMPARE(playlist().isVisible(), listBack);
    QCOMPARE(ui::IsWindowTopMost(&playlist()), onTop && listBack);
    // The restore uses the mark up, so "1" turns into an empty text. Otherwise a list the user
    // hides later would come back at the next restore.
    QCOMPARE(playlist().Tag, listBack ? QString() : tagAfter);
    // Back on screen, the player leaves the tray unless AlwaysTray keeps its icon there.
    QCOMPARE(tray.InSysTray(), alwaysTray);
}

void TestButtons::restoreFromTaskbarBringsPlaylistBack()
{
    playlist().show();
    main().imgMinimize_Click();
    QVERIFY(!playlist().isVisible());
    QCOMPARE(playlist().Tag, QString("1"));
    main().showNormal();
    // The list may come back only after showNormal() has returned, so the check runs the event
    // loop and waits for it.
    QTRY_VERIFY(playlist().isVisible());
    QCOMPARE(playlist().Tag, QString());

    // A second minimize and restore works the same; the list hidden by its own button stays hidden.
    main().imgMinimize_Click();
    main().showNormal();
    QTRY_VERIFY(playlist().isVisible());
    // The list is now hidden without a mark, and the minimize that follows finds it hidden and
    // sets none, so the restore has nothing to bring back.
    main().imgPlaylist_Click();
    main().imgMinimize_Click();
    main().showNormal();
    // A check that waits for a state would pass at once here, as the list is already hidden. The
    // fixed wait gives a wrong restore the time to show itself.
    QTest::qWait(20);
    QVERIFY(!playlist().isVisible());
}

void TestButtons::markedHiddenPlaylistComesBackFromTheTaskbar_data()
{
    QTest::addColumn<bool>("startUp");
    QTest::addColumn<bool>("onTop");
    // A start in the tray on a desktop without one: the settings left the playlist window hidden
    // with its mark set, and the start-up minimizes a main window that was never shown.
    QTest::newRow("start-up") << true << false;
    QTest::newRow("start-up with OnTop") << true << true;
    QTest::newRow("shown main window") << false << false;
}

void TestButtons::markedHiddenPlaylistComesBackFromTheTaskbar()
{
    QFETCH(bool, startUp);
    QFETCH(bool, onTop);
    if (startUp) {
        f.Stop();
        f.Start();
        state.StartInTray = true;
    }
    state.MinimizeTray = true;
    state.OnTop = onTop;
    playlist().Tag = "1";

    // MinimizeTray is set but there is no tray, so this goes to the taskbar. The list is hidden
    // already and keeps the mark set above.
    main().imgMinimize_Click();
    QVERIFY(main().isMinimized());
    // What the minimize itself brings along is no restore.
    QTest::qWait(20);
    QVERIFY(!playlist().isVisible());
    QCOMPARE(playlist().Tag, QString("1"));

    main().showNormal();
    QTRY_VERIFY(playlist().isVisible());
    QCOMPARE(playlist().Tag, QString());
    // The list went into this without a top place, so the restore itself has to give it one from
    // the OnTop setting.
    QCOMPARE(ui::IsWindowTopMost(&playlist()), onTop);
    QCOMPARE(ui::IsWindowTopMost(&main()), onTop);
}

void TestButtons::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("toggles"); // shuffle, repeat, playlist or nothing
    const int shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
    // The modifiers are not looked at: with Shift, Ctrl or both the letter acts the same.
    QTest::newRow("S") << int(Qt::Key_S) << 0 << "shuffle";
    QTest::newRow("Shift+S") << int(Qt::Key_S) << shift << "shuffle";
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << ctrl << "shuffle";
    QTest::newRow("Ctrl+Shift+S") << int(Qt::Key_S) << (ctrl | shift) << "shuffle";
    QTest::newRow("Alt+S") << int(Qt::Key_S) << alt << "shuffle";
    QTest::newRow("R") << int(Qt::Key_R) << 0 << "repeat";
    QTest::newRow("Ctrl+R") << int(Qt::Key_R) << ctrl << "repeat";
    QTest::newRow("P") << int(Qt::Key_P) << 0 << "playlist";
    QTest::newRow("Shift+P") << int(Qt::Key_P) << shift << "playlist";
    QTest::newRow("A") << int(Qt::Key_A) << 0 << "";
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << ctrl << "";
    QTest::newRow("Q") << int(Qt::Key_Q) << 0 << "";
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << "";
    QTest::newRow("Space") << int(Qt::Key_Space) << 0 << "";
    QTest::newRow("F3") << int(Qt::Key_F3) << 0 << "";
    // Digits come from the same box but have no action; the empty last column means that all three
    // states must stay off.
    QTest::newRow("digit 5 (not a letter key)") << int(Qt::Key_5) << 0 << "";
}

void TestButtons::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, toggles);
    QTest::keyClick(main().Keys, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // All three are off at the start, so each may be on only if this row's key switched it. An
    // unexpected second effect fails the row as well.
    QCOMPARE(state.ShuffleEnabled, toggles == "shuffle");
    QCOMPARE(state.RepeatEnabled, toggles == "repeat");
    QCOMPARE(playlist().isVisible(), toggles == "playlist");
    if (toggles == "shuffle")
        QCOMPARE(PictureKey("imgShuffle"), QString("ShuffleOn"));
    // Keys run the click action only: no button shows a pressed picture.
    for (ui::ImageControl* b : {main().imgClose, main().imgMinimize, main().imgPrev, main().imgPlayPause,
                                main().imgStop, main().imgNext, main().imgPlaylist, main().imgRepeat,
                                main().imgShuffle})
        QVERIFY2(!Fixture::KeyOf(b->Picture(), mainui::ButtonKeys()).contains("Down"), qPrintable(b->objectName()));
    // A held key repeats its action.
    QTest::keyClick(main().Keys, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The second press undoes the first, so all rows end with everything off, those whose key does
    // nothing included.
    QVERIFY(!state.ShuffleEnabled && !state.RepeatEnabled && !playlist().isVisible());
}

void TestButtons::keysReachOnlyTheKeyBox()
{
    // A key that reaches another control than the key box does nothing here.
    QTest::keyClick(main().Position, Qt::Key_S);
    // Even the shuffle button ignores its own letter: the keys belong to the key box and not to
    // the control they act on.
    QTest::keyClick(main().imgShuffle, Qt::Key_S);
    QVERIFY(!state.ShuffleEnabled);
}

void TestButtons::transportKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("effect");
    const int shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    QTest::newRow("Z: previous") << int(Qt::Key_Z) << 0 << "previous";
    QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << (ctrl | shift) << "previous";
    QTest::newRow("X: play") << int(Qt::Key_X) << 0 << "play";
    QTest::newRow("Shift+X") << int(Qt::Key_X) << shift << "play";
    QTest::newRow("C: stop") << int(Qt::Key_C) << 0 << "stop";
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << ctrl << "stop";
    QTest::newRow("V: next") << int(Qt::Key_V) << 0 << "next";
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << ctrl << "next";
    // B lies next to the transport keys on many keyboards but has no action, so the row, the time
    // and the picture all have to stay.
    QTest::newRow("B: nothing") << int(Qt::Key_B) << 0 << "";
}

void TestButtons::transportKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, effect);
    // Three rows whose files are gone: the commands choose rows, and Play then finds nothing.
    std::vector<PlaylistModel::PlaylistRow> rows;
    for (int i = 1; i <= 3; ++i) {
        PlaylistEntry record;
        record.Path = f.home.Path() + "/gone" + QString::number(i) + ".mp3";
        // Each record goes into the shared list and, as a row, into the playlist window, so that
        // both hold the same three songs in the same order.
        state.PlaylistEntries.push_back(record);
        rows.push_back(PlaylistModel::RowOf(record, i, false));
    }
    playlist().AppendRows(rows);
    // The middle of three rows, so previous gives 1 and next gives 3 without reaching either end
    // of the list.
    state.CurrentIndex = 2;
    // The time and the picture get known values that the commands must change or leave: only stop
    // sets the time back to 00:00, and only play turns PlayUp into PauseUp.
    main().lblTime->SetCaption("12:34");
    skin::ShowSkinImage(main().imgPlayPause, "PlayUp");

    QTest::keyClick(main().Keys, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(state.CurrentIndex, effect == "previous" ? 1 : effect == "next" ? 3 : 2);
    QCOMPARE(main().lblTime->Caption(), QString(effect == "stop" ? "00:00" : "12:34"));
    // Play changes the picture even though the file is gone, so this shows that the command was
    // run and not that music started.
    QCOMPARE(PictureKey("imgPlayPause"), QString(effect == "play" ? "PauseUp" : "PlayUp"));
}

QTEST_MAIN(TestButtons)
#include "test_buttons.moc"
