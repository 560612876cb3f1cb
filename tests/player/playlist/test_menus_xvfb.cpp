// The pop-up menus on a real X server (Xvfb), worked with real input that xdotool sends through
// the server: a right press on a playlist row pops the row menu up at the pointer and the keys
// D and F delete that row; and the program itself, started as a user starts it, ends when Exit
// is chosen from its main menu, having saved its list and settings.
//
// Run under xvfb-run with QT_QPA_PLATFORM=xcb.

#include "../core/test_playback_fixture.h"

#include "XServer.h"

#include "shared/AppState.h"
#include "core/frmMain.h"
#include "playlist/frmMenus.h"
#include "playlist/frmPlaylist.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QTimer>

using playertest::ListEntry;
using playertest::PlaylistBytes;
using playertest::SettingsText;
using testsupport::Xdotool;

class TestMenusXvfb : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void rowMenuByRightPressAndKeys();
    void programEndsByExitFromItsMainMenu();

private:
    playertest::PlayerTestHome home;
};

void TestMenusXvfb::initTestCase()
{
    QVERIFY(home.IsValid());
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    qputenv("TAV_COM_REGISTRY", QFile::encodeName(home.File("registry.txt")));
    for (const QString name : {"a.mp3", "b.mp3", "c.mp3"})
        QVERIFY(testsupport::MakeMp3(home.File(name)));
}

void TestMenusXvfb::rowMenuByRightPressAndKeys()
{
    QVERIFY(home.Write("settings.ini", SettingsText({"Playing=1", "PlaylistOn=True"})));
    QVERIFY(home.Write("current.playlist", PlaylistBytes(home.Path() + "/", {{"b.mp3", 10, "", "", "", ""},
                                                                             {"a.mp3", 20, "", "", "", ""},
                                                                             {"c.mp3", 30, "", "", "", ""}})));
    std::unique_ptr<frmMain> form = playertest::LoadPlayer(home.Dialogs);
    QVERIFY(form && !form->Unloaded());
    form->show();
    frmPlaylist& pl = *form->PlaylistForm;
    QVERIFY(pl.isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&pl));
    ui::ListView& list = *pl.lvwList;
    QCOMPARE(list.Count(), 3);
    list.SetRowSelected(1, true);
    QTRY_VERIFY(list.selectionModel()->isRowSelected(0, QModelIndex()));

    // The user's hand: when the row menu shows, D opens Delete; when that shows, F picks File(s).
    frmMenus& menus = pl.Menus();
    QPoint menuAt;
    QStringList keys;
    QTimer hand;
    connect(&hand, &QTimer::timeout, this, [&] {
        QWidget* open = QApplication::activePopupWidget();
        if (open == menus.menRClick && keys.isEmpty() && open->isVisible()) {
            menuAt = open->pos();
            keys << "d";
            QVERIFY(Xdotool({"key", "d"}));
        } else if (open == menus.menDel && keys.size() == 1 && open->isVisible()) {
            keys << "f";
            QVERIFY(Xdotool({"key", "f"}));
        }
    });
    hand.start(20);

    // A right click on row 2 (press and release at once, as a hand does).
    const QPoint pointer = list.viewport()->mapToGlobal(list.visualRect(list.model()->index(1, 0)).center());
    QVERIFY(Xdotool({"mousemove", "--sync", QString::number(pointer.x()), QString::number(pointer.y())}));
    QVERIFY(Xdotool({"click", "3"}));
    QTRY_COMPARE_WITH_TIMEOUT(keys.size(), 2, 10000);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    hand.stop();

    // The menu stood at the pointer; the press selected row 2 alone, so row 2 went.
    QCOMPARE(menuAt, pointer);
    QCOMPARE(list.Count(), 2);
    QStringList rows;
    for (int row = 1; row <= list.Count(); ++row)
        rows << list.Row(row).SubItems[4].section('/', -1);
    QCOMPARE(rows, (QStringList{"b.mp3", "c.mp3"}));
    QCOMPARE(pl.lblTotalNum->Caption(), QString("2 files."));

    form->close();
    form.reset();
}

void TestMenusXvfb::programEndsByExitFromItsMainMenu()
{
    // A program folder of its own, with the list of the last run: two songs whose lengths are not
    // known yet; the one that plays at start-up learns its length.
    testsupport::PlayerProgram program({home.File("a.mp3"), home.File("b.mp3")});
    QVERIFY(program.Prepared());
    const QString folder = program.Folder();
    // "Windowx" holds the top, "WindowY" the left: the window stands at 100, 100.
    QVERIFY(program.Write("settings.ini", SettingsText({"Playing=1", "Windowx=1500", "WindowY=1500", "TotalStart=4"})));
    QVERIFY(program.Write("current.playlist",
                          PlaylistBytes(folder + "/", {{"a.mp3", 0, "", "", "", ""}, {"b.mp3", 0, "", "", "", ""}})));
    QProcess& player = program.Process();
    QVERIFY(program.Start());
    const QString pid = QString::number(player.processId());

    // Its main window, by caption.
    QString window;
    QVERIFY2(Xdotool({"search", "--sync", "--onlyvisible", "--pid", pid, "--name", "^Tav Player 2\\.2$"}, &window),
             "the main window did not show");
    const qsizetype windowsBefore = program.Windows().size();

    // A right click on the background, at its bottom-left corner.
    QVERIFY(Xdotool({"mousemove", "--sync", "--window", window, "3", "166"}));
    QVERIFY(Xdotool({"click", "3"}));
    // The menu is one more window of the program.
    QElapsedTimer waited;
    waited.start();
    bool menuShown = false;
    while (!menuShown && waited.elapsed() < 10000) {
        QTest::qWait(50);
        menuShown = program.Windows().size() > windowsBefore;
    }
    QVERIFY2(menuShown, "the main menu did not show");
    QVERIFY(player.state() == QProcess::Running);

    // E for Exit.
    QVERIFY(Xdotool({"key", "e"}));
    QString why;
    QVERIFY2(program.EndedCleanly(why), qPrintable(why));

    // The shut-down saved the settings and the list.
    QFile settings(folder + "/settings.ini");
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(settings.readAll());
    QVERIFY2(text.contains("TotalStart=5"), qPrintable(text));
    testsupport::ResetProgramState();
    QVERIFY(frmMenus(home.Dialogs).LoadPlaylist(folder + "/current.playlist"));
    QCOMPARE(state.PlaylistEntries.size(), size_t(3));
    QCOMPARE(state.PlaylistEntries[1].Seconds, 2);
    QCOMPARE(state.PlaylistEntries[2].Seconds, 0);
}

QTEST_MAIN(TestMenusXvfb)
#include "test_menus_xvfb.moc"
