// Pop-ups on a real X server (Xvfb), opened and worked with real input that xdotool sends through
// the server: the row menu that a right press on a row opens, its submenus and the playlist
// buttons' menus show their items; the settings dialog's drop-down lists show theirs, and a mouse
// pick in each of them is kept by Close in the settings file, with a tick made before it on the
// General page; and the tray menu in a real tray (trayer): Open brings both windows back and the
// icon goes once the menu has closed, in this process and in the program as a user starts it.
//
// Run under xvfb-run with QT_QPA_PLATFORM=xcb. TAV_POPUP_SHOTS=<folder> keeps the screenshots.

#include "test_playback_fixture.h"

#include "XServer.h"

#include "core/frmMain.h"
#include "core/frmSettings.h"
#include "platform/audio/DMC.h"
#include "platform/audio/ManualOutput.h"
#include "playlist/frmMenus.h"
#include "playlist/frmPlaylist.h"
#include "shared/AppState.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

using playertest::PlaylistBytes;
using playertest::SettingsText;
using testsupport::Screenshot;
using testsupport::ShowsText;
using testsupport::Xdotool;

namespace {

QString Num(int value) { return QString::number(value); }

// xdotool's pointer, moved to a point of the screen.
bool PointerTo(QPoint global) { return Xdotool({"mousemove", "--sync", Num(global.x()), Num(global.y())}); }

// A real click (press and release) of `button` at a point of the screen.
bool ClickAt(QPoint global, int button = 1)
{
    return PointerTo(global) && Xdotool({"click", Num(button)});
}

QPoint CentreOf(QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }

// The settings dialog, found as a user finds it: a shown window of that kind.
frmSettings* ShownSettings()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<frmSettings*>(top); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// The window Qt puts into the tray for the icon (an XEmbed client of the tray).
QWidget* TrayIconWindow()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QSystemTrayIconSys") && top->isVisible())
            return top;
    return nullptr;
}

// Whether the icon's window stands in the tray along the screen's bottom edge, as the X server
// places it.
bool IconInTheTray()
{
    QWidget* icon = TrayIconWindow();
    QString geometry;
    if (!icon || !Xdotool({"getwindowgeometry", QString::number(icon->winId())}, &geometry))
        return false;
    const QString position = geometry.section("Position: ", 1).section(' ', 0, 0);
    return position.section(',', 1).toInt() >= QGuiApplication::primaryScreen()->geometry().height() - 32;
}

QSystemTrayIcon* QtIconOf(frmMain& form) { return form.cTray.findChild<QSystemTrayIcon*>(); }

// A hand that acts from the event loop while pop-ups are open, so that it reaches a menu whose own
// loop holds the code that opened it: at every tick with a pop-up open, `act` is called with it,
// until it answers that it is done.
class Hand : public QObject {
public:
    explicit Hand(std::function<bool(QWidget* open)> act) : act_(std::move(act))
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (QWidget* open = QApplication::activePopupWidget(); open && open->isVisible() && !done_)
                done_ = act_(open);
        });
        timer_.start(20);
    }
    bool Done() const { return done_; }

private:
    std::function<bool(QWidget*)> act_;
    QTimer timer_;
    bool done_ = false;
};

// How a pop-up is opened for the drawing test.
enum class Opener { RightPressOnRow, AccessKeyInRowMenu, ClickOnAddButton };

} // namespace

class TestPopupsXvfb : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void popupMenusAreDrawn_data();
    void popupMenusAreDrawn();
    void settingsListsKeepMousePicks();
    void trayOpenBringsTheWindowsBack_data();
    void trayOpenBringsTheWindowsBack();
    void programComesBackFromTheTray();

private:
    QImage Shot(const QString& name) { return Screenshot(shots + "/" + name + ".png"); }
    // The main window and the playlist window in the tray of trayer, its icon shown there.
    bool ToTray();

    playertest::PlayerTestHome home;
    std::unique_ptr<frmMain> form;
    QProcess tray;
    QString shots;
};

void TestPopupsXvfb::initTestCase()
{
    QVERIFY(home.IsValid());
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    qputenv("TAV_COM_REGISTRY", QFile::encodeName(home.File("registry.txt")));
    for (const QString name : {"a.mp3", "b.mp3", "c.mp3"})
        QVERIFY(testsupport::MakeMp3(home.File(name)));
    shots = qEnvironmentVariable("TAV_POPUP_SHOTS");
    if (shots.isEmpty())
        shots = home.File("shots");
    QVERIFY(QDir().mkpath(shots));
    // A tray along the bottom edge of the screen.
    tray.start(QStringLiteral(TRAYER_PROGRAM), {"--edge", "bottom", "--align", "right", "--widthtype", "pixel",
                                                 "--width", "200", "--heighttype", "pixel", "--height", "32"});
    QVERIFY(tray.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000);
}

