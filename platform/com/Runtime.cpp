// Apartments, class creation for in-process servers and programmatic identifiers.

#include "platform/com/BStr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/RegistryStore.h"

#include <dlfcn.h>
#include <map>
#include <mutex>
#include <new>
#include <string>

namespace com {

namespace {

// Kept per thread: initCount is the number of CoInitializeEx calls still to be balanced, and mode
// has meaning only while that is above zero.
struct ApartmentState {
    unsigned initCount = 0;
    DWORD mode = COINIT_APARTMENTTHREADED;
};
thread_local ApartmentState t_apartment;

using DllGetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, void**);
using DllCanUnloadNowFn = HRESULT (*)();

struct ServerLibrary {
    void* handle = nullptr;
    DllGetClassObjectFn getClassObject = nullptr;
};

// Server libraries loaded by this process, by absolute path; they stay loaded until
// CoFreeUnusedLibraries finds them unused.
std::mutex g_libraryMutex;
std::map<std::string, ServerLibrary> g_libraries; // guarded by g_libraryMutex

std::string GuidText(REFGUID g)
{
    OLECHAR text[40];
    StringFromGUID2(g, text, 40);
    return Utf16ToUtf8(text);
}

HRESULT LoadServer(const std::string& path, ServerLibrary& out)
{
    // The lock is held from the lookup through dlopen to the insertion, so two threads asking for
    // the same path cannot both add it.
    std::lock_guard<std::mutex> lock(g_libraryMutex);
    auto it = g_libraries.find(path);
    if (it != g_libraries.end()) {
        out = it->second;
        return S_OK;
    }
    // The path contains a '/', so dlopen takes it as given and searches nothing.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return CO_E_DLLNOTFOUND;
    auto entry = reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
    // A library without the entry point is closed again and not recorded, so a later request tries
    // it afresh.
    if (!entry) {
        dlclose(handle);
        return CO_E_ERRORINDLL;
    }
    out = ServerLibrary{handle, entry};
    g_libraries.emplace(path, out);
    return S_OK;
}

} // namespace

} // namespace com

extern "C" {

HRESULT CoInitializeEx(void*, DWORD dwCoInit)
{
    DWORD mode = (dwCoInit & COINIT_APARTMENTTHREADED) ? COINIT_APARTMENTTHREADED : COINIT_MULTITHREADED;
    com::ApartmentState& state = com::t_apartment;
    // A nested call must ask for the same mode. A refused call leaves the count alone and so needs
    // no CoUninitialize; S_OK and S_FALSE both need one.
    if (state.initCount > 0 && state.mode != mode)
        return RPC_E_CHANGED_MODE;
    state.mode = mode;
    return ++state.initCount == 1 ? S_OK : S_FALSE;
}

HRESULT CoInitialize(void* pvReserved) { return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize()
{
    com::ApartmentState& state = com::t_apartment;
    // Surplus calls are ignored, which keeps the unsigned count from wrapping below zero.
    if (state.initCount == 0)
        return;
    if (--state.initCount == 0)
        com::ClearThreadErrorInfo();
}

// Finds the server path under the class's InprocServer32 key, loads the library or reuses the
// loaded one, and lets its DllGetClassObject supply the object. The calling thread must have
// initialised its apartment first.
HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, void*, REFIID riid, void** ppv)
try
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (com::t_apartment.initCount == 0)
        return CO_E_NOTINITIALIZED;
    if (!(dwClsContext & CLSCTX_INPROC_SERVER))
        return REGDB_E_CLASSNOTREG;
    auto path = com::LookupRegistryValue("CLSID\\" + com::GuidText(rclsid) + "\\InprocServer32", "");
    // Only the absolute path that registration wrote is ever loaded.
    if (!path || path->empty() || (*path)[0] != '/')
        return REGDB_E_CLASSNOTREG;
    com::ServerLibrary library;
    HRESULT hr = com::LoadServer(*path, library);
    if (FAILED(hr))
        return hr;
    // LoadServer has released the library mutex by now, so the server may itself create other
    // classes from here.
    return library.getClassObject(rclsid, riid, ppv);
}
catch (const std::bad_alloc&)
{
    return E_OUTOFMEMORY;
}
catch (...)
{
    return E_UNEXPECTED;
}

HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
        return hr;
    hr = factory->CreateInstance(pUnkOuter, riid, ppv);
    // The factory is needed for this one creation only, so its reference is dropped whether or not
    // CreateInstance succeeded.
    factory->Release();
    return hr;
}

void CoFreeUnusedLibraries()
try
{
    std::lock_guard<std::mutex> lock(com::g_libraryMutex);
    for (auto it = com::g_libraries.begin(); it != com::g_libraries.end();) {
        auto canUnload = reinterpret_cast<com::DllCanUnloadNowFn>(dlsym(it->second.handle, "DllCanUnloadNow"));
        // A library that does not export DllCanUnloadNow, or answers anything but S_OK, stays
        // loaded.
        if (canUnload && canUnload() == S_OK) {
            dlclose(it->second.handle);
            // erase gives the next entry, so the iterator is advanced only in the other branch.
            it = com::g_libraries.erase(it);
        } else {
            ++it;
        }
    }
}
catch (...)
{
}

HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid)
try
{
    if (!lpszProgID || !lpclsid)
        return E_INVALIDARG;
    std::string progId = com::Utf16ToUtf8(lpszProgID);
    auto text = com::LookupRegistryValue(progId + "\\CLSID", "");
    if (progId.empty() || !text)
        return CO_E_CLASSSTRING;
    std::u16string wide = com::Utf8ToUtf16(*text);
    // The brace check also prevents endless recursion: CLSIDFromString sends text without a brace
    // back to this function, so a stored value naming another identifier is rejected here.
    if (wide.empty() || wide[0] != u'{' || FAILED(CLSIDFromString(wide.c_str(), lpclsid)))
        return CO_E_CLASSSTRING;
    return S_OK;
}
catch (const std::bad_alloc&)
{
    return E_OUTOFMEMORY;
}
catch (...)
{
    return E_UNEXPECTED;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID)
try
{
    if (!lplpszProgID)
        return E_INVALIDARG;
    *lplpszProgID = nullptr;
    // GuidText writes upper-case digits, but the store compares keys without regard to case, so a
    // key registered in lower case is found too.
    auto progId = com::LookupRegistryValue("CLSID\\" + com::GuidText(clsid) + "\\ProgID", "");
    if (!progId || progId->empty())
        return REGDB_E_CLASSNOTREG;
    std::u16string wide = com::Utf8ToUtf16(*progId);
    // The caller frees this block with CoTaskMemFree. One extra unit holds the terminator, which
    // the copy below includes: "A.B" takes 4 units, 8 bytes.
    auto* out = static_cast<LPOLESTR>(CoTaskMemAlloc((wide.size() + 1) * sizeof(OLECHAR)));
    if (!out)
        return E_OUTOFMEMORY;
    std::char_traits<char16_t>::copy(out, wide.c_str(), wide.size() + 1);
    *lplpszProgID = out;
    return S_OK;
}
catch (const std::bad_alloc&)
{
    return E_OUTOFMEMORY;
}
catch (...)
{
    return E_UNEXPECTED;
}

} // extern "C"
