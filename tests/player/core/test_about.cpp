// The about dialog: the counters, title and build line against the settings values and the
// program file, rebuilt at every activation; the logo; Ok, Enter and Esc.

#include "test_playback_fixture.h"

#include "DialogLayout.h"

#include "shared/AppState.h"
#include "core/frmAbout.h"
#include "core/frmMain.h"

#include "platform/ui/OwnedWindow.h"
#include "platform/ui/Screen.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using playertest::LoadPlayer;
using playertest::PlayerTestHome;
using playertest::SettingsText;

// One player is loaded for the whole class, and the tests set the counters in the shared state
// themselves. The dialog is made on demand by AboutDialog() and dropped after each test.
class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void counterLine_data();
    void counterLine();
    void counterRebuiltAtEveryActivation();
    void titleBuildAndCredits();
    void logo();
    void okEnterAndEscHide();
    void captionsShowWhole();

private:
    // Declared before main, so it is destroyed after it: the player goes while the home and the
    // dialogs it was loaded with still exist.
    PlayerTestHome home;
    std::unique_ptr<frmMain> main;
};

void TestAbout::initTestCase()
{
    QVERIFY(home.IsValid());
    home.Write("settings.ini", SettingsText());
    main = LoadPlayer(home.Dialogs);
}

// Gives the next test a new dialog. titleBuildAndCredits depends on this, as it first reads the
// captions from before any activation.
void TestAbout::cleanup() { main->UnloadDialogs(); }

void TestAbout::counterLine_data()
{
    QTest::addColumn<int>("starts");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("line");
    // The hours have no leading zero, the minutes have two digits, and the word "times" stays even
    // for one start.
    QTest::newRow("first start") << 1 << 0 << 0 << "Tav Player started 1 times, played music for 0:00 hours.";
    QTest::newRow("59 seconds are no minute") << 4 << 0 << 59
                                              << "Tav Player started 4 times, played music for 0:00 hours.";
    QTest::newRow("60 seconds are one") << 4 << 0 << 60 << "Tav Player started 4 times, played music for 0:01 hours.";
    // 3599 seconds are 59 full minutes; with the stored 125 that makes 184 minutes, or 3:04. The
    // rest of 59 seconds is dropped.
    QTest::newRow("stored and this run") << 12 << 125 << 3599
                                         << "Tav Player started 12 times, played music for 3:04 hours.";
    // 1234 * 60 + 56 = 74096: the hours run on past a day and get no thousands separator.
    QTest::newRow("many") << 12345 << 74096 << 0
                          << "Tav Player started 12345 times, played music for 1234:56 hours.";
}

void TestAbout::counterLine()
{
    QFETCH(int, starts);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(QString, line);
    state.StartCount = starts;
    state.PlayMinutes = minutes;
    state.RunSeconds = seconds;
    frmAbout& d = main->AboutDialog();
    // Called directly, so the rows need no shown or active window. counterRebuiltAtEveryActivation
    // covers the way through real window activation.
    d.Form_Activate();
    QCOMPARE(d.lblCounter->text(), line);
    // Shown whole, on its two lines.
    const QStringList problems = testsupport::CaptionsThatDoNotFit(&d);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
}

void TestAbout::counterRebuiltAtEveryActivation()
{
    state.StartCount = 2;
    state.PlayMinutes = 0;
    state.RunSeconds = 30;
    main->show();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    frmAbout& d = main->AboutDialog();
    ui::ShowOwned(&d, main.get());
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QTRY_COMPARE(d.lblCounter->text(), QStringLiteral("Tav Player started 2 times, played music for 0:00 hours."));

    // Music plays on while the user is in another window of ours; back in the dialog the time follows.
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    // 150 seconds are two full minutes. The line must still say 0:00 after this, because only an
    // activation rebuilds it, not a change of the state.
    state.RunSeconds = 150;
    QCOMPARE(d.lblCounter->text(), QStringLiteral("Tav Player started 2 times, played music for 0:00 hours."));
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QTRY_COMPARE(d.lblCounter->text(), QStringLiteral("Tav Player started 2 times, played music for 0:02 hours."));
}

