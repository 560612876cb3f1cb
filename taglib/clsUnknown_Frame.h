#pragma once
// A frame the library does not interpret (a picture, lyrics, a compressed or encrypted frame):
// kept with its identifier, flags and body exactly as read, and written back unchanged. Not a
// public class; it gives no value.

#include "taglib/FrameBase.h"

class clsUnknown_Frame final : public FrameBase {
public:
    clsUnknown_Frame();

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override { return FrameBase::QueryInterface(riid, ppvObject); }
    ULONG AddRef() override { return FrameBase::AddRef(); }
    ULONG Release() override;

    int32_t FrameSize() const override { return static_cast<int32_t>(m_body.size()); }
    void ParseBytes(std::span<const uint8_t> body) override { m_body.assign(body.begin(), body.end()); }
    void GetBytes(std::vector<uint8_t>& out) const override { out.insert(out.end(), m_body.begin(), m_body.end()); }
    bool HoldsValue() const override { return false; }

protected:
    IDispatch* DefaultInterface() override { return static_cast<_clsFrame*>(this); }
    void* OtherInterface(REFIID) override { return nullptr; }

private:
    std::vector<uint8_t> m_body;
};
