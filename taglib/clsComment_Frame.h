/*
 * Declares a frame that adds a language and a description to the text held by its base, and offers
 * them both as COM properties and as plain C++ accessors. The description is normally stored with
 * its trailing NUL, so code comparing it must allow for that.
 */
#pragma once
// The comment frame "COMM": the encoding byte, a 3-character language, the description with its
// terminator, then the comment text.

#include "taglib/FrameBase.h"

class clsComment_Frame final : public FrameBase,
                               public com::DispatchImpl<_clsComment_Frame, TypeDescriptions::kCommentFrame> {
public:
    clsComment_Frame();

    // Forwarded so that a call through either base reaches FrameBase's single implementation.
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override { return FrameBase::QueryInterface(riid, ppvObject); }
    ULONG AddRef() override { return FrameBase::AddRef(); }
    ULONG Release() override;

    // _clsComment_Frame
    HRESULT get_Language(BSTR* result) override;
    HRESULT put_Language(BSTR* a_sLang) override;
    HRESULT get_Description(BSTR* result) override;
    HRESULT put_Description(BSTR* a_sDesc) override;

    const std::u16string& Language() const { return m_language; }
    // The first 3 characters, filled up with blanks.
    void SetLanguage(std::u16string_view text);
    // May end in a NUL; clsID3v2 strips NULs before testing whether it is empty.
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
    IDispatch* DefaultInterface() override { return static_cast<_clsComment_Frame*>(this); }
    void* OtherInterface(REFIID riid) override;

private:
    // Three NULs, not blanks, until a language is set or parsed; the length must stay 3 because
    // the body layout counts on it.
    std::u16string m_language = std::u16string(3, u'\0');
    // The lone NUL is the terminator of an empty description.
    std::u16string m_description = std::u16string(1, u'\0');
};
