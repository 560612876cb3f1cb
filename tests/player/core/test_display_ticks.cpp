// The display tick sleeps over the ticks that would show nothing new: when the next change is due
// (a scope frame, the time label's next second, the position knob's next pixel), and that what
// changes the display in between (a seek, a pause, the window coming back, the scope switched
// on) brings the next tick within one period, as the plain 10 ms timer did.

#include "test_playback_fixture.h"
#include "ManualEngine.h"

#include "core/DisplaySchedule.h"
#include "core/frmMain.h"
#include "skin/SliderMath.h"

#include "platform/audio/DMC.h"

#include <QElapsedTimer>
#include <QTest>

#include <functional>

using namespace playertest;
using std::chrono::milliseconds;

Q_DECLARE_METATYPE(DisplaySchedule::Facts)

class TestDisplayTicks : public QObject {
    Q_OBJECT

private slots:
    void nextChange_data();
    void nextChange();
    void nextKnobValue_data();
    void nextKnobValue();
    void wakesForWhatChangesTheDisplay_data();
    void wakesForWhatChangesTheDisplay();
    void peakBarsSinkAtEveryTick();
};

namespace {

// 44.1 kHz at its own pace, the scope off, the slider at rest; the knob's next pixel far away.
DisplaySchedule::Facts Playing(int64_t position)
{
    DisplaySchedule::Facts f;
    f.sliderSettled = true;
    f.position = position;
    f.length = 44100 * 60;
    f.songRate = 44100;
    f.frequency = 44100;
    f.nextKnobValue = f.length + 1;
    return f;
}

} // namespace

void TestDisplayTicks::nextChange_data()
{
    QTest::addColumn<DisplaySchedule::Facts>("facts");
    QTest::addColumn<int>("ms");
    QTest::newRow("next second") << Playing(44100 + 22050) << 500;
    QTest::newRow("just past a second") << Playing(44100 * 3) << 1000;
    QTest::newRow("one frame before a second: rounded up") << Playing(44100 * 2 - 1) << 1;
    DisplaySchedule::Facts knob = Playing(44100 + 100);
    knob.nextKnobValue = 44100 + 100 + 4410;
    QTest::newRow("knob's next pixel before the second") << knob << 100;
    DisplaySchedule::Facts fast = Playing(44100 + 22050);
    fast.frequency = 88200;
    QTest::newRow("played at twice the pace") << fast << 250;
    DisplaySchedule::Facts slow = Playing(44100 + 22050);
    slow.frequency = 22050;
    QTest::newRow("played at half the pace") << slow << 1000;
    DisplaySchedule::Facts nearEnd = Playing(44100 * 60 - 441);
    QTest::newRow("the end comes before the second") << nearEnd << 10;
    DisplaySchedule::Facts scope = Playing(44100 + 22050);
    scope.scopeDue = std::chrono::nanoseconds(0);
    QTest::newRow("a scope frame due now: the next tick") << scope << 0;
    DisplaySchedule::Facts screen = Playing(44100 + 22050);
    screen.scopeDue = std::chrono::microseconds(16667);
    QTest::newRow("a scope frame when the screen shows it") << screen << 17;
    DisplaySchedule::Facts screenLater = Playing(44100 * 2 - 441);
    screenLater.scopeDue = std::chrono::microseconds(16667);
    QTest::newRow("the second comes before the screen") << screenLater << 10;
    DisplaySchedule::Facts refused = Playing(44100 + 22050);
    refused.sliderSettled = false;
    QTest::newRow("a Max the slider refused: the next tick tries again") << refused << 0;
    DisplaySchedule::Facts atEnd = Playing(44100 * 60);
    QTest::newRow("at the end") << atEnd << 0;
    DisplaySchedule::Facts noRate = Playing(1000);
    noRate.songRate = 0;
    QTest::newRow("no rate") << noRate << 0;
}

void TestDisplayTicks::nextChange()
{
    QFETCH(DisplaySchedule::Facts, facts);
    QFETCH(int, ms);
    QCOMPARE(DisplaySchedule::NextChange(facts), milliseconds(ms));
}

void TestDisplayTicks::nextKnobValue_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("travel");
    QTest::addColumn<qint64>("next");
    // A 10-pixel travel over 0..1000: places change at the halves, 50, 150, 250...
    QTest::newRow("from the start") << 0 << 0 << 1000 << 10 << qint64(51);
    QTest::newRow("just before a change") << 50 << 0 << 1000 << 10 << qint64(51);
    QTest::newRow("at a change") << 51 << 0 << 1000 << 10 << qint64(150);
    QTest::newRow("last pixel: no further move") << 960 << 0 << 1000 << 10 << qint64(1001);
    QTest::newRow("at Max") << 1000 << 0 << 1000 << 10 << qint64(1001);
    QTest::newRow("more pixels than values") << 3 << 0 << 10 << 100 << qint64(4);
    QTest::newRow("no travel") << 3 << 0 << 10 << 0 << qint64(11);
    QTest::newRow("Max = Min") << 5 << 5 << 5 << 10 << qint64(6);
}

void TestDisplayTicks::nextKnobValue()
{
    QFETCH(int, value);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, travel);
    QFETCH(qint64, next);
    QCOMPARE(slider::NextValueThatMoves(value, min, max, travel), next);
    if (next <= max) {
        QCOMPARE(slider::PositionFromValue(int(next - 1), min, max, travel),
                 slider::PositionFromValue(value, min, max, travel));
        QVERIFY(slider::PositionFromValue(int(next), min, max, travel) !=
                slider::PositionFromValue(value, min, max, travel));
    }
}

