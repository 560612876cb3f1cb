#include "platform/ui/TickTimer.h"

#include <algorithm>

namespace ui {

TickTimer::TickTimer(std::chrono::milliseconds period, QObject* parent) : QObject(parent), period_(period)
{
    timer_.setSingleShot(true);
    // A long sleep must not end early: the tick it ends on is the one whose change is due.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TickTimer::Fire);
}

void TickTimer::start()
{
    running_ = true;
    plannedTicks_ = 1;
    lastTick_.start();
    timer_.start(period_);
}

void TickTimer::stop()
{
    running_ = false;
    timer_.stop();
}

int TickTimer::remainingTime() const
{
    return running_ ? timer_.remainingTime() : -1;
}

void TickTimer::Fire()
{
    // Periods since the last tick; a timer may fire a millisecond before its time.
    const long long passed = (lastTick_.elapsed() + 2) / period_.count();
    skipped_ = int(std::clamp<long long>(passed - 1, 0, plannedTicks_ - 1));
    lastTick_.start();
    plannedTicks_ = 1;
    // The next tick by default; the handler may put it off.
    timer_.start(period_);
    emit timeout();
    skipped_ = 0;
}

void TickTimer::SleepFor(std::chrono::milliseconds wait)
{
    if (!running_)
        return;
    const auto ticks = std::max<std::chrono::milliseconds::rep>(1, (wait.count() + period_.count() - 1) / period_.count());
    // Counted from the tick, which this call follows within the same turn of the event loop.
    plannedTicks_ = ticks;
    timer_.start(period_ * ticks);
}

void TickTimer::WakeSoon()
{
    if (running_ && timer_.remainingTime() > period_.count())
        timer_.start(period_);
}

} // namespace ui
