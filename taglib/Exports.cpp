// The library's four entry points, the only names it exports.

#include "platform/com/ComRegistry.h"
#include "taglib/ClassFactory.h"
#include "taglib/Registration.h"
#include "taglib/ServerModule.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <vector>

#define TAGLOOM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The absolute path of this library's own file.
bool OwnPath(std::string& path)
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&OwnPath), &info) == 0 || !info.dli_fname)
        return false;
    char resolved[PATH_MAX];
    if (!realpath(info.dli_fname, resolved))
        return false;
    path = resolved;
    return true;
}

// Registration entries in the store's form; the strings live as long as entries does.
std::vector<ComRegistryValue> StoreValues(const std::vector<Registration::Entry>& entries)
{
    std::vector<ComRegistryValue> values;
    values.reserve(entries.size());
    for (const auto& e : entries)
        values.push_back({e.key.c_str(), e.name.c_str(), e.value.c_str()});
    return values;
}

// Sets or removes this library's registration entries in one change of the store.
HRESULT ChangeStore(HRESULT (*change)(const ComRegistryValue* values, UINT count))
try
{
    std::string path;
    if (!OwnPath(path))
        return SELFREG_E_CLASS;
    const auto entries = Registration::Entries(path);
    const auto values = StoreValues(entries);
    HRESULT hr = change(values.data(), static_cast<UINT>(values.size()));
    return FAILED(hr) ? SELFREG_E_CLASS : S_OK;
}
catch (...)
{
    return SELFREG_E_CLASS;
}

} // namespace

TAGLOOM_EXPORT HRESULT DllCanUnloadNow() { return ServerModule::CanUnload() ? S_OK : S_FALSE; }

TAGLOOM_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    ClassFactory* factory = ClassFactory::ForClass(rclsid);
    if (!factory)
        return CLASS_E_CLASSNOTAVAILABLE;
    HRESULT hr = factory->QueryInterface(riid, ppv);
    factory->Release();
    return hr;
}

TAGLOOM_EXPORT HRESULT DllRegisterServer() { return ChangeStore(ComRegistrySetValues); }

TAGLOOM_EXPORT HRESULT DllUnregisterServer() { return ChangeStore(ComRegistryDeleteValues); }
