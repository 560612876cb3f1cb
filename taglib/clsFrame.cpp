/*
 * Implements the frame interface as a reference-counted object that stores no frame data. Getters
 * check the result pointer and give 0 or an empty text; the other members return S_OK without
 * looking at their arguments, so even a null pointer succeeds there.
 */
#include "taglib/clsFrame.h"

namespace {

// Allocates a real empty string, so a null BSTR can only mean that memory ran out. The caller owns
// the result and frees it.
HRESULT EmptyText(BSTR* result)
{
    if (!result)
        return E_POINTER;
    *result = SysAllocStringLen(nullptr, 0);
    return *result ? S_OK : E_OUTOFMEMORY;
}

} // namespace

HRESULT clsFrame::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    // The same pointer answers all three ids, which keeps the object's COM identity stable.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID__clsFrame) {
        *ppvObject = static_cast<_clsFrame*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG clsFrame::AddRef() { return ++m_refs; }

ULONG clsFrame::Release()
{
    // The count starts at 1 for the creator, so the last Release deletes the object; the local
    // copy is what may still be returned.
    ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT clsFrame::put_FrameID(BSTR*) { return S_OK; }
HRESULT clsFrame::get_FrameID(BSTR* result) { return EmptyText(result); }

HRESULT clsFrame::get_FrameSize(int32_t* result)
{
    if (!result)
        return E_POINTER;
    *result = 0;
    return S_OK;
}

HRESULT clsFrame::setFlags(SAFEARRAY**) { return S_OK; }
HRESULT clsFrame::getFlags(SAFEARRAY**) { return S_OK; }
HRESULT clsFrame::parseBytes(SAFEARRAY**) { return S_OK; }
HRESULT clsFrame::getBytes(SAFEARRAY**) { return S_OK; }

HRESULT clsFrame::get_TextEncoding(uint8_t* result)
{
    if (!result)
        return E_POINTER;
    *result = 0;
    return S_OK;
}

HRESULT clsFrame::put_TextEncoding(uint8_t*) { return S_OK; }
HRESULT clsFrame::get_Data(BSTR* result) { return EmptyText(result); }
HRESULT clsFrame::put_Data(BSTR*) { return S_OK; }
