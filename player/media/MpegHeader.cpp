/*
 * Decodes the four bytes of an MPEG audio frame header into fields and derives sizes and offsets
 * from them. Call decode first: the other methods read the version, layer, channel mode and CRC
 * flag that it sets. A failed decode leaves the default values, not those of an earlier header.
 */
#include "media/MpegHeader.h"

namespace {

// kbit/s by bitrate index; index 15 is reserved and never looked up.
const int kBitrates[2][3][15] = {
    { // MPEG 1
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    },
    { // MPEG 2 and 2.5
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
    },
};

const int kFrequencies[3][3] = {
    {44100, 48000, 32000}, // MPEG 1
    {22050, 24000, 16000}, // MPEG 2
    {11025, 12000, 8000},  // MPEG 2.5
};

} // namespace

bool MpegHeader::decode(const unsigned char *b)
{
    *this = MpegHeader();
    // The sync is eleven set bits: the whole first byte and the top three bits of the second.
    if (b[0] != 0xFF || (b[1] & 0xE0) != 0xE0)
        return false;
    const int versionBits = (b[1] >> 3) & 3;
    const int layerBits = (b[1] >> 1) & 3;
    const int bitrateBits = (b[2] >> 4) & 15;
    const int frequencyBits = (b[2] >> 2) & 3;
    const int emphasisBits = b[3] & 3;
    if (versionBits == 1 || layerBits == 0 || bitrateBits == 15 || frequencyBits == 3
        || emphasisBits == 2)
        return false;

    const Version v = versionBits == 3 ? Mpeg1 : versionBits == 2 ? Mpeg2 : Mpeg25;
    const int l = 4 - layerBits;
    version = v;
    layer = l;
    // For the bytes FF FB 90 00 (MPEG 1, layer III) the bitrate index is 9, which gives 128
    // kbit/s, and the frequency index 0 gives 44100 Hz.
    bitrate = kBitrates[v == Mpeg1 ? 0 : 1][l - 1][bitrateBits];
    frequency = kFrequencies[v == Mpeg1 ? 0 : v == Mpeg2 ? 1 : 2][frequencyBits];
    protectedByCrc = (b[1] & 1) == 0;
    channelMode = (b[3] >> 6) & 3;
    return true;
}

int MpegHeader::samplesPerFrame() const
{
    if (layer == 1)
        return 384;
    if (layer == 3 && version != Mpeg1)
        return 576;
    return 1152;
}

int MpegHeader::sideInfoSize() const
{
    if (layer != 3)
        return 0;
    if (version == Mpeg1)
        return isMono() ? 17 : 32;
    return isMono() ? 9 : 17;
}

int MpegHeader::xingOffset() const
{
    // An MPEG 1 stereo layer III frame without CRC gives 4 + 0 + 32 = 36.
    return 4 + (protectedByCrc ? 2 : 0) + sideInfoSize();
}

int64_t MpegHeader::meanFrameLengthNumerator() const
{
    // Bytes per frame = samples per frame / 8 * bitrate / frequency.
    return int64_t(samplesPerFrame()) / 8 * bitrate * 1000;
}
