// The pitch dialog: the frequency of the song that plays, changed live and heard by the engine,
// Reset, the song that starts while the dialog is open, and the frequency put back when the
// dialog closes, only when it took one over. Also: the main window's unload closes every dialog.

#include "test_playback_fixture.h"

#include "DialogLayout.h"

#include "shared/AppState.h"
#include "core/frmAbout.h"
#include "core/frmMain.h"
#include "core/frmPitch.h"
#include "core/frmSettings.h"
#include "core/frmSkin.h"

#include "platform/audio/DMC.h"
#include "platform/ui/OwnedWindow.h"
#include "platform/ui/Screen.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

using playertest::ListEntry;
using playertest::LoadPlayer;
using playertest::PlayerTestHome;
using playertest::PlaylistBytes;
using playertest::SettingsText;

class TestPitch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void openingWhileNothingPlays();
    void pitchIsHeardAndPutBackOnClose();
    void resetReturnsToTheTakenFrequency();
    void closingWhileNotPlayingKeepsTheChange();
    void nothingTakenOverNothingPutBack();
    void aNewSongIsTakenOver();
    void onTopAtActivation_data();
    void onTopAtActivation();
    void enterPressesReset();
    void captionsShowWhole();
    void exitUnloadsEveryDialog();

private:
    // Two songs, 44100 Hz and 22050 Hz, in the list; the first plays.
    void LoadWithSongs(const QStringList& keys = {});
    // Song frames heard while the output takes `frames` frames.
    int64_t Heard(int32_t frames);

    std::unique_ptr<PlayerTestHome> home;
    std::unique_ptr<frmMain> main;
};

void TestPitch::init()
{
    home = std::make_unique<PlayerTestHome>();
    QVERIFY(home->IsValid());
}

void TestPitch::cleanup()
{
    if (main)
        main->UnloadPitchDialog();
    main.reset();
    home.reset();
}

void TestPitch::LoadWithSongs(const QStringList& keys)
{
    QVERIFY(testsupport::MakeMp3(home->File("a.mp3"), 44100));
    QVERIFY(testsupport::MakeMp3(home->File("b.mp3"), 22050));
    home->Write("current.playlist", PlaylistBytes(home->Path() + "/", {{"a.mp3", 0, "", "", "", ""}, {"b.mp3", 0, "", "", "", ""}}));
    home->Write("settings.ini", SettingsText(QStringList(keys) << "Playing=1"));
    main = LoadPlayer(home->Dialogs);
    QVERIFY(main->DMC.IsPlaying());
    QCOMPARE(main->DMC.Frequency(), 44100);
}

int64_t TestPitch::Heard(int32_t frames)
{
    const int64_t before = main->DMC.Position();
    playertest::Pump(*main, frames);
    return main->DMC.Position() - before;
}

void TestPitch::openingWhileNothingPlays()
{
    home->Write("settings.ini", SettingsText());
    main = LoadPlayer(home->Dialogs);
    QVERIFY(!main->DMC.IsPlaying());
    frmPitch& d = main->PitchDialog();
    QCOMPARE(d.windowTitle(), QStringLiteral("Pitch Control"));
    QVERIFY(!d.sdrFreq->isEnabled());
    QVERIFY(!d.Label1->isEnabled());
    QVERIFY(!d.Label2->isEnabled());
    QVERIFY(!d.cmdReset->isEnabled());
    QCOMPARE(d.sdrFreq->value(), 100);
    QCOMPARE(d.Label1->text(), QStringLiteral("Current Frequency:"));
    QCOMPARE(d.Label2->text(), QStringLiteral("100 Hz"));
    QCOMPARE(d.m_lOriginalFreq, 0);
}

void TestPitch::pitchIsHeardAndPutBackOnClose()
{
    LoadWithSongs();
    frmPitch& d = main->PitchDialog();
    QVERIFY(d.sdrFreq->isEnabled());
    QVERIFY(d.cmdReset->isEnabled());
    QCOMPARE(d.sdrFreq->value(), 44100);
    QCOMPARE(d.Label2->text(), QStringLiteral("44100 Hz"));
    QCOMPARE(d.m_lOriginalFreq, 44100);
    Heard(4410); // past the start

    // Twice the frequency: the song runs twice as fast from the next frames on.
    d.sdrFreq->setValue(88200);
    QCOMPARE(main->DMC.Frequency(), 88200);
    QCOMPARE(d.Label2->text(), QStringLiteral("88200 Hz"));
    Heard(2205);
    const int64_t fast = Heard(4410);
    QVERIFY2(fast >= 8600 && fast <= 9000, qPrintable(QString::number(fast)));

    // A step of the keyboard moves it by 100 Hz.
    QTest::keyClick(d.sdrFreq, Qt::Key_Left);
    QCOMPARE(main->DMC.Frequency(), 88100);

    // Closing puts the song back at the frequency it had.
    d.close();
    QCOMPARE(main->PitchDialogIfLoaded(), nullptr);
    QCOMPARE(main->DMC.Frequency(), 44100);
    Heard(2205);
    const int64_t normal = Heard(4410);
    QVERIFY2(normal >= 4300 && normal <= 4520, qPrintable(QString::number(normal)));

    // Shown again, it is loaded anew and takes the song over again.
    frmPitch& again = main->PitchDialog();
    QCOMPARE(again.sdrFreq->value(), 44100);
}

