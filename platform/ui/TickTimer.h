#pragma once
// A timer of a fixed period that sleeps over the ticks that would show nothing new. After a tick
// its owner may say how long nothing it shows can change; the timer then fires next on the first
// tick of its period due at or after that time, and on every tick otherwise. Something that
// changes what the ticks show (a seek, a pause, the window coming back) calls WakeSoon, and the
// next tick comes one period later, as it would from a plain timer.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>

namespace ui {

class TickTimer : public QObject {
    Q_OBJECT

public:
    TickTimer(std::chrono::milliseconds period, QObject* parent);

    // The period: the schedule of the ticks.
    int interval() const { return int(period_.count()); }
    void start();
    void stop();
    bool isActive() const { return running_; }
    // Milliseconds until the next tick; -1 when stopped.
    int remainingTime() const;

    // Called from a tick: nothing changes for `wait` (a whole number of periods, rounded up;
    // zero or less for the next tick). Ignored while stopped.
    void SleepFor(std::chrono::milliseconds wait);
    // The next tick comes within a period.
    void WakeSoon();
    // In a tick: the ticks of the period that passed since the last one because it slept over
    // them (not more than it meant to sleep over, so a tick late from a busy program counts
    // none).
    int TicksSkipped() const { return skipped_; }

signals:
    void timeout();

private:
    void Fire();

    std::chrono::milliseconds period_;
    bool running_ = false;
    QTimer timer_;
    QElapsedTimer lastTick_;
    long long plannedTicks_ = 1; // periods from the last tick to the next one asked for
    int skipped_ = 0;
};

} // namespace ui
