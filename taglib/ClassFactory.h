#pragma once
// The class factory of one public class of the library.

#include "platform/com/Com.h"

#include <atomic>

class ClassFactory final : public IClassFactory {
public:
    // create makes a new object with one reference, as its default interface.
    using Creator = IUnknown* (*)();
    explicit ClassFactory(Creator create);

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override;
    HRESULT LockServer(BOOL fLock) override;

    // The factory of a public class, or null for any other class identifier.
    static ClassFactory* ForClass(REFCLSID rclsid);

private:
    ~ClassFactory();
    std::atomic<ULONG> m_refs{1};
    Creator m_create;
};
