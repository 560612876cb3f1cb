// The dialogs on a real X server (Xvfb): each one appears drawn, with its captions, as another X
// client's screenshot shows it; and the program's own activation: coming back to a dialog from
// another program (another X client took the input focus) reloads nothing, coming back from
// another window of ours does.
//
// Run under xvfb-run with QT_QPA_PLATFORM=xcb. TAV_DIALOG_SHOTS=<folder> keeps the screenshots.

#include "test_playback_fixture.h"
#include "XServer.h"

#include "shared/AppState.h"
#include "core/frmAbout.h"
#include "core/frmMain.h"
#include "core/frmPitch.h"
#include "core/frmSettings.h"
#include "core/frmSkin.h"

#include "platform/ui/OwnedWindow.h"

#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>

using playertest::LoadPlayer;
using playertest::PlayerTestHome;
using playertest::SettingsText;

using testsupport::DarkPixels;
using testsupport::Screenshot;
using testsupport::SyncWithServer;

namespace {

// Two pixels of the same drawing, up to the blending of translucent strokes.
bool Alike(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 32 && std::abs(qGreen(a) - qGreen(b)) <= 32 &&
           std::abs(qBlue(a) - qBlue(b)) <= 32;
}

// Another program: a window of its own X connection, which takes the input focus.
class OtherProgram {
public:
    OtherProgram()
    {
        c_ = xcb_connect(nullptr, nullptr);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        window_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(c_, window_);
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }
    ~OtherProgram() { xcb_disconnect(c_); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    void TakeFocus() { GiveFocusTo(window_); }

    // As a window manager does when the user clicks a window.
    void GiveFocusTo(xcb_window_t window)
    {
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }

private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t window_ = 0;
};

} // namespace

class TestDialogsXvfb : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void dialogsAreDrawn_data();
    void dialogsAreDrawn();
    void comingBackFromAnotherProgramReloadsNothing();

private:
    void Show(QWidget* dialog);

    PlayerTestHome home;
    std::unique_ptr<frmMain> main;
    QString shots;
};

void TestDialogsXvfb::initTestCase()
{
    QVERIFY(home.IsValid());
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // The pointer away from the centre of the screen, where the dialogs open: no hover looks.
    QCursor::setPos(1270, 1010);
    // A song plays, so that the pitch dialog is shown at work.
    QVERIFY(testsupport::MakeMp3(home.File("song.mp3")));
    home.Write("current.playlist", playertest::PlaylistBytes(home.Path() + "/", {{"song.mp3", 0, "", "", "", ""}}));
    home.Write("settings.ini", SettingsText({"TotalStart=41", "TotalTime=754", "Playing=1"}));
    main = LoadPlayer(home.Dialogs);
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    shots = qEnvironmentVariable("TAV_DIALOG_SHOTS");
    if (shots.isEmpty())
        shots = home.File("shots");
    QVERIFY(QDir().mkpath(shots));
}

void TestDialogsXvfb::cleanupTestCase()
{
    if (main)
        main->close();
    main.reset();
}

void TestDialogsXvfb::Show(QWidget* dialog)
{
    main->activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), main->windowHandle());
    ui::ShowOwned(dialog, main.get());
    // Active as the window system sees it: the focus has reached the dialog.
    QTRY_COMPARE(QGuiApplication::focusWindow(), dialog->windowHandle());
}

void TestDialogsXvfb::dialogsAreDrawn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("page");
    QTest::newRow("settings, general") << "frmSettings" << 0;
    QTest::newRow("settings, sound device") << "frmSettings" << 1;
    QTest::newRow("pitch") << "frmPitch" << 0;
    QTest::newRow("about") << "frmAbout" << 0;
    QTest::newRow("skin") << "frmSkin" << 0;
}

void TestDialogsXvfb::dialogsAreDrawn()
{
    QFETCH(QString, name);
    QFETCH(int, page);
    QWidget* dialog = nullptr;
    if (name == "frmSettings")
        dialog = &main->SettingsDialog();
    else if (name == "frmPitch")
        dialog = &main->PitchDialog();
    else if (name == "frmAbout")
        dialog = &main->AboutDialog();
    else
        dialog = &main->SkinDialog();
    Show(dialog);
    if (name == "frmSettings")
        main->SettingsDialog().TabStrip1->setCurrentIndex(page);
    QTest::qWait(100);

    const QImage screen = Screenshot(shots + "/" + name + (page ? "-2" : "") + ".png");
    QVERIFY(!screen.isNull());
    const QRect r = dialog->geometry().intersected(screen.rect());
    QCOMPARE(r, dialog->geometry()); // wholly on the screen
    // What the screen shows is what the dialog drew, and it holds text.
    const QImage own = dialog->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shown = screen.copy(r);
    QCOMPARE(shown.size(), own.size());
    int differing = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x)
            differing += !Alike(shown.pixel(x, y), own.pixel(x, y));
    // The focus look of a control may differ (the focused slider's ticks); nothing more.
    QVERIFY2(differing <= own.width() * own.height() / 100, qPrintable(QString::number(differing)));
    QVERIFY(DarkPixels(screen, r) > 200);
    dialog->hide();
}

void TestDialogsXvfb::comingBackFromAnotherProgramReloadsNothing()
{
    frmSettings& d = main->SettingsDialog();
    state.SnapEnabled = true;
    Show(&d);
    QTRY_VERIFY(d.chkSnap->isChecked());
    d.chkSnap->setChecked(false); // changed, not closed

    // The user goes to another program and clicks the dialog to come back.
    OtherProgram other;
    other.TakeFocus();
    QTRY_COMPARE(QGuiApplication::focusWindow(), nullptr);
    other.GiveFocusTo(xcb_window_t(d.winId()));
    QTRY_COMPARE(QGuiApplication::focusWindow(), d.windowHandle());
    QTest::qWait(100);
    QVERIFY(!d.chkSnap->isChecked());

    // From another window of ours it reloads.
    other.GiveFocusTo(xcb_window_t(main->winId()));
    QTRY_COMPARE(QGuiApplication::focusWindow(), main->windowHandle());
    other.GiveFocusTo(xcb_window_t(d.winId()));
    QTRY_COMPARE(QGuiApplication::focusWindow(), d.windowHandle());
    QTRY_VERIFY(d.chkSnap->isChecked());
    d.hide();
}

QTEST_MAIN(TestDialogsXvfb)
#include "test_dialogs_xvfb.moc"
