// BSTR allocation (a 4-byte byte length, the UTF-16 characters, a NUL) and UTF-8 conversions.

#include "platform/com/BStr.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kPrefix = sizeof(uint32_t);
constexpr UINT kMaxBytes = 0x7FFFFFF0u; // what the 4-byte length can hold, with room for the NUL

// The pointer handed out is to the characters, so the length, and the address that must go to
// free(), lie 4 bytes before it. The argument must be non-null and come from AllocateBytes().
uint32_t* Header(BSTR s) { return reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(s) - kPrefix); }

// A string of byteLength bytes, zero-filled, with two NUL bytes after it.
BSTR AllocateBytes(UINT byteLength)
{
    if (byteLength > kMaxBytes)
        return nullptr;
    // Three characters take 4 + 6 + 2 = 12 bytes; the zeroing supplies the terminator, and also
    // the content when a caller has no source to copy.
    auto* block = static_cast<char*>(std::calloc(1, kPrefix + byteLength + sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    uint32_t length = byteLength;
    std::memcpy(block, &length, kPrefix);
    return reinterpret_cast<BSTR>(block + kPrefix);
}

std::size_t Wcslen(const OLECHAR* s)
{
    std::size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

} // namespace

extern "C" {

BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui)
{
    // Checked in characters, before the multiplication: 0x80000000 characters would come out as 0
    // bytes once narrowed to UINT.
    if (ui > kMaxBytes / sizeof(OLECHAR))
        return nullptr;
    BSTR s = AllocateBytes(ui * sizeof(OLECHAR));
    if (s && strIn)
        std::memcpy(s, strIn, ui * sizeof(OLECHAR));
    return s;
}

BSTR SysAllocString(const OLECHAR* psz)
{
    if (!psz)
        return nullptr;
    std::size_t n = Wcslen(psz);
    // Tested before the cast, which would cut a count of 0x100000001 down to 1.
    if (n > kMaxBytes / sizeof(OLECHAR))
        return nullptr;
    return SysAllocStringLen(psz, static_cast<UINT>(n));
}

BSTR SysAllocStringByteLen(const char* psz, UINT len)
{
    // An odd length is kept as it is: 5 bytes report 5 from SysStringByteLen() but 2 characters
    // from SysStringLen().
    BSTR s = AllocateBytes(len);
    if (s && psz)
        std::memcpy(s, psz, len);
    return s;
}

INT SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len)
{
    if (!pbstr)
        return 0;
    // The source may lie inside the old string: copy before freeing.
    BSTR fresh = SysAllocStringLen(psz, len);
    // On failure the caller still owns its old string, unchanged.
    if (!fresh)
        return 0;
    SysFreeString(*pbstr);
    *pbstr = fresh;
    return 1;
}

INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz)
{
    // A null source gives an empty string with its own allocation, not a null BSTR.
    if (!psz)
        return SysReAllocStringLen(pbstr, nullptr, 0);
    return SysReAllocStringLen(pbstr, psz, static_cast<UINT>(Wcslen(psz)));
}

void SysFreeString(BSTR bstrString)
{
    if (bstrString)
        std::free(Header(bstrString));
}

// Null counts as an empty string. The length is read from the header, so NULs inside the string do
// not end it.
UINT SysStringByteLen(BSTR bstr) { return bstr ? *Header(bstr) : 0; }

UINT SysStringLen(BSTR pbstr) { return SysStringByteLen(pbstr) / sizeof(OLECHAR); }

} // extern "C"

namespace com {

namespace {

// Picks the sequence length by range and puts six bits into each following byte: U+20AC becomes E2
// 82 AC. Surrogates are not refused here, so callers must filter them out.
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
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600; the extra step of i then passes
            // the low half.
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
        // The smallest value that needs this many bytes; C0 80 decodes to 0, below 0x80, and is
        // refused as overlong.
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
            malformed(out, b);
            ++i;
            continue;
        }
        std::size_t j = 1;
        for (; j <= extra && i + j < text.size() && (byte(i + j) & 0xC0) == 0x80; ++j)
            c = (c << 6) | (byte(i + j) & 0x3F);
        if (j <= extra || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            malformed(out, b);
            // For E2 82 41, j is 2: skipping both bytes yields one replacement before the A, while
            // stepping by one reports E2 and 82 separately, so no byte is lost.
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

// Malformed bytes are 0x80 or above, so they land on DC80 to DCFF, lone low surrogates that
// decoding valid UTF-8 cannot produce. That makes file names reversible: byte FF becomes DCFF and
// turns back into FF.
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
        // Decoding a file name stores no byte below 0x80 this way; DC2F, for one, would otherwise
        // turn into a plain slash.
        if (c >= RawByteBase + 0x80 && c <= RawByteBase + 0xFF)
            out += static_cast<char>(c - RawByteBase);
        else
            AppendUtf8(out, 0xFFFD);
    });
}

std::u16string FileNameToUtf16(std::string_view name)
{
    return ToUtf16(name, true, [](std::u16string& out, unsigned char b) {
        out += static_cast<char16_t>(RawByteBase + b);
    });
}

} // namespace com