void TestPitch::resetReturnsToTheTakenFrequency()
{
    LoadWithSongs();
    frmPitch& d = main->PitchDialog();
    d.sdrFreq->setValue(30000);
    QCOMPARE(main->DMC.Frequency(), 30000);
    d.cmdReset->click();
    QCOMPARE(main->DMC.Frequency(), 44100);
    QCOMPARE(d.sdrFreq->value(), 44100);
    QCOMPARE(d.Label2->text(), QStringLiteral("44100 Hz"));
}

void TestPitch::closingWhileNotPlayingKeepsTheChange()
{
    LoadWithSongs();
    frmPitch& d = main->PitchDialog();
    d.sdrFreq->setValue(60000);
    main->imgPlayPause_Click(); // pause
    QVERIFY(main->DMC.IsPaused());
    d.close();
    QCOMPARE(main->DMC.Frequency(), 60000);
}

void TestPitch::nothingTakenOverNothingPutBack()
{
    LoadWithSongs();
    main->imgStop_Click();
    QVERIFY(!main->DMC.IsPlaying());
    // Loaded while nothing plays: nothing is taken over.
    frmPitch& d = main->PitchDialog();
    QCOMPARE(d.m_lOriginalFreq, 0);
    // The song starts again while the dialog is loaded but not shown, and is sped up elsewhere.
    main->imgPlayPause_Click();
    QVERIFY(main->DMC.IsPlaying());
    QCOMPARE(d.m_lOriginalFreq, 0);
    main->DMC.setFrequency(50000);
    d.close();
    QCOMPARE(main->DMC.Frequency(), 50000);
    QVERIFY(main->DMC.IsPlaying());
}

void TestPitch::aNewSongIsTakenOver()
{
    LoadWithSongs();
    frmPitch& d = main->PitchDialog();
    ui::ShowOwned(&d, main.get());
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.sdrFreq->setValue(70000);

    // The next song starts at its own rate; the dialog follows it.
    main->PlayNext();
    QCOMPARE(main->DMC.Frequency(), 22050);
    QCOMPARE(d.sdrFreq->value(), 22050);
    QCOMPARE(d.Label2->text(), QStringLiteral("22050 Hz"));
    QCOMPARE(d.m_lOriginalFreq, 22050);

    d.sdrFreq->setValue(30000);
    d.close();
    QCOMPARE(main->DMC.Frequency(), 22050);
}

void TestPitch::onTopAtActivation_data()
{
    QTest::addColumn<bool>("onTop");
    QTest::newRow("on top") << true;
    QTest::newRow("order left alone") << false;
}

void TestPitch::onTopAtActivation()
{
    QFETCH(bool, onTop);
    LoadWithSongs({QString("OnTop=%1").arg(onTop ? "True" : "False")});
    frmPitch& d = main->PitchDialog();
    QVERIFY(!ui::IsWindowTopMost(&d));
    ui::ShowOwned(&d, main.get());
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QTRY_COMPARE(ui::IsWindowTopMost(&d), onTop);
}

void TestPitch::enterPressesReset()
{
    LoadWithSongs();
    frmPitch& d = main->PitchDialog();
    ui::ShowOwned(&d, main.get());
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.sdrFreq->setValue(50000);
    QTest::keyClick(&d, Qt::Key_Return);
    QCOMPARE(main->DMC.Frequency(), 44100);
    // Esc does not close it.
    QTest::keyClick(&d, Qt::Key_Escape);
    QVERIFY(d.isVisible());
}

void TestPitch::captionsShowWhole()
{
    LoadWithSongs();
    frmPitch& d = main->PitchDialog();
    d.sdrFreq->setValue(100000);
    ui::ShowOwned(&d, main.get());
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(d.width() >= ui::PixelsFromTwipsX(frmPitch::DesignWidthTwips));
    QVERIFY(d.height() >= ui::PixelsFromTwipsY(frmPitch::DesignHeightTwips));
    const QStringList problems = testsupport::CaptionsThatDoNotFit(&d);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
}

void TestPitch::exitUnloadsEveryDialog()
{
    LoadWithSongs();
    frmPitch& pitch = main->PitchDialog();
    pitch.sdrFreq->setValue(60000);
    main->SettingsDialog();
    main->AboutDialog();
    main->SkinDialog();
    main->close();
    QVERIFY(main->Unloaded());
    QCOMPARE(main->PitchDialogIfLoaded(), nullptr);
    QCOMPARE(main->SettingsDialogIfLoaded(), nullptr);
    QCOMPARE(main->AboutDialogIfLoaded(), nullptr);
    QCOMPARE(main->SkinDialogIfLoaded(), nullptr);
}

QTEST_MAIN(TestPitch)
#include "test_pitch.moc"
