#pragma once
// The public class clsFrame: the frame interface itself, with empty members. Assignments and
// methods do nothing and leave their arguments untouched; FrameSize and TextEncoding read 0,
// FrameID and Data read as empty texts.

#include "platform/com/Dispatch.h"
#include "taglib/ServerModule.h"
#include "taglib/Tagloom.h"
#include "taglib/TypeDescriptions.h"

#include <atomic>

class clsFrame final : public com::DispatchImpl<_clsFrame, TypeDescriptions::kFrame> {
public:
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT put_FrameID(BSTR* a_sFrameID) override;
    HRESULT get_FrameID(BSTR* result) override;
    HRESULT get_FrameSize(int32_t* result) override;
    HRESULT setFlags(SAFEARRAY** a_flags) override;
    HRESULT getFlags(SAFEARRAY** a_flags) override;
    HRESULT parseBytes(SAFEARRAY** a_bytes) override;
    HRESULT getBytes(SAFEARRAY** a_bytes) override;
    HRESULT get_TextEncoding(uint8_t* result) override;
    HRESULT put_TextEncoding(uint8_t* a_enc) override;
    HRESULT get_Data(BSTR* result) override;
    HRESULT put_Data(BSTR* a_sData) override;

private:
    std::atomic<ULONG> m_refs{1};
    ServerModule::ObjectCount m_count;
};