void TestAbout::titleBuildAndCredits()
{
    // The program file's date, fixed for the test and put back after it.
    QFile program(QCoreApplication::applicationFilePath());
    QVERIFY(program.open(QIODevice::ReadOnly));
    const QDateTime saved = program.fileTime(QFileDevice::FileModificationTime);
    QVERIFY(program.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7)), QFileDevice::FileModificationTime));
    frmAbout& d = main->AboutDialog();
    // Before the first activation the labels hold their plain captions. Form_Activate adds the
    // version and the build details.
    QCOMPARE(d.windowTitle(), QStringLiteral("About Tav Player and ID3 Tag Editor"));
    QCOMPARE(d.lblTitle->text(), QStringLiteral("Tav Player"));
    QCOMPARE(d.lblBuild->text(), QStringLiteral("Build"));
    d.Form_Activate();
    // Put back before the comparisons, because a failing QCOMPARE leaves the function at once and
    // the program file would keep the false date.
    program.setFileTime(saved, QFileDevice::FileModificationTime);
    QCOMPARE(d.lblTitle->text(), QStringLiteral("Tav Player 2.2"));
    // 5 March 2024, 14:07, is written month first, without leading zeros in the date and with a
    // 12-hour clock.
    QCOMPARE(d.lblBuild->text(), QStringLiteral("Build #0, Compiled 3/5/24 2:07 PM"));
    QCOMPARE(d.txtCredits->toPlainText(), QStringLiteral("Enjoy!"));
    QVERIFY(d.txtCredits->isReadOnly());
    QCOMPARE(d.fraCredits->title(), QStringLiteral("Credits"));
    QCOMPARE(d.cmdOk->text(), QStringLiteral("&Ok"));
    QVERIFY(d.lblTitle->font().bold());
    QCOMPARE(d.lblTitle->font().pointSizeF(), 20.25);
}

void TestAbout::logo()
{
    frmAbout& d = main->AboutDialog();
    const QImage logo = d.Picture1->pixmap().toImage();
    QCOMPARE(logo.size(), QSize(61, 165));
    QCOMPARE(d.Picture1->geometry(), QRect(8, 8, 61, 165));
    // A picture without an alpha channel is opaque anyway; otherwise one pixel near the middle
    // stands for the rest.
    QVERIFY(!logo.hasAlphaChannel() || logo.convertToFormat(QImage::Format_ARGB32).pixelColor(30, 80).alpha() == 255);
    // Drawn, not one colour: the dark display at the top and the light metal at the bottom.
    QVERIFY(qGray(logo.pixel(30, 30)) < 80);
    // qGray runs from 0 for black to 255 for white, so the two limits leave a wide gap that a
    // single flat colour could not bridge.
    QVERIFY(qGray(logo.pixel(30, 160)) > 150);
}

void TestAbout::okEnterAndEscHide()
{
    main->show();
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    frmAbout& d = main->AboutDialog();
    const auto pressOk = [&d] { d.cmdOk->click(); };
    // Both keys go to the dialog itself, not to the button, so this checks the dialog's own
    // handling of Enter and Esc.
    const auto enter = [&d] { QTest::keyClick(&d, Qt::Key_Return); };
    const auto esc = [&d] { QTest::keyClick(&d, Qt::Key_Escape); };
    for (const std::function<void()>& press : {std::function<void()>(pressOk), std::function<void()>(enter),
                                               std::function<void()>(esc)}) {
        // The same dialog is shown again in each round, which also proves that the hiding before
        // it left the dialog usable.
        ui::ShowOwned(&d, main.get());
        QVERIFY(QTest::qWaitForWindowActive(&d));
        press();
        QVERIFY(d.isHidden());
        QCOMPARE(main->AboutDialogIfLoaded(), &d); // hidden, not unloaded
    }
}

void TestAbout::captionsShowWhole()
{
    frmAbout& d = main->AboutDialog();
    ui::ShowOwned(&d, main.get());
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.Form_Activate();
    QCOMPARE(d.width(), ui::PixelsFromTwipsX(frmAbout::DesignWidthTwips));
    // The width is fixed by the design, but the height may grow where the captions need more room
    // than the design gave them.
    QVERIFY(d.height() >= ui::PixelsFromTwipsY(frmAbout::DesignHeightTwips));
    const QStringList problems = testsupport::CaptionsThatDoNotFit(&d);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
}

QTEST_MAIN(TestAbout)
#include "test_about.moc"
