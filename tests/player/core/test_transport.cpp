// The transport commands of the main window (play or pause, stop), the display tick and the
// play-time counter, and the position and volume sliders.

#include "test_playback_fixture.h"
#include "ManualEngine.h"

#include "shared/AppState.h"
#include "core/frmMain.h"
#include "playlist/frmPlaylist.h"

#include "platform/audio/DMC.h"

#include <QFile>
#include <QTest>

using namespace playertest;

namespace {

// Two songs of 2 s in the list, the first one playing.
struct Player : PlayerWithSongs {
    explicit Player(const QStringList& keys = {}) : PlayerWithSongs({"one.mp3", "two.mp3"}, 1, keys) {}
};

// A press of the left button on a slider's track at `fraction` of its width.
void PressTrack(SkinSlider& slider, double fraction)
{
    const float x = static_cast<float>(fraction * slider.width() * 15);
    const float y = static_cast<float>(slider.height() * 15 / 2.0);
    slider.picBack_MouseDown(1, 0, x, y);
    slider.picBack_MouseUp(1, 0, x, y);
}

} // namespace

class TestTransport : public QObject {
    Q_OBJECT

private slots:
    void playPauseAndResume();
    void playPauseWithoutCurrentRowPlaysNext();
    void playPauseOnAMissingFile();
    void stopResetsTheDisplay();
    void displayTick_data();
    void displayTick();
    void displayTickAcceptsMaxOnceTheValueFollows();
    void counterCountsPlayingSeconds();
    void positionSliderSeeksOnlyWhilePlaying();
    void volumeSliderSetsEngineAndSetting();
};

void TestTransport::playPauseAndResume()
{
    Player p;
    frmMain& form = *p.form;
    Pump(form, 3000);
    form.imgPlayPause_Click();
    QVERIFY(form.DMC.IsPaused());
    QCOMPARE(form.imgPlayPause->Picture(), SkinImage("PlayUp"));
    QVERIFY(testsupport::PumpOutput(form.DMC, 1000).isEmpty());
    form.imgPlayPause_Click();
    QVERIFY(form.DMC.IsPlaying());
    QCOMPARE(form.imgPlayPause->Picture(), SkinImage("PauseUp"));
    QCOMPARE(form.DMC.Position(), int64_t(3000)); // resumed, not started over
    // Stopped: the button plays the current row again from its start.
    form.imgStop_Click();
    form.imgPlayPause_Click();
    QVERIFY(form.DMC.IsPlaying());
    QCOMPARE(form.lblArtistTitle->Caption(), QString("one"));
}

void TestTransport::playPauseWithoutCurrentRowPlaysNext()
{
    Player p;
    frmMain& form = *p.form;
    form.imgStop_Click();
    for (int current : {0, 3}) {
        state.CurrentIndex = current;
        state.RepeatEnabled = true;
        form.imgPlayPause_Click();
        QCOMPARE(state.CurrentIndex, 1);
        QVERIFY(form.DMC.IsPlaying());
        form.imgStop_Click();
    }
}

void TestTransport::playPauseOnAMissingFile()
{
    Player p;
    frmMain& form = *p.form;
    form.imgStop_Click();
    QVERIFY(QFile::remove(p.home.File("one.mp3")));
    form.imgPlayPause_Click();
    QVERIFY(!form.DMC.IsPlaying());
    QCOMPARE(form.imgPlayPause->Picture(), SkinImage("PauseUp"));
}

void TestTransport::stopResetsTheDisplay()
{
    Player p;
    frmMain& form = *p.form;
    form.show();
    Pump(form, 44100);
    form.tmrMain_Timer();
    QCOMPARE(form.lblTime->Caption(), QString("00:01"));
    QVERIFY(form.Position->Value() > 0);
    form.PicSpectrum1->Image().fill(Qt::red);

    form.imgStop_Click();
    QVERIFY(!form.DMC.IsPlaying());
    QCOMPARE(form.lblTime->Caption(), QString("00:00"));
    QCOMPARE(form.Position->Value(), form.Position->Min());
    QVERIFY(form.PicSpectrum1->Image().pixel(0, 0) != QColor(Qt::red).rgb());
    QCOMPARE(form.imgPlayPause->Picture(), SkinImage("PlayUp"));
    // The texts stay, in the stopped colours; the total keeps the song's length.
    QCOMPARE(form.lblArtistTitle->Caption(), QString("one"));
    QCOMPARE(form.lblTotalTime->Caption(), QString("00:02"));
    const std::pair<ui::SkinLabel*, const char*> labels[] = {
        {form.lblArtistTitle, "Artist"}, {form.lblAlbum, "Album"}, {form.lblYear, "Year"},
        {form.lblComments, "Comments"},  {form.lblGenre, "Genre"}, {form.lblInfo, "Info"},
        {form.lblTime, "Time"},          {form.lblTotalTime, "TotalTime"}};
    for (const auto& [label, prefix] : labels)
        QCOMPARE(label->ForeColor(), SkinColorOf(QString(prefix) + "DisabledText"));
    QCOMPARE(state.CurrentIndex, 1);
    QVERIFY(form.PlaylistForm->lvwList->Row(1).Bold);
}

void TestTransport::displayTick_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("moves");
    QTest::newRow("shown and playing") << "playing" << true;
    QTest::newRow("hidden") << "hidden" << false;
    QTest::newRow("minimized") << "minimized" << false;
    QTest::newRow("paused") << "paused" << false;
    QTest::newRow("stopped") << "stopped" << false;
}

