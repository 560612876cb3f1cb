/*
 * Chooses a row from the current row, the row count and the two flags, without touching the
 * playlist or the player: the caller carries out the returned Step. Randomness comes in through
 * the draw function, and ShuffleDraw can supply it.
 */
#include "core/PlayOrder.h"

#include <QTime>

#include <algorithm>
#include <cmath>

namespace PlayOrder {

ShuffleDraw::ShuffleDraw() : generator_(std::random_device{}()) {}

void ShuffleDraw::Reseed(uint32_t secondsSinceMidnight)
{
    // The draw from the old state is taken before seeding replaces that state.
    std::seed_seq seed{secondsSinceMidnight, static_cast<uint32_t>(generator_())};
    generator_.seed(seed);
}

double ShuffleDraw::Next()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator_);
}

uint32_t SecondsSinceMidnight()
{
    return static_cast<uint32_t>(QTime::currentTime().msecsSinceStartOfDay() / 1000);
}

int32_t ShuffleRow(int32_t current, int32_t rowCount, const std::function<double()>& draw)
{
    // With a single row that is already current, the loop below would never end.
    if (rowCount < 2)
        return 1;
    int32_t row = 0;
    do {
        const double r = draw();
        // With 4 rows a draw of 0.5 gives row 3; if that is current, another draw follows, so draw
        // must not keep returning one value.
        row = static_cast<int32_t>(std::floor(r * rowCount)) + 1;
        row = std::clamp(row, 1, rowCount); // a draw of (nearly) 1 still names the last row
    } while (row == current);
    return row;
}

Step Next(int32_t current, int32_t rowCount, bool shuffle, bool repeat, const std::function<double()>& draw)
{
    if (rowCount <= 0)
        return {};
    if (shuffle)
        return {Action::Play, ShuffleRow(current, rowCount, draw)};
    // With no current row (0), this starts at row 1.
    if (current < rowCount)
        return {Action::Play, current + 1};
    if (repeat)
        return {Action::Play, 1};
    return {Action::StopWhenEnded, current};
}

Step Previous(int32_t current, int32_t rowCount, bool shuffle, bool repeat, const std::function<double()>& draw)
{
    if (rowCount <= 0)
        return {};
    if (shuffle)
        return {Action::Play, ShuffleRow(current, rowCount, draw)};
    if (current >= 2)
        return {Action::Play, current - 1};
    // Row 0 also wraps to the last row here.
    if (repeat)
        return {Action::Play, rowCount};
    return {Action::StopWhenEnded, current};
}

} // namespace PlayOrder