void TestDisplayTicks::wakesForWhatChangesTheDisplay_data()
{
    QTest::addColumn<std::function<void(frmMain&)>>("change");
    QTest::addColumn<QString>("time"); // the time label after the tick that follows
    QTest::newRow("seek") << std::function<void(frmMain&)>([](frmMain& f) { f.DMC.setPosition(44100 * 12); })
                          << "00:12";
    QTest::newRow("pause") << std::function<void(frmMain&)>([](frmMain& f) { f.imgPlayPause_Click(); }) << "00:01";
    QTest::newRow("pitch") << std::function<void(frmMain&)>([](frmMain& f) { f.DMC.setFrequency(30000); })
                           << "00:01";
    QTest::newRow("scope switched on") << std::function<void(frmMain&)>([](frmMain& f) {
        f.PicSpectrum1_MouseDown(1, 0, 0, 0); // off, then the oscilloscope
    }) << "00:01";
    QTest::newRow("next song") << std::function<void(frmMain&)>([](frmMain& f) { f.imgNext_Click(); }) << "00:00";
}

void TestDisplayTicks::wakesForWhatChangesTheDisplay()
{
    QFETCH(std::function<void(frmMain&)>, change);
    QFETCH(QString, time);
    PlayerTestHome home;
    QVERIFY(MakeMp3(home.File("long.mp3"), 44100, false, 128, 20.0));
    QVERIFY(MakeMp3(home.File("short.mp3")));
    home.Write("settings.ini", SettingsText({"Playing=1", "Spectrum=6", "Repeat=True"}));
    home.Write("current.playlist", PlaylistBytes(home.Path() + "/", {{"long.mp3", 0, "", "", "", ""},
                                                                     {"short.mp3", 0, "", "", "", ""}}));
    auto form = LoadPlayer(home.Dialogs);
    form->show();
    QVERIFY(form->DMC.IsPlaying());
    const int period = form->tmrMain->interval();
    QCOMPARE(period, 10);
    form->tmrMain->start();
    Pump(*form, 44100 * 3 / 2);
    QTRY_COMPARE(form->lblTime->Caption(), QString("00:01"));
    // The hand-driven engine goes on to where the knob has just moved a pixel: the tick shows it,
    // then sleeps until the knob's next pixel (a 20 s song: about a tenth of a second on the
    // slider) or the next second.
    Pump(*form, int32_t(form->Position->NextValueThatMovesKnob() - form->DMC.Position()));
    QTRY_VERIFY(form->Position->Value() == form->DMC.Position());
    QTRY_VERIFY(form->tmrMain->remainingTime() > 3 * period);
    const int32_t knob = form->Position->BarPos();

    change(*form);
    QVERIFY2(form->tmrMain->remainingTime() <= period, qPrintable(QString::number(form->tmrMain->remainingTime())));
    QTRY_COMPARE(form->lblTime->Caption(), time);
    if (time == "00:12")
        QVERIFY(form->Position->BarPos() > knob);

    // Hidden, the tick does nothing and sleeps; shown again, it comes within a period.
    form->hide();
    QTRY_VERIFY(form->tmrMain->remainingTime() > 3 * period);
    form->show();
    QVERIFY(form->tmrMain->remainingTime() <= period);
    // Minimized and restored, the same.
    form->showMinimized();
    QTRY_VERIFY(form->tmrMain->remainingTime() > 3 * period);
    form->showNormal();
    QVERIFY(form->tmrMain->remainingTime() <= period);
    form->close();
}

// The peak bars sink by 750 a frame, one frame a tick: the ticks that wait for the screen draw
// the frames they slept over, so the bars sink as fast as when every tick drew.
void TestDisplayTicks::peakBarsSinkAtEveryTick()
{
    PlayerTestHome home;
    QVERIFY(MakeMp3(home.File("tone.mp3"), 44100, false, 128, 4.0));
    home.Write("settings.ini", SettingsText({"Playing=1", "Spectrum=4"}));
    home.Write("current.playlist", PlaylistBytes(home.Path() + "/", {{"tone.mp3", 0, "", "", "", ""}}));
    auto form = LoadPlayer(home.Dialogs);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->tmrMain->start();
    // Loud, then two seconds of silence: from then on every frame lowers every bar by 750.
    Pump(*form, 44100);
    form->DMC.setVolume(0);
    Pump(*form, 2 * 44100);
    // Where the knob has just moved: its next pixel, and the time label's next second, are
    // further away than the screen's next refresh (the hand-driven engine stands still).
    QTRY_VERIFY(form->Position->Value() == form->DMC.Position());
    Pump(*form, int32_t(form->Position->NextValueThatMovesKnob() - form->DMC.Position()));
    QTRY_VERIFY(form->Position->Value() == form->DMC.Position());
    form->Peaks.fill(32000 * 4);
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(300);
    const int32_t sunk = 32000 * 4 - form->Peaks[0];
    const qint64 ticks = clock.elapsed() / 10;
    // As many frames as ticks; a busy machine delivers some ticks late, which costs frames with
    // any timer, but not half of them.
    QVERIFY2(sunk % 750 == 0 && sunk / 750 >= ticks * 3 / 4 && sunk / 750 <= ticks + 1,
             qPrintable(QString("%1 frames in %2 ticks").arg(sunk / 750).arg(ticks)));
    form->close();
}

QTEST_MAIN(TestDisplayTicks)
#include "test_display_ticks.moc"