void TestPopupsXvfb::cleanupTestCase()
{
    tray.kill();
    tray.waitForFinished();
}

void TestPopupsXvfb::init()
{
    QVERIFY(home.Write("settings.ini", SettingsText({"Playing=1", "PlaylistOn=True", "MinimizeTray=True"})));
    QVERIFY(home.Write("current.playlist", PlaylistBytes(home.Path() + "/", {{"b.mp3", 10, "B title", "", "", ""},
                                                                             {"a.mp3", 20, "A title", "", "", ""},
                                                                             {"c.mp3", 30, "C title", "", "", ""}})));
    form = playertest::LoadPlayer(home.Dialogs);
    QVERIFY(form && !form->Unloaded());
    form->DMC.setOutput(std::make_shared<ManualOutput>(std::vector<QString>{"Built-in Audio", "USB Headset"},
                                                       DeviceCapabilities::nullOutput()));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(QTest::qWaitForWindowExposed(form->PlaylistForm));
    // The pointer out of the way, where no window lies.
    QVERIFY(PointerTo({900, 200}));
}

void TestPopupsXvfb::cleanup()
{
    Xdotool({"mouseup", "3"});
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    if (form && !form->Unloaded())
        form->close();
    form.reset();
}

void TestPopupsXvfb::popupMenusAreDrawn_data()
{
    QTest::addColumn<int>("opener");
    QTest::newRow("row menu, by a right press held on a row") << int(Opener::RightPressOnRow);
    QTest::newRow("its Delete submenu, by its access key") << int(Opener::AccessKeyInRowMenu);
    QTest::newRow("Add menu, by a click on its button") << int(Opener::ClickOnAddButton);
}

void TestPopupsXvfb::popupMenusAreDrawn()
{
    QFETCH(int, opener);
    frmPlaylist& pl = *form->PlaylistForm;
    frmMenus& menus = pl.Menus();
    ui::ListView& list = *pl.lvwList;
    QMenu* const expected = Opener(opener) == Opener::ClickOnAddButton     ? menus.menAdd
                            : Opener(opener) == Opener::AccessKeyInRowMenu ? menus.menDel
                                                                           : menus.menRClick;

    // What the screen shows of the menu, looked at while it is open.
    QImage screen;
    QRect shown;
    QList<QRect> items;
    Hand hand([&](QWidget* open) {
        if (open == menus.menRClick && expected == menus.menDel) {
            Xdotool({"key", "d"});
            return false;
        }
        if (open != expected || !QTest::qWaitForWindowExposed(open))
            return false;
        QTest::qWait(300); // time to draw, as a user looks at it
        screen = Shot(expected->objectName());
        shown = expected->geometry();
        for (QAction* item : expected->actions())
            if (!item->isSeparator())
                items << expected->actionGeometry(item).translated(expected->pos());
        Xdotool({"mouseup", "3"});
        Xdotool({"key", "Escape"});
        if (expected == menus.menDel)
            Xdotool({"key", "Escape"});
        return true;
    });
    if (Opener(opener) == Opener::ClickOnAddButton) {
        QVERIFY(ClickAt(CentreOf(pl.imgAdd)));
    } else {
        // A right press on row 2, the button kept down as a hand does while it looks.
        QVERIFY(PointerTo(list.viewport()->mapToGlobal(list.visualRect(list.model()->index(1, 0)).center())));
        QVERIFY(Xdotool({"mousedown", "3"}));
    }
    QTRY_VERIFY_WITH_TIMEOUT(hand.Done(), 15000);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(list.Count(), 3); // nothing was chosen

    // Its items' texts are there, on the menu's light ground, not a box of one colour.
    QVERIFY(!screen.isNull());
    QVERIFY2(ShowsText(screen, shown), qPrintable(expected->objectName()));
    QCOMPARE(items.size(), expected == menus.menRClick ? 7 : expected == menus.menDel ? 3 : 2);
    for (const QRect& item : items)
        QVERIFY(testsupport::DarkPixels(screen, item) > 10);
}