void TestTransport::displayTick()
{
    QFETCH(QString, situation);
    QFETCH(bool, moves);
    Player p;
    frmMain& form = *p.form;
    QCOMPARE(state.SpectrumMode, 1); // the oscilloscope draws a frame of every tick
    if (situation == "minimized")
        form.showMinimized();
    else if (situation != "hidden")
        form.show();
    Pump(form, 66150); // 1.5 s
    if (situation == "paused")
        form.DMC.Pause();
    else if (situation == "stopped")
        form.imgStop_Click();
    form.lblTotalTime->SetCaption("x");
    // A picture in the scope that no frame of it looks like.
    form.PicSpectrum1->Image().fill(QColor(1, 2, 3));
    const QImage scope = form.PicSpectrum1->Image().copy();
    form.tmrMain_Timer();
    if (moves) {
        QCOMPARE(form.Position->Max(), int32_t(form.DMC.Length()));
        QCOMPARE(form.Position->Value(), 66150);
        QCOMPARE(form.lblTime->Caption(), QString("00:01"));
        QCOMPARE(form.lblTotalTime->Caption(), QString("00:02"));
        QVERIFY(form.PicSpectrum1->Image() != scope);
    } else {
        QCOMPARE(form.Position->Max(), 1);
        QCOMPARE(form.Position->Value(), 0);
        QCOMPARE(form.lblTotalTime->Caption(), QString("x"));
        QCOMPARE(form.PicSpectrum1->Image(), scope);
    }
}

void TestTransport::displayTickAcceptsMaxOnceTheValueFollows()
{
    // A long song and then a short one: the first tick's Max is refused while the knob stands
    // beyond it; the knob then follows the new song and the next tick's Max is taken.
    PlayerTestHome home;
    QVERIFY(MakeMp3(home.File("long.mp3"), 44100, false, 128, 4.0));
    QVERIFY(MakeMp3(home.File("short.mp3"), 44100, false, 128, 1.0));
    home.Write("settings.ini", SettingsText({"Playing=1"}));
    home.Write("current.playlist", PlaylistBytes(home.Path() + "/", {{"long.mp3", 0, "", "", "", ""},
                                                                     {"short.mp3", 0, "", "", "", ""}}));
    auto form = LoadPlayer(home.Dialogs);
    form->show();
    Pump(*form, 44100 * 3);
    form->tmrMain_Timer();
    QCOMPARE(form->Position->Value(), 44100 * 3);
    form->PlayNext();
    form->tmrMain_Timer();
    QCOMPARE(form->Position->Max(), int32_t(44100 * 4));
    QCOMPARE(form->Position->Value(), 0);
    form->tmrMain_Timer();
    QCOMPARE(form->Position->Max(), int32_t(44100));
    form->close();
}

void TestTransport::counterCountsPlayingSeconds()
{
    Player p;
    frmMain& form = *p.form;
    state.RunSeconds = 0;
    form.tmrCounter_Timer(); // hidden, playing
    form.tmrCounter_Timer();
    QCOMPARE(state.RunSeconds, 2);
    form.DMC.Pause();
    form.tmrCounter_Timer();
    form.imgStop_Click();
    form.tmrCounter_Timer();
    QCOMPARE(state.RunSeconds, 2);
    // The timer itself runs every second from the start.
    QCOMPARE(form.tmrCounter->interval(), 1000);
    QCOMPARE(form.tmrMain->interval(), 10);
}

void TestTransport::positionSliderSeeksOnlyWhilePlaying()
{
    Player p;
    frmMain& form = *p.form;
    form.show();
    Pump(form, 1000);
    form.tmrMain_Timer(); // Max from the engine
    const int64_t length = form.DMC.Length();
    PressTrack(*form.Position, 0.5);
    const int32_t target = form.Position->Value();
    QVERIFY(target > length / 4 && target < length * 3 / 4);
    QCOMPARE(form.DMC.Position(), int64_t(target));

    // Stopped: the knob moves, the engine does not.
    form.imgStop_Click();
    const int64_t stopped = form.DMC.Position();
    PressTrack(*form.Position, 0.75);
    QVERIFY(form.Position->Value() > target);
    QCOMPARE(form.DMC.Position(), stopped);
}

void TestTransport::volumeSliderSetsEngineAndSetting()
{
    Player p;
    frmMain& form = *p.form;
    QCOMPARE(form.Volume->Value(), 80); // from the settings
    // Nothing playing: the setting and the engine follow at once. The engine is then started
    // by itself, without Play, which would apply the setting again.
    form.imgStop_Click();
    PressTrack(*form.Volume, 0.0);
    QCOMPARE(form.Volume->Value(), 0);
    QCOMPARE(state.VolumeLevel, 0);
    form.DMC.Play(false);
    const QByteArray quiet = testsupport::PumpOutput(form.DMC, 2000);
    QCOMPARE(quiet.size(), 2000 * 4);
    QCOMPARE(quiet.count('\0'), quiet.size());
    // Playing: heard at once too.
    PressTrack(*form.Volume, 1.0);
    QCOMPARE(state.VolumeLevel, 100);
    const QByteArray loud = testsupport::PumpOutput(form.DMC, 2000);
    QCOMPARE(loud.size(), 2000 * 4);
    QVERIFY(loud.count('\0') < loud.size() / 2);
}

QTEST_MAIN(TestTransport)
#include "test_transport.moc"
