// GUID text forms and task memory.

#include "platform/com/ComApi.h"

#include <cstdlib>
#include <cstring>

namespace {

// The terminator is not counted, so buffers need kGuidChars + 1 characters.
constexpr int kGuidChars = 38; // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"

int HexValue(OLECHAR c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Reads 2 * bytes hex digits at s[pos] into value.
bool ReadHex(LPCOLESTR s, int pos, int bytes, uint64_t& value)
{
    // Each digit shifts the earlier ones up by four bits: "1F" gives 1, then 1 * 16 + 15 = 31. At
    // most 8 bytes fit in value.
    value = 0;
    for (int i = 0; i < 2 * bytes; ++i) {
        int v = HexValue(s[pos + i]);
        if (v < 0)
            return false;
        value = (value << 4) | static_cast<uint64_t>(v);
    }
    return true;
}

bool ParseBracedGuid(LPCOLESTR s, GUID& out)
{
    if (!s)
        return false;
    // Finding all 38 characters non-zero first keeps the fixed indexes below, up to s[38], within
    // a shorter string's bounds: the loop stops at its terminator.
    for (int i = 0; i < kGuidChars; ++i)
        if (!s[i])
            return false;
    if (s[kGuidChars] != 0 || s[0] != u'{' || s[37] != u'}' || s[9] != u'-' || s[14] != u'-' || s[19] != u'-' ||
        s[24] != u'-')
        return false;
    uint64_t v;
    GUID g{};
    if (!ReadHex(s, 1, 4, v))
        return false;
    g.Data1 = static_cast<uint32_t>(v);
    if (!ReadHex(s, 10, 2, v))
        return false;
    g.Data2 = static_cast<uint16_t>(v);
    if (!ReadHex(s, 15, 2, v))
        return false;
    g.Data3 = static_cast<uint16_t>(v);
    // Text positions of the last eight bytes, two digits apart; the step from 22 to 25 skips the
    // hyphen at 24.
    static constexpr int kBytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!ReadHex(s, kBytePos[i], 1, v))
            return false;
        g.Data4[i] = static_cast<uint8_t>(v);
    }
    // The result is copied out only after every field has parsed, so a malformed string leaves the
    // caller's GUID unchanged.
    out = g;
    return true;
}

// On success the caller owns the string and frees it with CoTaskMemFree.
HRESULT AllocGuidString(REFGUID g, LPOLESTR* out)
{
    if (!out)
        return E_INVALIDARG;
    *out = static_cast<LPOLESTR>(CoTaskMemAlloc((kGuidChars + 1) * sizeof(OLECHAR)));
    if (!*out)
        return E_OUTOFMEMORY;
    StringFromGUID2(g, *out, kGuidChars + 1);
    return S_OK;
}

} // namespace

extern "C" {

// A request for zero bytes becomes one byte, so null means failure here, and a realloc to zero
// keeps a live block instead of possibly freeing it.
void* CoTaskMemAlloc(size_t cb) { return std::malloc(cb ? cb : 1); }
void* CoTaskMemRealloc(void* pv, size_t cb) { return std::realloc(pv, cb ? cb : 1); }
void CoTaskMemFree(void* pv) { std::free(pv); }

int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax)
{
    // A buffer under 39 characters is refused whole; nothing is written and 0 is returned.
    if (!lpsz || cchMax < kGuidChars + 1)
        return 0;
    static constexpr char kHex[] = "0123456789ABCDEF";
    int pos = 0;
    auto put = [&](OLECHAR c) { lpsz[pos++] = c; };
    auto putHex = [&](uint64_t value, int digits) {
        // Digits go out from the highest down, with leading zeros: 0x1F in four digits gives
        // "001F".
        for (int i = digits - 1; i >= 0; --i)
            put(static_cast<OLECHAR>(kHex[(value >> (4 * i)) & 0xF]));
    };
    put(u'{');
    putHex(rguid.Data1, 8);
    put(u'-');
    putHex(rguid.Data2, 4);
    put(u'-');
    putHex(rguid.Data3, 4);
    put(u'-');
    putHex(rguid.Data4[0], 2);
    putHex(rguid.Data4[1], 2);
    put(u'-');
    for (int i = 2; i < 8; ++i)
        putHex(rguid.Data4[i], 2);
    put(u'}');
    put(0);
    // pos has counted the terminator too, so success returns 39.
    return pos;
}

HRESULT StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz) { return AllocGuidString(rclsid, lplpsz); }
HRESULT StringFromIID(REFIID rclsid, LPOLESTR* lplpsz) { return AllocGuidString(rclsid, lplpsz); }

HRESULT IIDFromString(LPCOLESTR lpsz, IID* lpiid)
{
    if (!lpiid)
        return E_INVALIDARG;
    if (!lpsz) {
        *lpiid = IID_NULL;
        return S_OK;
    }
    return ParseBracedGuid(lpsz, *lpiid) ? S_OK : E_INVALIDARG;
}

HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid)
{
    if (!pclsid)
        return E_INVALIDARG;
    // A null string is accepted and means the null GUID, not an error.
    if (!lpsz) {
        *pclsid = GUID_NULL;
        return S_OK;
    }
    // Text without an opening brace is taken as a programmatic identifier and looked up in the
    // registration store.
    if (lpsz[0] == u'{')
        return ParseBracedGuid(lpsz, *pclsid) ? S_OK : CO_E_CLASSSTRING;
    return CLSIDFromProgID(lpsz, pclsid);
}

} // extern "C"