void TestPopupsXvfb::settingsListsKeepMousePicks()
{
    // Settings, from the main menu that a right click on the main window's background opens.
    frmMenus& menus = form->PlaylistForm->Menus();
    Hand hand([&](QWidget* open) { return open == menus.menMain && Xdotool({"key", "s"}); });
    QVERIFY(ClickAt(form->imgDropdown2->mapToGlobal(QPoint(3, form->imgDropdown2->height() - 3)), 3));
    QTRY_VERIFY_WITH_TIMEOUT(hand.Done() && ShownSettings(), 10000);
    frmSettings& d = *ShownSettings();
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), d.windowHandle(), 10000);
    QVERIFY(!d.chkAlwaysTray->isChecked());

    // A tick on the General page, then the Sound Device page, both by their keys.
    QVERIFY(Xdotool({"key", "alt+t"}));
    QTRY_VERIFY(d.chkAlwaysTray->isChecked());
    QVERIFY(Xdotool({"key", "alt+d"}));
    QTRY_COMPARE(d.TabStrip1->currentIndex(), 1);

    // Each list opened with the mouse, and another item picked in its pop-up.
    struct Pick {
        QComboBox* List;
        int Item;
    };
    const std::vector<Pick> picks = {{d.cmbDevices, 2}, {d.cmbHz, 0}, {d.cmbStereo, 0}, {d.cmbBits, 0},
                                     {d.cmbBuffer, 3}};
    for (const Pick& pick : picks) {
        const QString name = pick.List->objectName().isEmpty() ? pick.List->currentText() : pick.List->objectName();
        QVERIFY2(pick.List->isEnabled() && pick.List->currentIndex() != pick.Item, qPrintable(name));
        QVERIFY(ClickAt(CentreOf(pick.List)));
        QAbstractItemView* view = pick.List->view();
        QTRY_VERIFY_WITH_TIMEOUT(view->isVisible(), 10000);
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        QTest::qWait(300);
        // The drop-down list is drawn with its items.
        const QImage screen = Shot("list-" + QString::number(&pick - picks.data()));
        QVERIFY2(ShowsText(screen, view->window()->geometry()), qPrintable(name));

        const QModelIndex item = pick.List->model()->index(pick.Item, 0);
        QVERIFY(ClickAt(view->viewport()->mapToGlobal(view->visualRect(item).center())));
        QTRY_VERIFY(!view->isVisible());
        QTest::qWait(200); // whatever the focus coming back starts has run
        QCOMPARE(pick.List->currentIndex(), pick.Item);
        // The dialog kept its page and the earlier changes.
        QCOMPARE(d.TabStrip1->currentIndex(), 1);
        QVERIFY(d.chkAlwaysTray->isChecked());
        for (const Pick& earlier : picks) {
            if (&earlier == &pick)
                break;
            QCOMPARE(earlier.List->currentIndex(), earlier.Item);
        }
    }

    // Close stores all of it.
    QVERIFY(ClickAt(CentreOf(d.cmdClose)));
    QTRY_VERIFY(!d.isVisible());
    const QString settings = QString::fromUtf8(home.Read("settings.ini"));
    for (const QString line : {"AlwaysTray=True", "DeviceNum=1", "Mixing44100=False", "MixingStereo=False",
                               "Mixing16bits=False", "Buffer=2"})
        QVERIFY2(settings.contains(line + "\r\n") || settings.contains(line + "\n"), qPrintable(line + "\n" + settings));
}

bool TestPopupsXvfb::ToTray()
{
    // A click on the main window's Minimize button.
    if (!form->cTray.TrayAvailable() || !ClickAt(CentreOf(form->imgMinimize)) ||
        !QTest::qWaitFor([this] { return !form->isVisible(); }, 10000))
        return false;
    // The icon is in the tray once the tray has embedded its window.
    return !form->isVisible() && !form->PlaylistForm->isVisible() && form->PlaylistForm->Tag == "1" &&
           QTest::qWaitFor(IconInTheTray, 10000);
}

void TestPopupsXvfb::trayOpenBringsTheWindowsBack_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("Open by its access key") << true;
    QTest::newRow("Open by a click on it") << false;
}

