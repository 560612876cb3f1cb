#pragma once
// The common part of the frame classes: the _clsFrame interface over the state every frame
// holds (identifier, two flag bytes, text encoding, data), the reference count, and the C++
// members the tag object uses. A concrete frame class adds its body layout (FrameSize,
// ParseBytes, GetBytes) and its default interface.

#include "platform/com/Dispatch.h"
#include "taglib/ServerModule.h"
#include "taglib/Tagloom.h"
#include "taglib/TypeDescriptions.h"

#include <array>
#include <atomic>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class FrameBase : public com::DispatchImpl<_clsFrame, TypeDescriptions::kFrame>, public ISupportErrorInfo {
public:
    // Source texts of the errors a class raises.
    struct Sources {
        const char16_t* frameID;    // "Text_Frame::FrameID"
        const char16_t* setFlags;   // "Text_Frame::setFlags"
        const char16_t* parseBytes; // "TextFrame::parseBytes"
        const char16_t* runtime;    // run-time errors: "Tagloom.clsText_Frame"
    };

    // The longest body that is written (overflow error 6 beyond). A body read may be longer:
    // one long comment must not hide a tag's other values, and the tag bounds it.
    static constexpr int32_t kMaxBodySize = 32767;

    // ---- IUnknown and ISupportErrorInfo (each concrete class forwards its overrides here) ----
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override = 0; // deletes the concrete object
    HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

    // ---- _clsFrame -----------------------------------------------------------------------------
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

    // ---- for the tag object; failures raise TagError -------------------------------------------
    void SetFrameID(std::u16string_view id); // error 102 unless 4 characters
    const std::u16string& FrameID() const { return m_frameID; }
    void SetFlags(const std::array<uint8_t, 2>& flags) { m_flags = flags; }
    const std::array<uint8_t, 2>& Flags() const { return m_flags; }
    uint8_t TextEncoding() const { return m_encoding; }
    void SetTextEncoding(uint8_t encoding)
    {
        m_encoding = encoding;
        Changed();
    }
    const std::u16string& Data() const { return m_data; }
    void SetData(std::u16string_view text)
    {
        m_data = WithTerminator(text);
        Changed();
    }

    // The length of the body GetBytes produces.
    virtual int32_t FrameSize() const = 0;
    // Reads a body (the bytes after the frame header), of any length.
    virtual void ParseBytes(std::span<const uint8_t> body) = 0;
    // Appends exactly FrameSize bytes; overflow error 6 for bodies over kMaxBodySize.
    virtual void GetBytes(std::vector<uint8_t>& out) const = 0;
    // False for frames kept as they were read, whose value the tag object neither gives nor sets.
    virtual bool HoldsValue() const { return true; }

    // The body of a tag that was read, which a tag write gives back unchanged while nothing of the
    // frame changes: a write leaves every frame it gave no new value byte-identical, however its
    // text was encoded, and holds only the changed ones to the body limit.
    void KeepReadBody(std::span<const uint8_t> body)
    {
        m_readBody.assign(body.begin(), body.end());
        m_bodyKept = true;
    }
    // Appends the body a tag write gives the frame: the one read while kept, else GetBytes.
    void AppendTagBody(std::vector<uint8_t>& out) const;

protected:
    explicit FrameBase(const Sources& sources) : m_sources(sources) {}
    ~FrameBase() = default;

    // The class's default interface (also its IUnknown and IDispatch), and any further interface.
    virtual IDispatch* DefaultInterface() = 0;
    virtual void* OtherInterface(REFIID riid) = 0;
    ULONG DropReference() { return --m_refs; }

    // The text with one NUL appended unless it already ends with one.
    static std::u16string WithTerminator(std::u16string_view text);
    // The encoding a body is written in. Encoding 1 stays; encoding 0, and the UTF-16BE and UTF-8
    // of other taggers, become 0 for texts that every reader of it reads alike (plain Latin-1),
    // else 1. A frame of another encoding byte holds its text as read (one character a byte) and
    // keeps that byte, unless it needs characters Windows-1252 lacks.
    uint8_t WriteEncoding(std::initializer_list<std::u16string_view> texts) const;
    // Called by every change of what the body holds: the body read no longer stands for it.
    void Changed()
    {
        m_bodyKept = false;
        m_readBody.clear();
    }
    [[noreturn]] void RaiseOverflow() const;
    void CheckBodySize(std::size_t size) const;

    // Runs a member body at the component boundary (error information for the interface).
    template <typename Body>
    HRESULT Call(REFIID iid, Body&& body);

    const Sources& m_sources;
    std::u16string m_frameID = std::u16string(4, u'\0');
    std::array<uint8_t, 2> m_flags{0, 0};
    uint8_t m_encoding = 0;
    std::u16string m_data = std::u16string(1, u'\0');

private:
    bool m_bodyKept = false;
    std::vector<uint8_t> m_readBody;
    std::atomic<ULONG> m_refs{1};
    ServerModule::ObjectCount m_count;
};

// Text helpers shared by the frame classes.
namespace FrameText {
std::u16string_view View(BSTR s);
std::u16string_view View(const BSTR* s);
// A new BSTR of the text (E_OUTOFMEMORY raised as run-time error 7).
BSTR Allocate(std::u16string_view text);
} // namespace FrameText

#include "taglib/ErrConsts.h"

template <typename Body>
HRESULT FrameBase::Call(REFIID iid, Body&& body)
{
    return ErrConsts::Boundary(iid, std::forward<Body>(body));
}
