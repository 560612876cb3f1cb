#pragma once
// The arithmetic of the skinned sliders, kept apart from the widgets: pixel conversion, knob place
// from value and back, and the knob's place under the pointer. Lengths are whole pixels along the
// slider's axis: T the track's length, K the knob's length, travel = T - K.
//
// The knob always stays on the track (0 to travel) and values stay within Min..Max, also for a
// range of one value (Max = Min) and a knob as long as the track (travel 0).

#include <cstdint>

namespace slider {

// Nearest whole number, halves to the even neighbour.
int32_t Nearest(double value);

// A length in twips as whole pixels: nearest(nearest(twips) / twipsPerPixel).
int32_t ToPixels(double twips, double twipsPerPixel);

// The knob's place for a value: nearest((value - min) / (max - min) * travel), held to 0..travel;
// 0 when max = min or travel <= 0.
int32_t PositionFromValue(int32_t value, int32_t min, int32_t max, int32_t travel);

// The first value above `value` whose knob place differs from that of `value`; max + 1 when the
// knob does not move again up to max.
int64_t NextValueThatMoves(int32_t value, int32_t min, int32_t max, int32_t travel);

// The value for a knob place: nearest(barPos / travel * (max - min) + min), held to min..max;
// min when travel <= 0.
int32_t ValueFromPosition(int32_t barPos, int32_t min, int32_t max, int32_t travel);

// The knob's place with its centre on the pointer at p: with h = knob / 2, p is held to h..T - h
// (each bound rounded), then nearest(p - h), then held to 0..travel.
int32_t KnobUnderPointer(int32_t p, int32_t track, int32_t knob);

// Whether the pointer at p lies on the knob: barPos <= p <= barPos + knob.
inline bool OnKnob(int32_t p, int32_t barPos, int32_t knob) { return barPos <= p && p <= barPos + knob; }

} // namespace slider
