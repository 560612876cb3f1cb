#include "platform/ui/TickTimer.h"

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
    // The next tick by default; the handler may put it off.
    timer_.start(period_);
    emit timeout();
}

void TickTimer::SleepFor(std::chrono::milliseconds wait)
{
    if (!running_)
        return;
    const auto ticks = std::max<std::chrono::milliseconds::rep>(1, (wait.count() + period_.count() - 1) / period_.count());
    timer_.start(period_ * ticks);
}

void TickTimer::WakeSoon()
{
    if (running_ && timer_.remainingTime() > period_.count())
        timer_.start(period_);
}

} // namespace ui
