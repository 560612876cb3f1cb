#pragma once
// How the next and the previous song are chosen from the playlist's rows: in row order, back to
// the other end with repeat, or at random with shuffle. Rows are numbered from 1; the current row
// may name no row at all (0 for none, or a number beyond the end after rows were deleted).

#include <cstdint>
#include <functional>
#include <random>

namespace PlayOrder {

// Uniform draws in [0, 1) for the shuffle. Every pick seeds it anew from the time of day, mixed
// with its own state, so that two picks within the same second still go their own ways.
class ShuffleDraw {
public:
    ShuffleDraw();
    void Reseed(uint32_t secondsSinceMidnight);
    double Next();

private:
    std::mt19937 generator_;
};

// Seconds since local midnight, the seed of a pick.
uint32_t SecondsSinceMidnight();

// A random row: 1 when there are fewer than 2 rows; otherwise the whole part of draw() times the
// row count, plus 1, drawn again until it differs from `current` (any row may come when current
// is no row of the list).
int32_t ShuffleRow(int32_t current, int32_t rowCount, const std::function<double()>& draw);

// What a step to the next or previous song comes to.
enum class Action {
    Nothing,        // the list is empty
    Play,           // make `Row` current and play it
    StopWhenEnded,  // at an end of the list without repeat: stop only if the song has ended
};
struct Step {
    Action action = Action::Nothing;
    int32_t Row = 0;
    friend bool operator==(const Step&, const Step&) = default;
};

// The next song: a random row with shuffle (repeat does not matter then); else the row after the
// current one; at the last row (or beyond it) row 1 with repeat, else the stop test.
Step Next(int32_t current, int32_t rowCount, bool shuffle, bool repeat, const std::function<double()>& draw);

// The previous song: a random row with shuffle; else the row before the current one from row 2
// on; at row 1 (or below it) the last row with repeat, else the stop test.
Step Previous(int32_t current, int32_t rowCount, bool shuffle, bool repeat, const std::function<double()>& draw);

} // namespace PlayOrder
