/*
 * Converts tag text between stored bytes and UTF-16 strings, with the encoding byte choosing the
 * path. Decode and FindTerminator treat two encodings as two-byte units, while Encode and
 * EncodedSize do so for kUtf16 alone. No state is kept between calls, so one encoding value has to
 * accompany a text through sizing, writing and searching.
 */
#include "taglib/TextCoding.h"

#include "platform/text/Utf8.h"
#include "platform/text/Windows1252.h"

namespace TextCoding {

namespace {

bool UsesUtf16(uint8_t encoding) { return encoding == kUtf16 || encoding == kUtf16BigEndian; }

} // namespace

bool FitsWindows1252(std::u16string_view text)
{
    uint8_t ignored;
    for (char16_t c : text)
        if (!codepage::ByteOf1252(c, ignored))
            return false;
    return true;
}

// Stricter than FitsWindows1252: the euro sign U+20AC passes there as byte 0x80 but fails here, as
// does U+0080 to U+009F, where the two code pages differ.
bool FitsPlainLatin1(std::u16string_view text)
{
    for (char16_t c : text)
        if (c > 0xFF || (c >= 0x80 && c < 0xA0))
            return false;
    return true;
}

std::u16string Decode(std::span<const uint8_t> bytes, uint8_t encoding)
{
    if (encoding == kUtf8)
        return unicode::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    std::u16string out;
    if (!UsesUtf16(encoding)) {
        out.reserve(bytes.size());
        for (uint8_t b : bytes)
            out += codepage::CharOf1252(b);
        return out;
    }
    out.reserve(bytes.size() / 2);
    // Byte order when no mark is present; a mark changes it for all later strings too, until
    // another mark.
    bool littleEndian = encoding == kUtf16;
    bool stringStart = true;
    // An odd last byte is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        if (stringStart && bytes[i] == 0xFF && bytes[i + 1] == 0xFE) {
            littleEndian = true;
            continue;
        }
        if (stringStart && bytes[i] == 0xFE && bytes[i + 1] == 0xFF) {
            littleEndian = false;
            continue;
        }
        char16_t unit = littleEndian ? static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8))
                                     : static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1]);
        out += unit;
        // A zero unit ends a string, so a mark is skipped again right after it; elsewhere FF FE is
        // kept as text.
        stringStart = unit == 0;
    }
    return out;
}

void Encode(std::u16string_view text, uint8_t encoding, std::vector<uint8_t>& out)
{
    if (encoding != kUtf16) {
        for (char16_t c : text) {
            uint8_t b;
            out.push_back(codepage::ByteOf1252(c, b) ? b : static_cast<uint8_t>('?'));
        }
        return;
    }
    // Each zero-separated string gets its own mark, but empty text gets none: "a", 0, "b" becomes
    // FF FE 61 00 00 00 FF FE 62 00.
    bool stringStart = true;
    for (char16_t c : text) {
        if (stringStart) {
            out.push_back(0xFF);
            out.push_back(0xFE);
        }
        out.push_back(static_cast<uint8_t>(c & 0xFF));
        out.push_back(static_cast<uint8_t>(c >> 8));
        stringStart = c == 0;
    }
}

// Must count exactly what Encode appends: the three units above give 3 * 2 + 2 * 2 = 10.
std::size_t EncodedSize(std::u16string_view text, uint8_t encoding)
{
    if (encoding != kUtf16)
        return text.size();
    std::size_t size = 0;
    bool stringStart = true;
    for (char16_t c : text) {
        if (stringStart)
            size += 2;
        size += 2;
        stringStart = c == 0;
    }
    return size;
}

std::size_t FindTerminator(std::span<const uint8_t> bytes, std::size_t start, uint8_t encoding)
{
    if (!UsesUtf16(encoding)) {
        for (std::size_t i = start; i < bytes.size(); ++i)
            if (bytes[i] == 0)
                return i;
        return std::string::npos;
    }
    // Whole units only, counted from start: in 41 00 00 42 the middle zeros belong to different
    // units and end nothing.
    for (std::size_t i = start; i + 1 < bytes.size(); i += 2)
        if (bytes[i] == 0 && bytes[i + 1] == 0)
            return i;
    return std::string::npos;
}

std::size_t TerminatorSize(uint8_t encoding) { return UsesUtf16(encoding) ? 2 : 1; }

} // namespace TextCoding
