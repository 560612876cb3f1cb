/*
 * Turns the earliest coming change of label, knob, scope or song end into a wait in milliseconds.
 */
#include "core/DisplaySchedule.h"

#include <algorithm>

namespace DisplaySchedule {

std::chrono::milliseconds NextChange(const Facts& f)
{
    using std::chrono::milliseconds;
    const auto scope = std::chrono::ceil<milliseconds>(f.scopeDue);
    if (f.scopeDue.count() == 0 || !f.sliderSettled || f.songRate <= 0 || f.frequency <= 0 || f.position < 0 ||
        f.position >= f.length)
        return milliseconds(0);
    // Position 100000 at songRate 44100 gives 132300; with frequency 44100 too, those 32300 frames
    // take 733 ms.
    const int64_t nextSecond = (f.position / f.songRate + 1) * int64_t(f.songRate);
    const int64_t due = std::min({nextSecond, f.nextKnobValue, f.length});
    if (due <= f.position)
        return milliseconds(0);
    // Rounded up: the tick of the change comes when the engine has reached it.
    const milliseconds moves(((due - f.position) * 1000 + f.frequency - 1) / f.frequency);
    // The unrounded scopeDue is tested because -1 ns has already become 0 ms in scope.
    return f.scopeDue.count() > 0 ? std::min(moves, scope) : moves;
}

} // namespace DisplaySchedule
