// The C interface of the registration store, over one RegistryStore per process.

#include "platform/com/ComRegistry.h"
#include "platform/com/RegistryStore.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>

namespace com {

namespace {

std::mutex g_storeMutex;
std::unique_ptr<RegistryStore> g_store; // guarded by g_storeMutex

// Call with g_storeMutex held, and use the reference only while holding it, because a later call
// may replace the store. The path is worked out afresh each time, so a process whose default path
// changes moves to the new file on its next access.
RegistryStore& CurrentStore()
{
    std::string path = RegistryStore::DefaultPath();
    if (!g_store || g_store->Path() != path)
        g_store = std::make_unique<RegistryStore>(path);
    return *g_store;
}

// For "abc" needed is 4: a buffer of 4 receives the text and its NUL, while a size of 3 leaves the
// buffer untouched and reports 4.
HRESULT CopyText(const std::string& text, char* buffer, UINT* size)
{
    if (!size)
        return E_POINTER;
    UINT needed = static_cast<UINT>(text.size() + 1);
    // Read before the next statement overwrites the caller's size with the needed one.
    UINT available = *size;
    *size = needed;
    // A null buffer also ends here, after *size is set, so a caller can ask for the size first and
    // allocate.
    if (!buffer || available < needed)
        return E_OUTOFMEMORY;
    std::memcpy(buffer, text.c_str(), needed);
    return S_OK;
}

std::vector<RegistryStore::Value> ToValues(const ComRegistryValue* values, UINT count, bool needValue, bool& ok)
{
    std::vector<RegistryStore::Value> out;
    ok = true;
    for (UINT i = 0; i < count; ++i) {
        // One entry without a key, or without a value where one is needed, rejects the whole batch
        // before the store is touched.
        const ComRegistryValue& v = values[i];
        if (!v.key || !*v.key || (needValue && !v.value)) {
            ok = false;
            return {};
        }
        out.push_back({v.key, v.name ? v.name : "", v.value ? v.value : ""});
    }
    return out;
}

} // namespace

std::optional<std::string> LookupRegistryValue(const std::string& key, const std::string& name)
{
    // The result is a copy made under the lock, so callers can use it after the lock is released.
    std::lock_guard<std::mutex> lock(g_storeMutex);
    return CurrentStore().Get(key, name);
}

HRESULT ChangeRegistry(const std::vector<RegistryStore::Value>& values, bool remove)
{
    std::lock_guard<std::mutex> lock(g_storeMutex);
    return CurrentStore().Change(values, remove);
}

} // namespace com

extern "C" {

HRESULT ComRegistrySetValues(const ComRegistryValue* values, UINT count)
try
{
    // A null list is accepted when count is 0.
    if (!values && count)
        return E_POINTER;
    bool ok;
    auto list = com::ToValues(values, count, true, ok);
    if (!ok)
        return E_INVALIDARG;
    return com::ChangeRegistry(list, false);
}
catch (const std::bad_alloc&)
{
    return E_OUTOFMEMORY;
}
catch (...)
{
    // The function try blocks stop every exception here, before it can cross the C boundary.
    return E_UNEXPECTED;
}

HRESULT ComRegistryDeleteValues(const ComRegistryValue* values, UINT count)
try
{
    if (!values && count)
        return E_POINTER;
    bool ok;
    // Passing false lets entries have a null value, since deletion goes by key and name.
    auto list = com::ToValues(values, count, false, ok);
    if (!ok)
        return E_INVALIDARG;
    return com::ChangeRegistry(list, true);
}
catch (const std::bad_alloc&)
{
    return E_OUTOFMEMORY;
}
catch (...)
{
    return E_UNEXPECTED;
}

HRESULT ComRegistryGetValue(const char* key, const char* name, char* buffer, UINT* size)
try
{
    if (!key || !size)
        return E_POINTER;
    auto value = com::LookupRegistryValue(key, name ? name : "");
    if (!value)
        return REGDB_E_KEYMISSING;
    return com::CopyText(*value, buffer, size);
}
catch (const std::bad_alloc&)
{
    return E_OUTOFMEMORY;
}
catch (...)
{
    return E_UNEXPECTED;
}

HRESULT ComRegistryGetPath(char* buffer, UINT* size)
try
{
    return com::CopyText(com::RegistryStore::DefaultPath(), buffer, size);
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