void TestPopupsXvfb::trayOpenBringsTheWindowsBack()
{
    QFETCH(bool, byKey);
    QVERIFY(ToTray());
    QSystemTrayIcon* icon = QtIconOf(*form);
    QVERIFY(icon && icon->isVisible());
    frmMenus& menus = form->PlaylistForm->Menus();

    // A right click on the icon in the tray opens the tray menu, and Open is chosen in it.
    bool iconWhileTheMenuRan = false;
    Hand hand([&](QWidget* open) {
        if (open != menus.menSystray || !QTest::qWaitForWindowExposed(open))
            return false;
        const QPoint item = open->mapToGlobal(menus.menSystray->actionGeometry(menus.menSysOpen).center());
        const bool chosen = byKey ? Xdotool({"key", "o"}) : ClickAt(item);
        // The menu's loop still runs: Open's handler runs inside it, from the key or the click.
        (void)QTest::qWaitFor([&] { return form->isVisible(); }, 5000);
        iconWhileTheMenuRan = icon->isVisible() && TrayIconWindow();
        return chosen;
    });
    const QString iconWindow = Num(int(TrayIconWindow()->winId()));
    QVERIFY(Xdotool({"mousemove", "--sync", "--window", iconWindow, "5", "5"}));
    QVERIFY(Xdotool({"click", "3"}));
    QTRY_VERIFY_WITH_TIMEOUT(hand.Done(), 15000);

    // Both windows come back; the icon goes once the menu has closed.
    QVERIFY(iconWhileTheMenuRan);
    QTRY_VERIFY_WITH_TIMEOUT(form->isVisible(), 10000);
    QVERIFY(form->PlaylistForm->isVisible());
    QCOMPARE(form->PlaylistForm->Tag, QString());
    QVERIFY(!form->cTray.InSysTray());
    QTRY_VERIFY(!icon->isVisible());
    QTRY_VERIFY(!TrayIconWindow());
    QVERIFY(!QApplication::activePopupWidget());

}

void TestPopupsXvfb::programComesBackFromTheTray()
{
    // Where the Minimize button lies in the main window, from the same skin in this process.
    const QPoint minimize = form->imgMinimize->geometry().center();
    const QPoint background(3, form->imgDropdown2->height() - 3);
    form->close();
    form.reset();

    // A program folder of its own with a list of the last run.
    testsupport::PlayerProgram program({home.File("a.mp3"), home.File("b.mp3")});
    QVERIFY(program.Prepared());
    const QString folder = program.Folder();
    QVERIFY(program.Write("settings.ini", SettingsText({"Playing=1", "PlaylistOn=True", "MinimizeTray=True",
                                                        "AlwaysTray=False", "TotalStart=4"})));
    QVERIFY(program.Write("current.playlist", PlaylistBytes(folder + "/", {{"a.mp3", 2, "", "", "", ""},
                                                                          {"b.mp3", 2, "", "", "", ""}})));
    QProcess& player = program.Process();
    QVERIFY(program.Start());
    const qint64 pid = player.processId();
    const auto shownWindow = [&](QString* window) {
        return Xdotool({"search", "--sync", "--all", "--onlyvisible", "--pid", Num(int(pid)), "--name",
                        "^Tav Player 2\\.2$"},
                       window);
    };
    QString window;
    QVERIFY2(shownWindow(&window), "the main window did not show");
    QTRY_COMPARE_WITH_TIMEOUT(program.Windows().size(), 2, 10000); // and the playlist window

    // Minimize: both windows go, the icon shows in the tray.
    QVERIFY(Xdotool({"mousemove", "--sync", "--window", window, Num(minimize.x()), Num(minimize.y())}));
    QVERIFY(Xdotool({"click", "1"}));
    QStringList windows;
    QTRY_VERIFY_WITH_TIMEOUT((windows = program.Windows()).size() == 1 && !windows.contains(window), 10000);
    const QString icon = windows.first();

    // The tray menu by a right click on the icon (one more window), and O for Open.
    QVERIFY(Xdotool({"mousemove", "--sync", "--window", icon, "5", "5"}));
    QVERIFY(Xdotool({"click", "3"}));
    QTRY_COMPARE_WITH_TIMEOUT(program.Windows().size(), 2, 10000);
    QVERIFY(Xdotool({"key", "o"}));

    // Both windows are back and the icon is gone; the program lives on.
    QTRY_VERIFY_WITH_TIMEOUT((windows = program.Windows()).size() == 2 && windows.contains(window) && !windows.contains(icon),
                             10000);
    QVERIFY(player.state() == QProcess::Running);

    // It ends by Exit from its main menu, saving its list and settings.
    const QDateTime before = QFileInfo(folder + "/current.playlist").lastModified();
    QTest::qWait(20); // a later time stamp for the list that the end writes
    QVERIFY(Xdotool({"mousemove", "--sync", "--window", window, Num(background.x()), Num(background.y())}));
    QVERIFY(Xdotool({"click", "3"}));
    QTRY_COMPARE_WITH_TIMEOUT(program.Windows().size(), 3, 10000);
    QVERIFY(Xdotool({"key", "e"}));
    QString why;
    QVERIFY2(program.EndedCleanly(why), qPrintable(why));
    QFile settings(folder + "/settings.ini");
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(settings.readAll());
    QVERIFY2(text.contains("TotalStart=5"), qPrintable(text));
    QVERIFY(QFileInfo(folder + "/current.playlist").lastModified() > before);
}

QTEST_MAIN(TestPopupsXvfb)
#include "test_popups_xvfb.moc"
