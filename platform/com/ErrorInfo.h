#pragma once
// The error object of CreateErrorInfo, and the per-thread slot of SetErrorInfo / GetErrorInfo.

#include "platform/com/ComApi.h"

#include <atomic>
#include <string>

namespace com {

class ErrorInfo final : public IErrorInfo, public ICreateErrorInfo {
public:
    // IUnknown
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // IErrorInfo
    HRESULT GetGUID(GUID* pGUID) override;
    HRESULT GetSource(BSTR* pBstrSource) override;
    HRESULT GetDescription(BSTR* pBstrDescription) override;
    HRESULT GetHelpFile(BSTR* pBstrHelpFile) override;
    HRESULT GetHelpContext(DWORD* pdwHelpContext) override;
    // ICreateErrorInfo
    HRESULT SetGUID(REFGUID rguid) override;
    HRESULT SetSource(LPOLESTR szSource) override;
    HRESULT SetDescription(LPOLESTR szDescription) override;
    HRESULT SetHelpFile(LPOLESTR szHelpFile) override;
    HRESULT SetHelpContext(DWORD dwHelpContext) override;

private:
    std::atomic<ULONG> m_refs{1};
    GUID m_guid = GUID_NULL;
    std::u16string m_source;
    std::u16string m_description;
    std::u16string m_helpFile;
    DWORD m_helpContext = 0;
};

// Drops the calling thread's error object (CoUninitialize of its last apartment).
void ClearThreadErrorInfo();

} // namespace com
