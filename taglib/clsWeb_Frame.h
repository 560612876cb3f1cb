#pragma once
// The user-defined link frame "WXXX": the encoding byte, the description with its terminator,
// then the link (always one byte a character, as the standard has it).

#include "taglib/FrameBase.h"

class clsWeb_Frame final : public FrameBase, public com::DispatchImpl<_clsWeb_Frame, TypeDescriptions::kWebFrame> {
public:
    clsWeb_Frame();

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override { return FrameBase::QueryInterface(riid, ppvObject); }
    ULONG AddRef() override { return FrameBase::AddRef(); }
    ULONG Release() override;

    // _clsWeb_Frame
    HRESULT get_Description(BSTR* result) override;
    HRESULT put_Description(BSTR* a_sDesc) override;

    const std::u16string& Description() const { return m_description; }
    void SetDescription(std::u16string_view text)
    {
        m_description = WithTerminator(text);
        Changed();
    }

    int32_t FrameSize() const override;
    void ParseBytes(std::span<const uint8_t> body) override;
    void GetBytes(std::vector<uint8_t>& out) const override;

protected:
    IDispatch* DefaultInterface() override { return static_cast<_clsWeb_Frame*>(this); }
    void* OtherInterface(REFIID riid) override;

private:
    std::u16string m_description = std::u16string(1, u'\0');
};
