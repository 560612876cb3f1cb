#pragma once
// UTF-8 and UTF-16, and the file-name byte rule. Linux keeps a name as bytes, nearly always
// UTF-8; a byte that is no part of well-formed UTF-8 (the "é" of a name from an old Latin-1
// archive) stands in UTF-16 for the lone low surrogate U+DC00 + the byte (U+DC80 to U+DCFF),
// which no decoded text holds, so that every name comes back to the same bytes. Qt-free: the COM
// runtime, the file-system layer and the tag library share these.

#include <string>
#include <string_view>

namespace unicode {

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// UTF-8 to UTF-16; a malformed byte becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

// The bytes of a name (any unpaired surrogate other than U+DC80 to U+DCFF becomes U+FFFD's
// bytes), and the name of the bytes.
std::string Utf16ToFileName(std::u16string_view name);
std::u16string FileNameToUtf16(std::string_view name);

// The first and last character that stands for a byte of a name that is no part of UTF-8.
constexpr char16_t RawByteFirst = 0xDC80, RawByteLast = 0xDCFF;

} // namespace unicode
