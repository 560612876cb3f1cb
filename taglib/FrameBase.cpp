/*
 * Implements the interface members that frame classes share, on top of the body layout a concrete
 * class supplies through ParseBytes, GetBytes and FrameSize. Members that can raise run inside
 * Call, which turns a TagError into an HRESULT, while null result and array pointers are turned
 * away before it. Changing the data or the encoding drops the body kept from a read tag, so
 * AppendTagBody then builds a new one with GetBytes.
 */
#include "taglib/FrameBase.h"

#include "taglib/ByteArrays.h"
#include "taglib/TextCoding.h"

namespace FrameText {

// The stored length is used, so NULs inside the string are kept; a null BSTR reads as empty text.
std::u16string_view View(BSTR s) { return s ? std::u16string_view(s, SysStringLen(s)) : std::u16string_view(); }

std::u16string_view View(const BSTR* s) { return s ? View(*s) : std::u16string_view(); }

BSTR Allocate(std::u16string_view text)
{
    BSTR s = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!s)
        throw std::bad_alloc();
    return s;
}

} // namespace FrameText

HRESULT FrameBase::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    void* found = nullptr;
    // IUnknown must give the same pointer on every query, as COM compares objects by it. This
    // class inherits it through two bases, so one of them is fixed here.
    if (riid == IID_IUnknown || riid == IID_IDispatch)
        found = DefaultInterface();
    else if (riid == IID__clsFrame)
        found = static_cast<_clsFrame*>(this);
    else if (riid == IID_ISupportErrorInfo)
        found = static_cast<ISupportErrorInfo*>(this);
    else
        found = OtherInterface(riid);
    *ppvObject = found;
    if (!found)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG FrameBase::AddRef() { return ++m_refs; }

HRESULT FrameBase::InterfaceSupportsErrorInfo(REFIID riid)
{
    if (riid == IID__clsFrame || OtherInterface(riid))
        return S_OK;
    return S_FALSE;
}

HRESULT FrameBase::put_FrameID(BSTR* a_sFrameID)
{
    // A null pointer views as empty text, so it ends in the invalid identifier error, not
    // E_POINTER.
    return Call(IID__clsFrame, [&] { SetFrameID(FrameText::View(a_sFrameID)); });
}

HRESULT FrameBase::get_FrameID(BSTR* result)
{
    if (!result)
        return E_POINTER;
    return Call(IID__clsFrame, [&] { *result = FrameText::Allocate(m_frameID); });
}

HRESULT FrameBase::get_FrameSize(int32_t* result)
{
    if (!result)
        return E_POINTER;
    return Call(IID__clsFrame, [&] { *result = FrameSize(); });
}

HRESULT FrameBase::setFlags(SAFEARRAY** a_flags)
{
    if (!a_flags)
        return E_POINTER;
    return Call(IID__clsFrame, [&] {
        // Highest index 1 means two elements, 0 and 1, which makes the reads of bytes[0] and
        // bytes[1] below valid.
        if (ByteArrays::HighestIndex(*a_flags) != 1)
            ErrConsts::RaiseError(ErrConsts::ErrInvalidFlags, m_sources.setFlags);
        std::vector<uint8_t> bytes = ByteArrays::Read(*a_flags, m_sources.runtime);
        m_flags = {bytes[0], bytes[1]};
    });
}

HRESULT FrameBase::getFlags(SAFEARRAY** a_flags)
{
    if (!a_flags)
        return E_POINTER;
    return Call(IID__clsFrame, [&] { ByteArrays::Replace(a_flags, m_flags, m_sources.runtime); });
}

HRESULT FrameBase::parseBytes(SAFEARRAY** a_bytes)
{
    if (!a_bytes)
        return E_POINTER;
    return Call(IID__clsFrame, [&] {
        // If ParseBytes raises, Changed is not reached and a kept body stays in force.
        ParseBytes(ByteArrays::Read(*a_bytes, m_sources.runtime));
        Changed();
    });
}

HRESULT FrameBase::getBytes(SAFEARRAY** a_bytes)
{
    if (!a_bytes)
        return E_POINTER;
    return Call(IID__clsFrame, [&] {
        // The body is built in a local vector first, so an error from GetBytes leaves the caller's
        // array as it was.
        std::vector<uint8_t> body;
        GetBytes(body);
        ByteArrays::Replace(a_bytes, body, m_sources.runtime);
    });
}

HRESULT FrameBase::get_TextEncoding(uint8_t* result)
{
    if (!result)
        return E_POINTER;
    *result = m_encoding;
    return S_OK;
}

HRESULT FrameBase::put_TextEncoding(uint8_t* a_enc)
{
    if (!a_enc)
        return E_POINTER;
    SetTextEncoding(*a_enc);
    return S_OK;
}

HRESULT FrameBase::get_Data(BSTR* result)
{
    if (!result)
        return E_POINTER;
    return Call(IID__clsFrame, [&] { *result = FrameText::Allocate(Data()); });
}

HRESULT FrameBase::put_Data(BSTR* a_sData)
{
    // Null gives empty text here too, which SetData stores as a single NUL.
    return Call(IID__clsFrame, [&] { SetData(FrameText::View(a_sData)); });
}

void FrameBase::SetFrameID(std::u16string_view id)
{
    // The length counts UTF-16 units, and a refused identifier leaves the old one in place.
    if (id.size() != 4)
        ErrConsts::RaiseError(ErrConsts::ErrInvalidFrameID, m_sources.frameID, {u"%ID%"}, {std::u16string(id)});
    m_frameID = id;
}

std::u16string FrameBase::WithTerminator(std::u16string_view text)
{
    std::u16string out(text);
    // The empty test guards back(), which needs at least one character. "ab" grows to three units,
    // while text already ending in NUL stays as it is.
    if (out.empty() || out.back() != u'\0')
        out += u'\0';
    return out;
}

uint8_t FrameBase::WriteEncoding(std::initializer_list<std::u16string_view> texts) const
{
    if (m_encoding == TextCoding::kUtf16)
        return m_encoding;
    // Texts read from the Unicode encodings that version 3 lacks are held as characters, so they
    // go out as plain Latin-1 or UTF-16 like any text given to the frame.
    const bool latin1 = m_encoding == TextCoding::kSingleByte || m_encoding == TextCoding::kUtf16BigEndian ||
                        m_encoding == TextCoding::kUtf8;
    // One encoding covers the whole body, so a single text that does not fit moves all of them to
    // UTF-16. With kUtf8 set, plain Latin-1 texts give kSingleByte.
    for (std::u16string_view text : texts)
        if (latin1 ? !TextCoding::FitsPlainLatin1(text) : !TextCoding::FitsWindows1252(text))
            return TextCoding::kUtf16;
    return latin1 ? TextCoding::kSingleByte : m_encoding;
}

void FrameBase::AppendTagBody(std::vector<uint8_t>& out) const
{
    // Flags and identifier are not part of the body, so changing them alone still writes the kept
    // bytes.
    if (m_bodyKept)
        out.insert(out.end(), m_readBody.begin(), m_readBody.end());
    else
        GetBytes(out);
}

void FrameBase::RaiseOverflow() const { ErrConsts::RaiseRuntime(ErrConsts::ErrOverflow, m_sources.runtime); }

void FrameBase::CheckBodySize(std::size_t size) const
{
    // Compared as size_t, so a huge size is not narrowed first: 32767 passes, 32768 raises.
    if (size > static_cast<std::size_t>(kMaxBodySize))
        RaiseOverflow();
}
