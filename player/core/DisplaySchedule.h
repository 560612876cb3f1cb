#pragma once
// When the display tick of the main window next has something new to show while a song plays in
// the shown window: the scope draws a frame at every tick, the time label changes with each
// second of the song, and the position knob when it reaches its next pixel. Between those ticks
// the display shows the same, so the timer may sleep over them (platform/ui/TickTimer).

#include <chrono>
#include <cstdint>

namespace DisplaySchedule {

struct Facts {
    // How long until the screen would show a new frame of the scope; negative when its mode draws
    // none. A frame drawn before then is drawn over before it is shown; where frames build on the
    // ones before (peak bars, the level trace), the next tick draws the ones it slept over.
    std::chrono::nanoseconds scopeDue{-1};
    bool sliderSettled = false; // the position slider holds the Max and Value the tick gave it
    int64_t position = 0;       // the engine's position, in song frames
    int64_t length = 0;         // the song's length, in song frames
    int32_t songRate = 0;       // song frames of one elapsed second
    int32_t frequency = 0;      // song frames played a second
    int64_t nextKnobValue = 0;  // the first position at which the knob stands on another pixel
};

// How long nothing that the tick shows changes; zero for the next tick.
std::chrono::milliseconds NextChange(const Facts& facts);

} // namespace DisplaySchedule
