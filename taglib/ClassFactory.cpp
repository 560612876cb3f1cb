/*
 * Maps a class identifier to a function that makes the object, and wraps that function in a
 * reference-counted factory. ForClass picks the matching Create instance, and CreateInstance later
 * calls it and asks the new object for the wanted interface. Factories report their own creation
 * and destruction to ServerModule, which DllCanUnloadNow consults.
 */
#include "taglib/ClassFactory.h"

#include "taglib/ServerModule.h"
#include "taglib/Tagloom.h"
#include "taglib/clsComment_Frame.h"
#include "taglib/clsFrame.h"
#include "taglib/clsID3v2.h"
#include "taglib/clsText_Frame.h"
#include "taglib/clsWeb_Frame.h"

#include <new>

namespace {

template <typename T, typename Default>
IUnknown* Create()
{
    T* object = new (std::nothrow) T();
    // The step through Default names one base: a class with several COM interfaces has several
    // IUnknown bases, and a direct conversion would be ambiguous.
    return object ? static_cast<Default*>(object) : nullptr;
}

} // namespace

ClassFactory::ClassFactory(Creator create) : m_create(create) { ServerModule::ObjectCreated(); }

ClassFactory::~ClassFactory() { ServerModule::ObjectDestroyed(); }

ClassFactory* ClassFactory::ForClass(REFCLSID rclsid)
{
    Creator create = nullptr;
    if (rclsid == CLSID_clsID3v2)
        create = Create<clsID3v2, _clsID3v2>;
    else if (rclsid == CLSID_clsFrame)
        create = Create<clsFrame, _clsFrame>;
    else if (rclsid == CLSID_clsText_Frame)
        create = Create<clsText_Frame, _clsText_Frame>;
    else if (rclsid == CLSID_clsWeb_Frame)
        create = Create<clsWeb_Frame, _clsWeb_Frame>;
    else if (rclsid == CLSID_clsComment_Frame)
        create = Create<clsComment_Frame, _clsComment_Frame>;
    if (!create)
        return nullptr;
    return new (std::nothrow) ClassFactory(create);
}

HRESULT ClassFactory::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
        *ppvObject = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG ClassFactory::AddRef() { return ++m_refs; }

ULONG ClassFactory::Release()
{
    // The count is kept in a local because m_refs must not be read after delete this.
    ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT ClassFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    if (pUnkOuter)
        return CLASS_E_NOAGGREGATION;
    IUnknown* object = m_create();
    if (!object)
        return E_OUTOFMEMORY;
    // The object starts with one reference. Success makes it two and the Release below leaves one;
    // failure leaves none, so the unused object goes away.
    HRESULT hr = object->QueryInterface(riid, ppvObject);
    object->Release(); // the caller's reference, if any, is the one QueryInterface added
    return hr;
}

HRESULT ClassFactory::LockServer(BOOL fLock)
{
    ServerModule::LockServer(fLock != 0);
    return S_OK;
}
