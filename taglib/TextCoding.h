#pragma once
// Text inside frame bodies. Encoding 0 is read one byte a character in Windows-1252 (the code
// page that stands for the system's ANSI code page); encoding 1 is UTF-16 with a byte-order mark
// at the start of each string. Other encoding bytes are carried but read as encoding 0.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TextCoding {

constexpr uint8_t kSingleByte = 0;
constexpr uint8_t kUtf16 = 1;

char16_t FromWindows1252(uint8_t byte);
// False when the code page has no byte for the character.
bool ToWindows1252(char16_t c, uint8_t& byte);
bool FitsWindows1252(std::u16string_view text);
// True when every character is ASCII or one of ISO-8859-1's printable characters 0xA0 to 0xFF:
// the bytes that ISO-8859-1 and Windows-1252 read alike, so that every reader of encoding 0
// (other tools read it as ISO-8859-1, this library as Windows-1252) gets the same text.
bool FitsPlainLatin1(std::u16string_view text);

// The characters of the bytes; for encoding 1 the byte-order marks are dropped (and decide the
// byte order of what follows), a NUL stays a character, and a last odd byte is ignored.
std::u16string Decode(std::span<const uint8_t> bytes, uint8_t encoding);
// Appends the text. Encoding 0 writes '?' for a character the code page lacks; encoding 1 writes
// little-endian units with a mark before the first character and after every NUL that more
// characters follow.
void Encode(std::u16string_view text, uint8_t encoding, std::vector<uint8_t>& out);
std::size_t EncodedSize(std::u16string_view text, uint8_t encoding);

// Index of the first terminator at or after start: a zero byte, or for encoding 1 a zero unit
// (two zero bytes at an even distance from start); npos when there is none.
std::size_t FindTerminator(std::span<const uint8_t> bytes, std::size_t start, uint8_t encoding);
// Width of the terminator: 1, or 2 for encoding 1.
std::size_t TerminatorSize(uint8_t encoding);

} // namespace TextCoding
