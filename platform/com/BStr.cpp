// BSTR allocation (a 4-byte byte length, the UTF-16 characters, a NUL) and UTF-8 conversions.

#include "platform/com/BStr.h"

#include "platform/text/Utf8.h"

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

std::string Utf16ToUtf8(std::u16string_view text) { return unicode::Utf16ToUtf8(text); }

std::u16string Utf8ToUtf16(std::string_view text) { return unicode::Utf8ToUtf16(text); }

} // namespace com
