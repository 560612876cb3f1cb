#pragma once
// The wall clock the player stamps its device report with, as one replaceable function: a test
// sets a fixed instant and sets the system clock back when done.

#include <QDateTime>

namespace WallClock {

using NowFunction = QDateTime (*)();

// Now, in local time; the system clock unless a test replaced it.
inline NowFunction Now = &QDateTime::currentDateTime;

} // namespace WallClock
