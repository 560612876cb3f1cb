/*
 * Carries one error object per thread from a failing call to its caller. CreateErrorInfo hands out
 * an object to be filled through its setters, SetErrorInfo parks its IErrorInfo side in a
 * thread-local slot, and GetErrorInfo takes it out again. The slot owns one reference to what it
 * holds, so storing adds a reference.
 */
#include "platform/com/ErrorInfo.h"

#include <new>

namespace com {

namespace {

// Holds the thread's error object and releases it when the thread ends.
struct ThreadErrorSlot {
    IErrorInfo* info = nullptr;
    ~ThreadErrorSlot()
    {
        if (info)
            info->Release();
    }
};

thread_local ThreadErrorSlot t_errorSlot;

// The caller owns the returned string. Empty text still gives an allocated BSTR, so a null result
// can only mean that memory ran out.
HRESULT CopyOut(const std::u16string& text, BSTR* out)
{
    if (!out)
        return E_INVALIDARG;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

std::u16string FromOleString(LPOLESTR s) { return s ? std::u16string(s) : std::u16string(); }

} // namespace

HRESULT ErrorInfo::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    // Both bases carry an IUnknown; answering it from the IErrorInfo side gives one fixed pointer
    // by which callers can compare identity.
    if (riid == IID_IUnknown || riid == IID_IErrorInfo)
        *ppvObject = static_cast<IErrorInfo*>(this);
    else if (riid == IID_ICreateErrorInfo)
        *ppvObject = static_cast<ICreateErrorInfo*>(this);
    else {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG ErrorInfo::AddRef() { return ++m_refs; }

ULONG ErrorInfo::Release()
{
    // The count is kept in a local because m_refs no longer exists after the delete.
    ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT ErrorInfo::GetGUID(GUID* pGUID)
{
    if (!pGUID)
        return E_INVALIDARG;
    *pGUID = m_guid;
    return S_OK;
}

HRESULT ErrorInfo::GetSource(BSTR* pBstrSource) { return CopyOut(m_source, pBstrSource); }
HRESULT ErrorInfo::GetDescription(BSTR* pBstrDescription) { return CopyOut(m_description, pBstrDescription); }
HRESULT ErrorInfo::GetHelpFile(BSTR* pBstrHelpFile) { return CopyOut(m_helpFile, pBstrHelpFile); }

HRESULT ErrorInfo::GetHelpContext(DWORD* pdwHelpContext)
{
    if (!pdwHelpContext)
        return E_INVALIDARG;
    *pdwHelpContext = m_helpContext;
    return S_OK;
}

HRESULT ErrorInfo::SetGUID(REFGUID rguid)
{
    m_guid = rguid;
    return S_OK;
}

HRESULT ErrorInfo::SetSource(LPOLESTR szSource)
try
{
    // The new string is built before it is moved in, so a failed allocation leaves the old source
    // in place.
    m_source = FromOleString(szSource);
    return S_OK;
}
catch (const std::bad_alloc&)
{
    return E_OUTOFMEMORY;
}

HRESULT ErrorInfo::SetDescription(LPOLESTR szDescription)
try
{
    m_description = FromOleString(szDescription);
    return S_OK;
}
catch (const std::bad_alloc&)
{
    return E_OUTOFMEMORY;
}

HRESULT ErrorInfo::SetHelpFile(LPOLESTR szHelpFile)
try
{
    m_helpFile = FromOleString(szHelpFile);
    return S_OK;
}
catch (const std::bad_alloc&)
{
    return E_OUTOFMEMORY;
}

HRESULT ErrorInfo::SetHelpContext(DWORD dwHelpContext)
{
    m_helpContext = dwHelpContext;
    return S_OK;
}

void ClearThreadErrorInfo() { SetErrorInfo(0, nullptr); }

} // namespace com

extern "C" {

HRESULT CreateErrorInfo(ICreateErrorInfo** pperrinfo)
{
    if (!pperrinfo)
        return E_INVALIDARG;
    auto* info = new (std::nothrow) com::ErrorInfo();
    *pperrinfo = info;
    return info ? S_OK : E_OUTOFMEMORY;
}

HRESULT SetErrorInfo(ULONG, IErrorInfo* perrinfo)
{
    // The new reference is taken before the old one is dropped, so storing the object already in
    // the slot cannot destroy it.
    if (perrinfo)
        perrinfo->AddRef();
    IErrorInfo* old = com::t_errorSlot.info;
    com::t_errorSlot.info = perrinfo;
    if (old)
        old->Release();
    return S_OK;
}

HRESULT GetErrorInfo(ULONG, IErrorInfo** pperrinfo)
{
    if (!pperrinfo)
        return E_INVALIDARG;
    *pperrinfo = com::t_errorSlot.info;
    // Emptying the slot without a Release moves its reference to the caller; a second call then
    // gives S_FALSE.
    com::t_errorSlot.info = nullptr;
    return *pperrinfo ? S_OK : S_FALSE;
}

} // extern "C"
