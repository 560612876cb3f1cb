#pragma once
// The registration store: a text file of values under keys, in the manner of the Windows
// registry's class root ("CLSID\{...}\InprocServer32", "Tagloom.clsID3v2\CLSID", ...).
// TAV_COM_REGISTRY names the file; otherwise it is tavplayer/com-registry.txt in the user's
// config folder ($XDG_CONFIG_HOME, else ~/.config). Every change rewrites the file atomically
// (a new file renamed over it) under a lock, so concurrent registrations do not lose each other.
// Keys and value names compare without regard to case. Texts are UTF-8.

#include "platform/com/ComApi.h"

extern "C" {

struct ComRegistryValue {
    const char* key;
    const char* name;  // "" or null: the key's default value
    const char* value; // ignored by ComRegistryDeleteValues
};

// Sets every value in one change of the store.
COMRT_API HRESULT ComRegistrySetValues(const ComRegistryValue* values, UINT count);
// Removes exactly the named values (a missing one is no error), in one change of the store.
COMRT_API HRESULT ComRegistryDeleteValues(const ComRegistryValue* values, UINT count);
// S_OK and the value, or REGDB_E_KEYMISSING. *size is the buffer's size on entry and the
// value's size with its NUL on return; E_OUTOFMEMORY (nothing copied) when the buffer is short.
COMRT_API HRESULT ComRegistryGetValue(const char* key, const char* name, char* buffer, UINT* size);
// The store's path, as ComRegistryGetValue gives a value.
COMRT_API HRESULT ComRegistryGetPath(char* buffer, UINT* size);

} // extern "C"
