/*
 * Converts between a slider's value, its knob place and the pointer position, without keeping any
 * state. NextValueThatMoves searches by halving, which works because PositionFromValue never falls
 * as the value rises from min to max.
 */
#include "skin/SliderMath.h"

#include "platform/text/VbConvert.h"

#include <algorithm>

namespace slider {

int32_t Nearest(double value) { return vb::RoundHalfEven(value); }

int32_t ToPixels(double twips, double twipsPerPixel)
{
    // Twips are rounded before the division, which can change the pixel: 22.5 twips at 15 per
    // pixel become 22, then 1, not 2.
    return Nearest(Nearest(twips) / twipsPerPixel);
}

int32_t PositionFromValue(int32_t value, int32_t min, int32_t max, int32_t travel)
{
    if (max == min || travel <= 0)
        return 0;
    // Subtracting as doubles keeps a wide range from overflowing int32_t.
    const double pos = (static_cast<double>(value) - min) / (static_cast<double>(max) - min) * travel;
    return std::clamp(Nearest(pos), 0, travel);
}

int64_t NextValueThatMoves(int32_t value, int32_t min, int32_t max, int32_t travel)
{
    const int32_t place = PositionFromValue(value, min, max, travel);
    if (value >= max || PositionFromValue(max, min, max, travel) == place)
        return int64_t(max) + 1;
    // The place grows with the value: the first value past `value` with another place.
    int32_t low = value, high = max; // place(low) == place, place(high) != place
    // With 0..100 and travel 10, value 5 still has place 0 (0.5 goes to even), so a search from 0
    // ends at 6.
    while (high - low > 1) {
        const int32_t middle = low + (high - low) / 2;
        if (PositionFromValue(middle, min, max, travel) == place)
            low = middle;
        else
            high = middle;
    }
    return high;
}

int32_t ValueFromPosition(int32_t barPos, int32_t min, int32_t max, int32_t travel)
{
    if (travel <= 0)
        return min;
    const double value = static_cast<double>(barPos) / travel * (static_cast<double>(max) - min) + min;
    const int32_t lo = std::min(min, max);
    const int32_t hi = std::max(min, max);
    return std::clamp(Nearest(value), lo, hi);
}

int32_t KnobUnderPointer(int32_t p, int32_t track, int32_t knob)
{
    const double h = knob / 2.0;
    int32_t barPos = p;
    if (barPos > track - h)
        barPos = Nearest(track - h);
    if (h > barPos)
        barPos = Nearest(h);
    barPos = Nearest(barPos - h);
    // Rounding can overshoot: track 100, knob 5 and p 99 give 98, then 96, cut here to 95.
    return std::clamp(barPos, 0, std::max(0, track - knob));
}

} // namespace slider
