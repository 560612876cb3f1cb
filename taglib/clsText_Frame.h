#pragma once
// A text frame ("TIT2", "TPE1", ...): the encoding byte, then the data's characters, its
// trailing NUL included.

#include "taglib/FrameBase.h"

class clsText_Frame final : public FrameBase,
                            public com::DispatchImpl<_clsText_Frame, TypeDescriptions::kTextFrame> {
public:
    clsText_Frame();

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override { return FrameBase::QueryInterface(riid, ppvObject); }
    ULONG AddRef() override { return FrameBase::AddRef(); }
    ULONG Release() override;

    int32_t FrameSize() const override;
    void ParseBytes(std::span<const uint8_t> body) override;
    void GetBytes(std::vector<uint8_t>& out) const override;

protected:
    IDispatch* DefaultInterface() override { return static_cast<_clsText_Frame*>(this); }
    void* OtherInterface(REFIID riid) override;
};
