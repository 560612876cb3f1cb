// comreg [-u] LIBRARY: registers an in-process server library (its DllRegisterServer) or, with
// -u, unregisters it (DllUnregisterServer). The library is loaded by its absolute path.

#include "platform/com/Com.h"
#include "platform/com/ComRegistry.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>

namespace {

// Command-line tool that checks its arguments, resolves the library to an absolute path, loads it
// and calls the chosen entry point between CoInitializeEx and CoUninitialize. Bad usage exits with
// 2, a failure to resolve, load, find or run the entry point with 1, and success with 0.
int Usage()
{
    std::fprintf(stderr, "usage: comreg [-u] LIBRARY\n");
    return 2;
}

// Used only in the success message, so a failed lookup prints "?" and does not change the exit
// code.
std::string StorePath()
{
    char buffer[PATH_MAX + 1];
    UINT size = sizeof buffer;
    return SUCCEEDED(ComRegistryGetPath(buffer, &size)) ? std::string(buffer) : std::string("?");
}

} // namespace

int main(int argc, char** argv)
{
    bool unregister = false;
    const char* library = nullptr;
    for (int i = 1; i < argc; ++i) {
        // A second -u matches neither branch and ends in the usage text, as do a second library
        // and any other argument starting with a dash.
        if (std::strcmp(argv[i], "-u") == 0 && !unregister)
            unregister = true;
        else if (!library && argv[i][0] != '-')
            library = argv[i];
        else
            return Usage();
    }
    if (!library)
        return Usage();

    char absolute[PATH_MAX];
    if (!realpath(library, absolute)) {
        std::fprintf(stderr, "comreg: %s: %s\n", library, std::strerror(errno));
        return 1;
    }
    // RTLD_NOW makes unresolved functions fail here instead of in the middle of a registration.
    void* handle = dlopen(absolute, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "comreg: cannot load %s: %s\n", absolute, dlerror());
        return 1;
    }
    const char* entryName = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto entry = reinterpret_cast<HRESULT (*)()>(dlsym(handle, entryName));
    if (!entry) {
        std::fprintf(stderr, "comreg: %s has no entry point %s\n", absolute, entryName);
        dlclose(handle);
        return 1;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HRESULT hr = entry();
    CoUninitialize();
    // Unloading comes last, because the entry point and anything CoUninitialize may still call
    // live in the library.
    dlclose(handle);
    if (FAILED(hr)) {
        std::fprintf(stderr, "comreg: %s in %s failed: 0x%08X\n", entryName, absolute, static_cast<unsigned>(hr));
        return 1;
    }
    std::printf("%s in %s succeeded (%s).\n", entryName, absolute, StorePath().c_str());
    return 0;
}
