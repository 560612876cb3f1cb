#pragma once
// The Windows-1252 code page, one byte to one UTF-16 character and back. Qt-free, so that the tag
// library uses the same table as the player.

#include <cstdint>

namespace codepage {

// Every byte maps to one character; the five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same number.
char16_t CharOf1252(uint8_t byte);

// The byte of the character; false when the code page has none.
bool ByteOf1252(char16_t c, uint8_t& byte);

} // namespace codepage
