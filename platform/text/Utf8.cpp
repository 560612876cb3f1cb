/*
 * Converts between UTF-16 and UTF-8 with two shared loops, FromUtf16 and ToUtf16, which hand
 * whatever is not well formed to a callback. The text functions pass callbacks that write U+FFFD,
 * which loses the original; the file-name functions pass ones that map a bad byte to a lone low
 * surrogate and back. The two file-name functions must therefore keep the same base and range.
 */
#include "platform/text/Utf8.h"

namespace unicode {

namespace {

// The leading byte carries the top bits and each further byte six more: U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 to bytes; an unpaired surrogate goes to `unpaired`, which appends what stands for it.
template <class Unpaired>
std::string FromUtf16(std::u16string_view text, Unpaired unpaired)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. Pairs are joined before the
            // unpaired test, so a low surrogate reaches the callback only when no high one
            // precedes it.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            unpaired(out, static_cast<char16_t>(c));
            continue;
        }
        AppendUtf8(out, c);
    }
    return out;
}

// Bytes to UTF-16; each malformed byte goes to `malformed`, which appends what stands for it.
// A malformed sequence is taken one byte at a time, so that the bytes after its first one are
// looked at again as the start of a character.
template <class Malformed>
std::u16string ToUtf16(std::string_view text, bool oneBytePerError, Malformed malformed)
{
    std::u16string out;
    out.reserve(text.size());
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char b = byte(i);
        char32_t c;
        std::size_t extra;
        char32_t minimum;
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F, extra = 1, minimum = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F, extra = 2, minimum = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07, extra = 3, minimum = 0x10000;
        } else {
            // A continuation byte without a leading byte, or F8 and above, cannot start a
            // character.
            malformed(out, b);
            ++i;
            continue;
        }
        // After the loop j is the number of bytes accepted, the leading one included; it exceeds
        // extra only when the sequence is complete.
        std::size_t j = 1;
        for (; j <= extra && i + j < text.size() && (byte(i + j) & 0xC0) == 0x80; ++j)
            c = (c << 6) | (byte(i + j) & 0x3F);
        // Besides cut-off sequences this refuses overlong forms (C0 AF would give 0x2F, below
        // 0x80), values above U+10FFFF and encoded surrogates. Without the last test, the name
        // bytes ED B3 A9 would decode to U+DCE9 and come back as the single byte E9.
        if (j <= extra || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            malformed(out, b);
            // For E2 82 41 the text mode skips two bytes under one U+FFFD. File names step one
            // byte, so 82 gets a character of its own and no byte is lost.
            i += oneBytePerError ? 1 : j;
            continue;
        }
        i += j;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

constexpr char16_t RawByteBase = 0xDC00;

} // namespace

std::string Utf16ToUtf8(std::u16string_view text)
{
    return FromUtf16(text, [](std::string& out, char16_t) { AppendUtf8(out, 0xFFFD); });
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    return ToUtf16(text, false, [](std::u16string& out, unsigned char) { out += u'\uFFFD'; });
}

std::string Utf16ToFileName(std::u16string_view name)
{
    return FromUtf16(name, [](std::string& out, char16_t c) {
        if (c >= RawByteFirst && c <= RawByteLast)
            out += static_cast<char>(c - RawByteBase);
        else
            AppendUtf8(out, 0xFFFD);
    });
}

std::u16string FileNameToUtf16(std::string_view name)
{
    return ToUtf16(name, true, [](std::u16string& out, unsigned char b) {
        // ASCII never gets here, so b is at least 0x80 and the result lies between RawByteFirst
        // and RawByteLast, the range Utf16ToFileName turns back into bytes.
        out += static_cast<char16_t>(RawByteBase + b);
    });
}

} // namespace unicode
