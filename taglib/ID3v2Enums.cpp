/*
 * Converts between ten raw bytes and a TagHeader, and between integers and two four-byte size
 * codings. The header functions copy the Size bytes undecoded, so a caller combines them with
 * ByteToLong or LongToByte.
 */
#include "taglib/ID3v2Enums.h"

#include "taglib/ErrConsts.h"

namespace ID3v2Enums {

int32_t Shift(int32_t value, int32_t bits, int32_t direction)
{
    if (direction == 1) {
        // Widened to 64 bits so the range test sees the exact product: 0x40000000 by 1 bit gives
        // 2^31, which raises.
        int64_t product = static_cast<int64_t>(value) * (int64_t{1} << bits);
        if (product > INT32_MAX || product < INT32_MIN)
            ErrConsts::RaiseRuntime(ErrConsts::ErrOverflow, u"Shift");
        return static_cast<int32_t>(product);
    }
    if (direction == 2)
        return static_cast<int32_t>(value / (int64_t{1} << bits));
    return 0;
}

void LongToByte(int32_t value, std::array<uint8_t, 4>& bytes)
{
    // 300 is 2 * 128 + 44, so it becomes 0, 0, 2, 44.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(Shift(value, 21 - 7 * i, 2) & 0x7F);
}

int32_t ByteToLong(const std::array<uint8_t, 4>& bytes)
{
    int32_t value = 0;
    // Unmasked bytes cannot overflow the sum: four 0xFF bytes give 538984575.
    for (int i = 0; i < 4; ++i)
        value += static_cast<int32_t>(bytes[i]) << (21 - 7 * i);
    return value;
}

void LongToPlainBytes(uint32_t value, std::array<uint8_t, 4>& bytes)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

uint32_t PlainBytesToLong(const std::array<uint8_t, 4>& bytes)
{
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

bool IsTagID(const std::array<uint8_t, 3>& id) { return id[0] == 'I' && id[1] == 'D' && id[2] == '3'; }

// Checks nothing: bytes must point at ten readable bytes, and testing the identifier is left to
// IsTagID.
TagHeader ReadTagHeader(const uint8_t* bytes)
{
    TagHeader h;
    for (int i = 0; i < 3; ++i)
        h.ID[i] = bytes[i];
    h.Version = bytes[3];
    h.Revision = bytes[4];
    h.Flags = bytes[5];
    for (int i = 0; i < 4; ++i)
        h.Size[i] = bytes[6 + i];
    return h;
}

void WriteTagHeader(const TagHeader& header, uint8_t* bytes)
{
    for (int i = 0; i < 3; ++i)
        bytes[i] = header.ID[i];
    bytes[3] = header.Version;
    bytes[4] = header.Revision;
    bytes[5] = header.Flags;
    for (int i = 0; i < 4; ++i)
        bytes[6 + i] = header.Size[i];
}

} // namespace ID3v2Enums
