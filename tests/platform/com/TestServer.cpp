// A minimal in-process server for the runtime's tests: one class whose objects count themselves,
// so that DllCanUnloadNow can be observed.

#include "platform/com/Com.h"

#include <atomic>

// Hands out one class through two entry points, which the macro keeps unmangled and visible so
// that a loader can find them by name. DllGetClassObject gives the static factory for the one
// known class, and CreateInstance makes a TestObject, which adds itself to g_objects until its
// last Release. DllCanUnloadNow answers from that count alone.
#define TEST_SERVER_EXPORT extern "C" __attribute__((visibility("default")))

// {0C0FFEE0-7A57-4E57-9E57-000000000001}
constexpr CLSID CLSID_TestObject = {0x0C0FFEE0, 0x7A57, 0x4E57, {0x9E, 0x57, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};

namespace {

std::atomic<int> g_objects{0};

class TestObject final : public IUnknown {
public:
    TestObject() { ++g_objects; }
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid != IID_IUnknown) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = this;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        // The new count is kept in a local because delete this destroys m_refs before the return.
        ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

private:
    // Private, so an object can end through Release and not on a stack or by a caller's delete.
    ~TestObject() { --g_objects; }
    std::atomic<ULONG> m_refs{1};
};

class Factory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = this;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // Fixed counts, as nothing is ever freed; QueryInterface above therefore hands out the pointer
    // without an AddRef.
    ULONG AddRef() override { return 2; } // static object
    ULONG Release() override { return 1; }
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto* object = new TestObject();
        HRESULT hr = object->QueryInterface(riid, ppv);
        // The object starts with one reference. After a successful QueryInterface it has two and
        // this leaves the caller's one; after E_NOINTERFACE this drops the last one and destroys
        // the object.
        object->Release();
        return hr;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
};

Factory g_factory;

} // namespace

TEST_SERVER_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    if (rclsid != CLSID_TestObject) {
        *ppv = nullptr;
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    return g_factory.QueryInterface(riid, ppv);
}

TEST_SERVER_EXPORT HRESULT DllCanUnloadNow() { return g_objects.load() == 0 ? S_OK : S_FALSE; }
