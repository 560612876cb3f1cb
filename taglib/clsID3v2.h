#pragma once
// The tag object: the frames of one ID3v2.3 tag and whether a tag was found. It reads a tag
// from a file, gives and sets the texts of the twelve frames it understands by selector, and
// writes or removes the tag through a new file that replaces the old one. Frames it does not
// understand are kept as read and written back unchanged, except that a value set for a frame
// held only in a compressed, encrypted or grouped form replaces that frame. The object is bound
// to no file.

#include "platform/com/Dispatch.h"
#include "taglib/ID3v2Enums.h"
#include "taglib/ServerModule.h"
#include "taglib/Tagloom.h"
#include "taglib/TypeDescriptions.h"
#include "taglib/clsFrames.h"

#include <atomic>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class clsID3v2 final : public com::DispatchImpl<_clsID3v2, TypeDescriptions::kID3v2>, public ISupportErrorInfo {
public:
    clsID3v2() = default;

    // IUnknown, ISupportErrorInfo
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

    // _clsID3v2
    HRESULT get_HasTag(VARIANT_BOOL* result) override;
    HRESULT ReadTag(BSTR a_sfile) override;
    HRESULT WriteTag(BSTR a_sfile, VARIANT_BOOL* a_bIgnoreReadOnly) override;
    HRESULT RemoveTag(BSTR a_sfile, VARIANT_BOOL* a_bIgnoreReadOnly) override;
    HRESULT GetFrameValue(eID3FrameIDs* a_eFrameID, BSTR* result) override;
    HRESULT SetFrameValue(eID3FrameIDs* a_eFrameID, BSTR a_sData) override;

    // The same operations for C++ callers inside the library; failures raise TagError.
    void Read(std::u16string_view a_sfile);
    void Write(std::u16string_view a_sfile, bool a_bIgnoreReadOnly);
    void Remove(std::u16string_view a_sfile, bool a_bIgnoreReadOnly);
    std::u16string FrameValue(int32_t a_eFrameID) const;
    void SetValue(int32_t a_eFrameID, std::u16string_view a_sData);
    bool HasTag() const { return m_bHasTag; }
    const clsFrames& Frames() const { return m_colFrames; }

private:
    ~clsID3v2() = default;

    enum FrameKind { KindText = 1, KindWeb = 2, KindComment = 3, KindOther = 4 };

    static std::u16string LookupFrameID(int32_t selector);
    // A frame's text without its NUL characters.
    static std::u16string ValueOf(std::u16string_view text);
    // The frame whose value a selector of the identifier gives and sets: the first that holds a
    // value; of comments, the first with an empty description, else the first. Null for none.
    FrameBase* ValueFrame(std::u16string_view id) const;
    static FrameKind GetFrameKind(std::u16string_view id);
    static ID3v2Enums::FrameHeader ExtractFrameHeader(std::span<const uint8_t> bytes);
    void AddTextFrameFromBytes(const ID3v2Enums::FrameHeader& header, std::span<const uint8_t> body);
    void AddWebFrameFromBytes(const ID3v2Enums::FrameHeader& header, std::span<const uint8_t> body);
    void AddCommentFrameFromBytes(const ID3v2Enums::FrameHeader& header, std::span<const uint8_t> body);
    void AddUnknownFrameFromBytes(const ID3v2Enums::FrameHeader& header, std::span<const uint8_t> body);
    void AddTextFrame(std::u16string_view id, std::u16string_view text);
    void AddWebFrame(std::u16string_view id, std::u16string_view text);
    void AddCommentFrame(std::u16string_view id, std::u16string_view text);
    // A new frame of the class that holds the identifier's value (null for other identifiers).
    static com::ComPtr<FrameBase> NewValueFrame(std::u16string_view id, std::u16string_view text);
    // Raises 113 unless the arrays have the same size, then copies source into destination.
    static void CopyArray(std::span<const uint8_t> source, std::span<uint8_t> destination);

    // Cuts the frames out of a tag body (unsynchronisation undone, extended header skipped).
    void ParseFrames(std::vector<uint8_t>& body, uint8_t tagFlags);
    // The tag the frames make: header, frames in order, padding to a multiple of 257 bytes.
    std::vector<uint8_t> BuildTag() const;

    std::atomic<ULONG> m_refs{1};
    ServerModule::ObjectCount m_count;
    clsFrames m_colFrames;
    bool m_bHasTag = false;
};
