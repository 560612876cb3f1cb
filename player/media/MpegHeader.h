#pragma once

#include <cstdint>

// One MPEG audio frame header (MPEG 1, 2 and 2.5, layers I, II and III), decoded
// from its four bytes with the tables of ISO/IEC 11172-3 and 13818-3.
struct MpegHeader {
    enum Version : uint8_t { VersionNone = 0, Mpeg1 = 1, Mpeg2 = 2, Mpeg25 = 25 };

    Version version = VersionNone;
    int layer = 0;            // 1, 2 or 3
    int bitrate = 0;          // kbit/s, 0 for free format
    int frequency = 0;        // Hz
    bool protectedByCrc = false;
    int channelMode = 0;      // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono

    // Decodes `bytes` (four bytes). False when they are no header: no sync, or a
    // reserved version, layer, bitrate index, sampling frequency or emphasis.
    bool decode(const unsigned char *bytes);

    bool isMono() const { return channelMode == 3; }
    int samplesPerFrame() const;
    // Bytes between the header (and its CRC) and the layer III main data; 0 for
    // layers I and II.
    int sideInfoSize() const;
    // Offset from the first header byte to a Xing or Info header.
    int xingOffset() const;
    // Numerator and denominator of the mean frame length of a constant-bitrate
    // stream with this header's bitrate and frequency.
    int64_t meanFrameLengthNumerator() const;
    int64_t meanFrameLengthDenominator() const { return frequency; }
};
