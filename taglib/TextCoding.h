#pragma once
// Text inside frame bodies. Encoding 0 is read one byte a character in Windows-1252 (the code
// page that stands for the system's ANSI code page); encoding 1 is UTF-16 with a byte-order mark
// at the start of each string. Encodings 2 (UTF-16 big-endian) and 3 (UTF-8), which ID3v2.3 lacks
// but other taggers write into it, are read as what they say; they are never written. Other
// encoding bytes are carried but read as encoding 0.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TextCoding {

constexpr uint8_t kSingleByte = 0;
constexpr uint8_t kUtf16 = 1;
constexpr uint8_t kUtf16BigEndian = 2;
constexpr uint8_t kUtf8 = 3;

// True when the Windows-1252 code page (platform/text) holds every character.
bool FitsWindows1252(std::u16string_view text);
// True when every character is ASCII or one of ISO-8859-1's printable characters 0xA0 to 0xFF:
// the bytes that ISO-8859-1 and Windows-1252 read alike, so that every reader of encoding 0
// (other tools read it as ISO-8859-1, this library as Windows-1252) gets the same text.
bool FitsPlainLatin1(std::u16string_view text);

// The characters of the bytes; for encoding 1 the byte-order marks are dropped (and decide the
// byte order of what follows), a NUL stays a character, and a last odd byte is ignored. Encoding 2
// reads the same way starting big-endian; a byte of encoding 3 that is no part of a UTF-8
// character becomes U+FFFD.
std::u16string Decode(std::span<const uint8_t> bytes, uint8_t encoding);
// Appends the text. Encoding 1 writes little-endian units, each string (up to and with its NUL)
// after a byte-order mark, an empty one too, since readers skip a UTF-16 string without one; any
// other encoding writes Windows-1252, '?' for a character the code page lacks.
void Encode(std::u16string_view text, uint8_t encoding, std::vector<uint8_t>& out);
std::size_t EncodedSize(std::u16string_view text, uint8_t encoding);

// Index of the first terminator at or after start: a zero byte, or for the two UTF-16 encodings
// a zero unit (two zero bytes at an even distance from start); npos when there is none.
std::size_t FindTerminator(std::span<const uint8_t> bytes, std::size_t start, uint8_t encoding);
// Width of the terminator: 1, or 2 for the UTF-16 encodings.
std::size_t TerminatorSize(uint8_t encoding);

} // namespace TextCoding
