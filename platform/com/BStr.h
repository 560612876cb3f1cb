#pragma once
// An owning BSTR, and conversions between BSTR and UTF-8 / UTF-16 standard strings.

#include "platform/com/ComApi.h"

#include <string>
#include <string_view>
#include <utility>

namespace com {

class BStr {
public:
    BStr() = default;
    explicit BStr(std::u16string_view text) : m_s(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    BStr(const BStr& other) : m_s(other.m_s ? SysAllocStringLen(other.m_s, SysStringLen(other.m_s)) : nullptr) {}
    BStr(BStr&& other) noexcept : m_s(std::exchange(other.m_s, nullptr)) {}
    ~BStr() { SysFreeString(m_s); }
    BStr& operator=(BStr other) noexcept
    {
        std::swap(m_s, other.m_s);
        return *this;
    }

    static BStr Attach(BSTR s)
    {
        BStr result;
        result.m_s = s;
        return result;
    }
    static BStr FromUtf8(std::string_view text);
    BSTR Detach() { return std::exchange(m_s, nullptr); }
    // For out-arguments: frees what is held and gives the slot to fill.
    BSTR* Put()
    {
        SysFreeString(std::exchange(m_s, nullptr));
        return &m_s;
    }

    BSTR Get() const { return m_s; }
    UINT Length() const { return SysStringLen(m_s); }
    std::u16string_view View() const { return m_s ? std::u16string_view(m_s, SysStringLen(m_s)) : std::u16string_view(); }
    std::u16string ToU16() const { return std::u16string(View()); }
    std::string ToUtf8() const;

private:
    BSTR m_s = nullptr;
};

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
COMRT_API std::string Utf16ToUtf8(std::u16string_view text);
// UTF-8 to UTF-16; a malformed byte becomes U+FFFD.
COMRT_API std::u16string Utf8ToUtf16(std::string_view text);

inline BStr BStr::FromUtf8(std::string_view text) { return BStr(Utf8ToUtf16(text)); }
inline std::string BStr::ToUtf8() const { return Utf16ToUtf8(View()); }

} // namespace com
