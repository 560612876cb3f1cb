// The main window's tray handlers: the restore from the tray (the icon's double-click and the
// tray menu's Open), and showing or changing the icon for the settings dialog.

#include "test_buttons_fixture.h"

#include "core/clsSysTray.h"
#include "platform/ui/Screen.h"

using mainui::Fixture;

// Each case gets a freshly started fixture whose main window is already on screen, and stops it
// afterwards. A case brings window visibility, the tray icon, the playlist window's Tag and the
// global state into a starting position, then runs a handler directly or through the tray object's
// signal. It then checks which windows show, whether the mark in Tag was used up and whether the
// icon is still there.
class TestTrayHandlers : public QObject {
    Q_OBJECT
private slots:
    // When this check fails, Qt Test runs none of the cases.
    void initTestCase() { QVERIFY(f.Prepare()); }
    void init();
    void cleanup() { f.Stop(); }

    void restore_data();
    void restore();
    void restoreWhileShownChangesNothing_data();
    void restoreWhileShownChangesNothing();
    void restoreOnTop();
    void setupSystray();
    void setupSystrayIcon_data();
    void setupSystrayIcon();

private:
    frmMain& main() { return *f.main; }
    frmPlaylist& playlist() { return *f.main->PlaylistForm; }
    Fixture f;
};

void TestTrayHandlers::init()
{
    f.Start();
    main().show();
    // Showing a window is asynchronous on some platforms, so the cases wait until it is really on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(&main()));
}

void TestTrayHandlers::restore_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("alwaysTray");
    QTest::addColumn<bool>("listShown");
    QTest::addColumn<bool>("iconStays");
    QTest::newRow("marked list comes back, icon goes") << "1" << false << true << false;
    QTest::newRow("no mark: the main window alone") << "" << false << false << false;
    QTest::newRow("another text is no mark") << "0" << false << false << false;
    QTest::newRow("AlwaysTray keeps the icon") << "1" << true << true << true;
}

void TestTrayHandlers::restore()
{
    QFETCH(QString, tag);
    QFETCH(bool, alwaysTray);
    QFETCH(bool, listShown);
    QFETCH(bool, iconStays);
    state.AlwaysTray = alwaysTray;
    // In the tray: both windows hidden, the icon added.
    main().cTray.IconInSysTray();
    // The restore acts only on a hidden main window; left shown, it would change nothing.
    main().hide();
    playlist().Tag = tag;

    // Through the tray object's event, as a double-click on the icon raises it.
    emit main().cTray.LButtonDblClk();
    QVERIFY(main().isVisible());
    QVERIFY(!main().isMinimized());
    QCOMPARE(playlist().isVisible(), listShown);
    // Bringing the list back uses up the mark, so "1" becomes empty; a text that is no mark, such
    // as "0", stays as it was.
    QCOMPARE(playlist().Tag, listShown ? QString() : tag);
    QCOMPARE(main().cTray.InSysTray(), iconStays);
}

void TestTrayHandlers::restoreWhileShownChangesNothing_data()
{
    QTest::addColumn<bool>("minimized");
    QTest::newRow("shown") << false;
    QTest::newRow("minimized to the taskbar counts as shown") << true;
}

void TestTrayHandlers::restoreWhileShownChangesNothing()
{
    QFETCH(bool, minimized);
    // Qt still reports a minimized window as visible, so only hide() puts it in the state the
    // restore looks for.
    if (minimized)
        main().showMinimized();
    main().cTray.IconInSysTray();
    // With the mark and the icon both set, a restore that ran by mistake would show in the checks
    // below.
    playlist().Tag = "1";
    main().cTray_LButtonDblClk();
    QCOMPARE(main().isMinimized(), minimized);
    QVERIFY(!playlist().isVisible());
    QCOMPARE(playlist().Tag, QString("1"));
    QVERIFY(main().cTray.InSysTray());
}

void TestTrayHandlers::restoreOnTop()
{
    state.OnTop = true;
    main().hide();
    playlist().Tag = "1";
    main().cTray_LButtonDblClk();
    QVERIFY(main().isVisible());
    QVERIFY(ui::IsWindowTopMost(&main()));
    QVERIFY(playlist().isVisible());
    // The playlist is a window of its own, so its topmost state is checked separately.
    QVERIFY(ui::IsWindowTopMost(&playlist()));
}

void TestTrayHandlers::setupSystray()
{
    QVERIFY(!main().cTray.InSysTray());
    main().SetupSystray(true);
    QVERIFY(main().cTray.InSysTray());
    main().SetupSystray(true); // a second add changes nothing
    QVERIFY(main().cTray.InSysTray());
    main().SetupSystray(false);
    QVERIFY(!main().cTray.InSysTray());
}

void TestTrayHandlers::setupSystrayIcon_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("picture");
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("7") << 7 << 7;
    QTest::newRow("18") << 18 << 18;
    QTest::newRow("0 is picture 1") << 0 << 1;
    // Unlike TrayIcon(), which gives the nearest picture, a number past the end falls back to the
    // first one here.
    QTest::newRow("19 is picture 1") << 19 << 1;
}

void TestTrayHandlers::setupSystrayIcon()
{
    QFETCH(int, index);
    QFETCH(int, picture);
    main().SetupSystrayIcon(index);
    // Pictures count from 1 and the list from 0, so picture 7 is at(6). Equal cache keys mean the
    // very same icon, not merely equal pixels.
    QCOMPARE(main().cTray.Icon().cacheKey(), main().imlIcons.at(picture - 1).cacheKey());
    // Shown or not, the icon keeps the picture for the next add.
    main().SetupSystray(true);
    QCOMPARE(main().cTray.Icon().cacheKey(), main().imlIcons.at(picture - 1).cacheKey());
}

QTEST_MAIN(TestTrayHandlers)
#include "test_tray_handlers.moc"
