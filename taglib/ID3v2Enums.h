#pragma once
// The tag and frame headers of an ID3v2.3 tag, and the size codings: the tag size in 7 bits a
// byte; frame sizes as the standard's plain 32-bit number (read with a fall-back to the 7-bit
// coding for tags that were written with it).

#include <array>
#include <cstdint>

namespace ID3v2Enums {

constexpr int kHeaderSize = 10;
constexpr uint8_t kFlagUnsynchronisation = 0x80; // tag header flags
constexpr uint8_t kFlagExtendedHeader = 0x40;
constexpr uint8_t kFrameFormatCompressed = 0x80; // second frame flag byte
constexpr uint8_t kFrameFormatEncrypted = 0x40;
constexpr uint8_t kFrameFormatGrouped = 0x20;

struct TagHeader {
    std::array<uint8_t, 3> ID{};
    uint8_t Version = 0;
    uint8_t Revision = 0;
    uint8_t Flags = 0;
    std::array<uint8_t, 4> Size{};
};

struct FrameHeader {
    std::array<uint8_t, 4> FrameID{};
    std::array<uint8_t, 4> Size{};
    std::array<uint8_t, 2> Flags{};
};

// direction 1: value * 2^bits (overflow error 6 from "Shift" when it leaves 32 bits);
// direction 2: value / 2^bits, cut toward zero; any other direction: 0.
int32_t Shift(int32_t value, int32_t bits, int32_t direction);

// The 7-bit coding: four bytes, most significant first, bit 7 clear; only the low 28 bits of
// the value survive.
void LongToByte(int32_t value, std::array<uint8_t, 4>& bytes);
// b0 * 2^21 + b1 * 2^14 + b2 * 2^7 + b3, each byte taken with all 8 bits.
int32_t ByteToLong(const std::array<uint8_t, 4>& bytes);

// The plain 32-bit big-endian coding of frame sizes.
void LongToPlainBytes(uint32_t value, std::array<uint8_t, 4>& bytes);
uint32_t PlainBytesToLong(const std::array<uint8_t, 4>& bytes);

bool IsTagID(const std::array<uint8_t, 3>& id); // "ID3"
TagHeader ReadTagHeader(const uint8_t* bytes);  // 10 bytes
void WriteTagHeader(const TagHeader& header, uint8_t* bytes);

} // namespace ID3v2Enums
