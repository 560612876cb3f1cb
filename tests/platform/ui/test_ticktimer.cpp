// The tick timer: on every period unless a tick says how long nothing changes; then on the first
// tick due after that, counting the ticks it slept over; WakeSoon cuts a sleep short; and the
// picture box's answer to when the screen would show a new drawing, which the scope's ticks
// sleep by.

#include "platform/ui/PictureBox.h"
#include "platform/ui/TickTimer.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <vector>

using std::chrono::milliseconds;

class TestTickTimer : public QObject {
    Q_OBJECT

private slots:
    void sleepsOverTicksAndCountsThem_data();
    void sleepsOverTicksAndCountsThem();
    void stoppedIgnoresSleepAndWake();
    void pictureBoxTellsWhenTheScreenShows();
};

void TestTickTimer::sleepsOverTicksAndCountsThem_data()
{
    QTest::addColumn<int>("sleep");   // asked by the first tick, ms
    QTest::addColumn<int>("wakeAt");  // WakeSoon after this many ms; -1 for none
    QTest::addColumn<int>("minGap");  // ms from the first tick to the second at least
    QTest::addColumn<int>("maxGap");
    QTest::addColumn<int>("skipped"); // the most TicksSkipped may say in the second tick
    QTest::newRow("no sleep: the next period") << 0 << -1 << 9 << 40 << 0;
    QTest::newRow("35 ms: the fourth tick") << 35 << -1 << 39 << 90 << 3;
    QTest::newRow("a second, woken after 25 ms") << 1000 << 25 << 34 << 90 << 99;
}

void TestTickTimer::sleepsOverTicksAndCountsThem()
{
    QFETCH(int, sleep);
    QFETCH(int, wakeAt);
    QFETCH(int, minGap);
    QFETCH(int, maxGap);
    QFETCH(int, skipped);
    ui::TickTimer timer(milliseconds(10), nullptr);
    QCOMPARE(timer.interval(), 10);
    std::vector<qint64> at;
    std::vector<int> skips;
    QElapsedTimer clock;
    connect(&timer, &ui::TickTimer::timeout, this, [&] {
        at.push_back(clock.elapsed());
        skips.push_back(timer.TicksSkipped());
        if (at.size() == 1) {
            timer.SleepFor(milliseconds(sleep));
            if (sleep > 0)
                QVERIFY(timer.remainingTime() > sleep - 10);
            if (wakeAt >= 0)
                QTimer::singleShot(wakeAt, &timer, &ui::TickTimer::WakeSoon);
        }
    });
    clock.start();
    timer.start();
    QVERIFY(timer.isActive());
    QTRY_VERIFY_WITH_TIMEOUT(at.size() >= 2, 3000);
    timer.stop();
    const qint64 gap = at[1] - at[0];
    QVERIFY2(gap >= minGap && gap <= maxGap, qPrintable(QString::number(gap)));
    QCOMPARE(skips[0], 0);
    // The periods that passed before this tick, less this one, and never more than the sleep
    // asked to skip (a tick late from a busy machine counts none of its lateness). The timer reads
    // its own clock before the handler reads ours, and allows a timer firing a little early, so
    // the two may part by one period at its edge, either way.
    const qint64 expected = gap / 10 - 1;
    const qint64 lowest = std::clamp<qint64>(expected - 1, 0, skipped);
    const qint64 highest = std::clamp<qint64>(expected + 1, 0, skipped);
    QVERIFY2(skips[1] >= lowest && skips[1] <= highest,
             qPrintable(QString("%1 after %2 ms").arg(skips[1]).arg(gap)));
}

void TestTickTimer::stoppedIgnoresSleepAndWake()
{
    ui::TickTimer timer(milliseconds(10), nullptr);
    int ticks = 0;
    connect(&timer, &ui::TickTimer::timeout, this, [&] { ++ticks; });
    timer.SleepFor(milliseconds(50));
    timer.WakeSoon();
    QCOMPARE(timer.remainingTime(), -1);
    QVERIFY(!timer.isActive());
    QTest::qWait(40);
    QCOMPARE(ticks, 0);
    timer.start();
    QTRY_VERIFY(ticks >= 2);
    timer.stop();
    const int stopped = ticks;
    QTest::qWait(40);
    QCOMPARE(ticks, stopped);
}

void TestTickTimer::pictureBoxTellsWhenTheScreenShows()
{
    ui::PictureBox box(nullptr);
    box.resize(20, 10);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Painted long ago: a drawing now is shown at once.
    QTest::qWait(50);
    QCOMPARE(box.UntilShown(), std::chrono::nanoseconds(0));
    // Asked for: the screen shows the next one a refresh after this painting.
    box.Refresh();
    const auto asked = box.UntilShown();
    QVERIFY(asked > milliseconds(1) && asked <= milliseconds(100));
    QCoreApplication::processEvents(); // paints
    const auto painted = box.UntilShown();
    QVERIFY(painted <= asked);
    QTRY_COMPARE(box.UntilShown(), std::chrono::nanoseconds(0));
}

QTEST_MAIN(TestTickTimer)
#include "test_ticktimer.moc"
