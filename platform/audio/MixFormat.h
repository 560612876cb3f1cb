#pragma once

#include <cstddef>

// The sample format the engine mixes in and the output plays: interleaved
// frames of 1 or 2 channels, unsigned 8-bit or signed 16-bit samples.
struct MixFormat {
    long rate = 44100;
    int channels = 2;
    int bits = 16;

    size_t bytesPerFrame() const { return static_cast<size_t>(channels * (bits / 8)); }
};
