#include "taglib/clsID3v2.h"

#include "platform/com/BStr.h"
#include "platform/fs/FileReplacement.h"
#include "platform/text/Utf8.h"
#include "taglib/ErrConsts.h"
#include "taglib/FileFunctions.h"
#include "taglib/FrameBase.h"
#include "taglib/TagBody.h"
#include "taglib/TextCoding.h"
#include "taglib/clsComment_Frame.h"
#include "taglib/clsText_Frame.h"
#include "taglib/clsUnknown_Frame.h"
#include "taglib/clsWeb_Frame.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char16_t kRuntimeSource[] = u"Tagloom.clsID3v2";
constexpr int32_t kTagSizeLimit = 0x0FFFFFFF; // what the 7-bit tag size can hold
constexpr int32_t kPaddingUnit = 257;

// Frame identifiers of the selectors 1 to 12.
constexpr const char16_t* kFrameIDs[12] = {u"TRCK", u"TIT2", u"TPE1", u"TALB", u"TYER", u"TCON",
                                           u"COMM", u"TCOM", u"TOPE", u"TCOP", u"WXXX", u"TENC"};

// A descriptor that is closed however the operation ends.
class OpenFile {
public:
    explicit OpenFile(const std::string& path) : m_fd(open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        if (m_fd < 0)
            ErrConsts::RaiseFromErrno(errno, kRuntimeSource);
        struct stat st;
        if (fstat(m_fd, &st) != 0)
            ErrConsts::RaiseFromErrno(errno, kRuntimeSource);
        m_size = st.st_size;
        m_mode = st.st_mode & 07777;
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() { Close(); }

    void Close()
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }
    int Fd() const { return m_fd; }
    off_t Size() const { return m_size; }
    mode_t Mode() const { return m_mode; }

    // Reads up to size bytes at offset; what lies beyond the end of the file stays as it was.
    void ReadAt(uint8_t* data, std::size_t size, off_t offset) const
    {
        std::size_t done = 0;
        while (done < size) {
            ssize_t n = pread(m_fd, data + done, size - done, offset + static_cast<off_t>(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                ErrConsts::RaiseFromErrno(errno, kRuntimeSource);
            if (n == 0)
                break;
            done += static_cast<std::size_t>(n);
        }
    }

    ID3v2Enums::TagHeader ReadHeader() const
    {
        uint8_t raw[ID3v2Enums::kHeaderSize] = {};
        ReadAt(raw, sizeof raw, 0);
        return ID3v2Enums::ReadTagHeader(raw);
    }

private:
    int m_fd;
    off_t m_size = 0;
    mode_t m_mode = 0;
};

// The file's name as the file system has it (bytes that are no UTF-8 kept as they are).
std::string FilePath(std::u16string_view path) { return unicode::Utf16ToFileName(path); }

[[noreturn]] void RaiseWithFile(int32_t number, std::u16string_view source, std::u16string_view file)
{
    ErrConsts::RaiseError(number, source, {u"%FILE%"}, {std::u16string(file)});
}

[[noreturn]] void RaiseSubscript() { ErrConsts::RaiseRuntime(ErrConsts::ErrSubscript, kRuntimeSource); }

// Whether a write or removal may replace the file: "file not found" unless it exists, "read-only"
// unless that is given up. True when the file is read-only.
bool CheckReplaceable(const std::string& path, std::u16string_view source, std::u16string_view file,
                      bool ignoreReadOnly)
{
    if (!FileFunctions::FileExists(path))
        RaiseWithFile(ErrConsts::ErrFileNotFound, source, file);
    const bool readOnly = FileFunctions::IsFileReadOnly(path, file);
    if (readOnly && !ignoreReadOnly)
        RaiseWithFile(ErrConsts::ErrFileReadOnly, source, file);
    return readOnly;
}

// The audio after a tag of tagSize bytes: "invalid file size" when the file is shorter than the
// tag, the subscript error when nothing follows it.
void CheckAudioAfter(const OpenFile& file, int64_t tagSize, std::u16string_view source, std::u16string_view name)
{
    if (file.Size() < tagSize)
        RaiseWithFile(ErrConsts::ErrInvalidFileSize, source, name);
    if (file.Size() == tagSize)
        RaiseSubscript();
}

// Whether nothing but zero bytes lie between the last frame of the tag at the start of the file
// and the end its size claims. Frames that end before other bytes mean a claim that may run
// into the audio.
bool FramesEndInPadding(const OpenFile& file, const ID3v2Enums::TagHeader& header)
{
    std::vector<uint8_t> body(static_cast<std::size_t>(ID3v2Enums::ByteToLong(header.Size)), 0);
    file.ReadAt(body.data(), body.size(), ID3v2Enums::kHeaderSize);
    // Tag-level unsynchronisation is the tag's own up to version 3, the frames' from 4 on.
    if (header.Version <= 3 && (header.Flags & ID3v2Enums::kFlagUnsynchronisation))
        body = TagBody::Resynchronise(body);
    const std::optional<std::size_t> start = TagBody::FramesStart(body, header.Version, header.Flags);
    if (!start)
        return false;
    const std::size_t idSize = TagBody::IDSize(header.Version);
    const TagBody::WalkEnd end = TagBody::Walk(body, *start, header.Version, [&](const TagBody::Frame& f) {
        return TagBody::IsFrameID(std::span<const uint8_t>(body).subspan(f.header, idSize));
    });
    if (end.overrun)
        return false;
    for (std::size_t i = end.position; i < body.size(); ++i)
        if (body[i] != 0)
            return false;
    return true;
}

// The checks before the tag at the start of a file is replaced or removed, so that no audio is
// cut away: "invalid file size" when its size is not a valid 7-bit number (a byte with bit 7
// set), when the file is shorter than the tag, or when the tag does not end in padding; the
// subscript error when nothing follows it.
void CheckOldTag(const OpenFile& file, const ID3v2Enums::TagHeader& header, int64_t tagSize,
                 std::u16string_view source, std::u16string_view name)
{
    for (uint8_t b : header.Size)
        if (b & 0x80)
            RaiseWithFile(ErrConsts::ErrInvalidFileSize, source, name);
    CheckAudioAfter(file, tagSize, source, name);
    if (!FramesEndInPadding(file, header))
        RaiseWithFile(ErrConsts::ErrInvalidFileSize, source, name);
}

// Whether a read of the tag body finds the frames where they were written, the last one ending
// at framesEnd.
bool ReadBackAsWritten(std::span<const uint8_t> body, const std::vector<std::size_t>& frameStarts,
                       std::size_t framesEnd)
{
    std::size_t next = 0;
    const TagBody::WalkEnd end = TagBody::Walk(body, 0, 3, [&](const TagBody::Frame& f) {
        return next < frameStarts.size() && frameStarts[next++] == f.header;
    });
    return !end.overrun && next == frameStarts.size() && end.position == framesEnd;
}

// Raises the run-time error of the replacement's failure.
[[noreturn]] void RaiseReplacementError(const fsio::FileReplacement& replacement)
{
    ErrConsts::RaiseFromErrno(replacement.Error(), kRuntimeSource);
}

// Appends length bytes of the old file from offset to the new file.
void CopyFrom(const OpenFile& file, off_t offset, off_t length, fsio::FileReplacement& replacement)
{
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    std::vector<uint8_t> buffer(static_cast<std::size_t>(std::min<off_t>(length, kChunk)));
    while (length > 0) {
        std::size_t want = static_cast<std::size_t>(std::min<off_t>(length, kChunk));
        ssize_t n = pread(file.Fd(), buffer.data(), want, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ErrConsts::RaiseFromErrno(errno, kRuntimeSource);
        if (n == 0)
            ErrConsts::RaiseFromErrno(EIO, kRuntimeSource); // the file shrank while being copied
        if (!replacement.Write(buffer.data(), static_cast<std::size_t>(n)))
            RaiseReplacementError(replacement);
        offset += n;
        length -= n;
    }
}

// Replaces the file that path names (the target of a link) by a new one of the given mode: `tag`,
// then the old file's bytes after its first oldTag bytes. A failure leaves the old file as it was;
// once the new file has the old one's name, a folder that cannot be flushed does not undo it.
void ReplaceTag(const OpenFile& file, const std::string& path, mode_t mode, std::span<const uint8_t> tag,
                int64_t oldTag)
{
    fsio::FileReplacement replacement(path);
    if (!replacement.Open(mode) || (!tag.empty() && !replacement.Write(tag.data(), tag.size())))
        RaiseReplacementError(replacement);
    CopyFrom(file, oldTag, file.Size() - oldTag, replacement);
    if (!replacement.Commit() && !replacement.Committed())
        RaiseReplacementError(replacement);
}

std::u16string FrameIDText(const std::array<uint8_t, 4>& bytes)
{
    return TextCoding::Decode(bytes, TextCoding::kSingleByte);
}

template <typename Frame>
com::ComPtr<Frame> NewFrame()
{
    return com::ComPtr<Frame>::Attach(new Frame());
}

// Appends a new frame of the class read from a body, with the identifier and flags of its header.
template <typename Frame>
void AppendFrameFromBytes(clsFrames& frames, const ID3v2Enums::FrameHeader& header, std::span<const uint8_t> body)
{
    auto frame = NewFrame<Frame>();
    frame->SetFrameID(FrameIDText(header.FrameID));
    frame->SetFlags(header.Flags);
    frame->ParseBytes(body);
    frame->KeepReadBody(body);
    frames.Add(com::ComPtr<FrameBase>(frame.Get()));
}

// A new frame of the class holding the text; everything else keeps a new frame's values.
template <typename Frame>
com::ComPtr<FrameBase> FrameWithText(std::u16string_view id, std::u16string_view text)
{
    auto frame = NewFrame<Frame>();
    frame->SetFrameID(id);
    frame->SetData(text);
    return com::ComPtr<FrameBase>(frame.Get());
}

bool IgnoreReadOnly(const VARIANT_BOOL* flag) { return !flag || *flag != VARIANT_FALSE; }

// The bytes an "ID3" tag at the start of a file takes: header and body, and the footer that a
// tag of version 4 or later carries after its body when its flags say so.
int64_t OldTagLength(const ID3v2Enums::TagHeader& header)
{
    constexpr uint8_t kFlagFooter = 0x10;
    const bool footer = header.Version >= 4 && (header.Flags & kFlagFooter) != 0;
    return ID3v2Enums::kHeaderSize + int64_t{ID3v2Enums::ByteToLong(header.Size)} +
           (footer ? ID3v2Enums::kHeaderSize : 0);
}


} // namespace

// ---- IUnknown, ISupportErrorInfo ------------------------------------------------------------------

HRESULT clsID3v2::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID__clsID3v2)
        *ppvObject = static_cast<_clsID3v2*>(this);
    else if (riid == IID_ISupportErrorInfo)
        *ppvObject = static_cast<ISupportErrorInfo*>(this);
    else {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG clsID3v2::AddRef() { return ++m_refs; }

ULONG clsID3v2::Release()
{
    ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT clsID3v2::InterfaceSupportsErrorInfo(REFIID riid) { return riid == IID__clsID3v2 ? S_OK : S_FALSE; }

// ---- _clsID3v2 -----------------------------------------------------------------------------------

HRESULT clsID3v2::get_HasTag(VARIANT_BOOL* result)
{
    if (!result)
        return E_POINTER;
    *result = m_bHasTag ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT clsID3v2::ReadTag(BSTR a_sfile)
{
    return ErrConsts::Boundary(IID__clsID3v2, [&] { Read(FrameText::View(a_sfile)); });
}

HRESULT clsID3v2::WriteTag(BSTR a_sfile, VARIANT_BOOL* a_bIgnoreReadOnly)
{
    return ErrConsts::Boundary(IID__clsID3v2,
                               [&] { Write(FrameText::View(a_sfile), IgnoreReadOnly(a_bIgnoreReadOnly)); });
}

HRESULT clsID3v2::RemoveTag(BSTR a_sfile, VARIANT_BOOL* a_bIgnoreReadOnly)
{
    return ErrConsts::Boundary(IID__clsID3v2,
                               [&] { Remove(FrameText::View(a_sfile), IgnoreReadOnly(a_bIgnoreReadOnly)); });
}

HRESULT clsID3v2::GetFrameValue(eID3FrameIDs* a_eFrameID, BSTR* result)
{
    if (!a_eFrameID || !result)
        return E_POINTER;
    *result = nullptr;
    return ErrConsts::Boundary(IID__clsID3v2, [&] { *result = FrameText::Allocate(FrameValue(*a_eFrameID)); });
}

HRESULT clsID3v2::SetFrameValue(eID3FrameIDs* a_eFrameID, BSTR a_sData)
{
    if (!a_eFrameID)
        return E_POINTER;
    return ErrConsts::Boundary(IID__clsID3v2, [&] { SetValue(*a_eFrameID, FrameText::View(a_sData)); });
}

// ---- reading ---------------------------------------------------------------------------------------

void clsID3v2::Read(std::u16string_view a_sfile)
{
    constexpr std::u16string_view source = u"ID3v2::ReadTag";
    m_colFrames.Clear();
    const std::string path = FilePath(a_sfile);
    if (!FileFunctions::FileExists(path))
        RaiseWithFile(ErrConsts::ErrFileNotFound, source, a_sfile);

    OpenFile file(path);
    const ID3v2Enums::TagHeader header = file.ReadHeader();
    if (!ID3v2Enums::IsTagID(header.ID)) {
        m_bHasTag = false;
        return;
    }
    m_bHasTag = true;
    if (header.Version != 3) {
        m_bHasTag = false;
        return;
    }
    const int64_t size = ID3v2Enums::ByteToLong(header.Size);
    if (size == 0)
        RaiseSubscript(); // a tag without a body
    // The tag must fit in the file before anything is allocated for it.
    if (ID3v2Enums::kHeaderSize + size > file.Size())
        RaiseWithFile(ErrConsts::ErrInvalidFileSize, source, a_sfile);
    std::vector<uint8_t> body(static_cast<std::size_t>(size), 0);
    file.ReadAt(body.data(), body.size(), ID3v2Enums::kHeaderSize);
    file.Close();
    ParseFrames(body, header.Flags);
}

void clsID3v2::ParseFrames(std::vector<uint8_t>& body, uint8_t tagFlags)
{
    constexpr uint8_t kVersion = 3;
    if (tagFlags & ID3v2Enums::kFlagUnsynchronisation)
        body = TagBody::Resynchronise(body);
    const std::optional<std::size_t> start = TagBody::FramesStart(body, kVersion, tagFlags);
    if (!start)
        RaiseSubscript();
    const TagBody::WalkEnd end = TagBody::Walk(body, *start, kVersion, [&](const TagBody::Frame& f) {
        if (f.length == 0)
            RaiseSubscript();
        const ID3v2Enums::FrameHeader header =
            ExtractFrameHeader(std::span<const uint8_t>(body).subspan(f.header, ID3v2Enums::kHeaderSize));
        const std::span<const uint8_t> frameBody(body.data() + f.body, f.length);
        const bool opaque = (header.Flags[1] & (ID3v2Enums::kFrameFormatCompressed | ID3v2Enums::kFrameFormatEncrypted |
                                                ID3v2Enums::kFrameFormatGrouped)) != 0;
        switch (opaque ? KindOther : GetFrameKind(FrameIDText(header.FrameID))) {
        case KindText:
            AddTextFrameFromBytes(header, frameBody);
            break;
        case KindWeb:
            AddWebFrameFromBytes(header, frameBody);
            break;
        case KindComment:
            AddCommentFrameFromBytes(header, frameBody);
            break;
        case KindOther:
            AddUnknownFrameFromBytes(header, frameBody);
            break;
        }
        return true;
    });
    if (end.overrun)
        RaiseSubscript(); // a frame that claims more than the tag holds
}

ID3v2Enums::FrameHeader clsID3v2::ExtractFrameHeader(std::span<const uint8_t> bytes)
{
    if (bytes.size() != static_cast<std::size_t>(ID3v2Enums::kHeaderSize))
        ErrConsts::RaiseError(ErrConsts::ErrFrameHeaderSize, u"ID3v2::ExtractFrameHeader");
    ID3v2Enums::FrameHeader header;
    CopyArray(bytes.subspan(0, 4), header.FrameID);
    CopyArray(bytes.subspan(4, 4), header.Size);
    CopyArray(bytes.subspan(8, 2), header.Flags);
    return header;
}

clsID3v2::FrameKind clsID3v2::GetFrameKind(std::u16string_view id)
{
    static constexpr std::u16string_view kTextFrames[] = {u"TRCK", u"TIT2", u"TPE1", u"TALB", u"TYER",
                                                          u"TCON", u"TCOM", u"TOPE", u"TCOP", u"TENC"};
    for (std::u16string_view text : kTextFrames)
        if (id == text)
            return KindText;
    if (id == u"COMM")
        return KindComment;
    if (id == u"WXXX")
        return KindWeb;
    return KindOther;
}

void clsID3v2::AddTextFrameFromBytes(const ID3v2Enums::FrameHeader& header, std::span<const uint8_t> body)
{
    AppendFrameFromBytes<clsText_Frame>(m_colFrames, header, body);
}

void clsID3v2::AddWebFrameFromBytes(const ID3v2Enums::FrameHeader& header, std::span<const uint8_t> body)
{
    AppendFrameFromBytes<clsWeb_Frame>(m_colFrames, header, body);
}

void clsID3v2::AddCommentFrameFromBytes(const ID3v2Enums::FrameHeader& header, std::span<const uint8_t> body)
{
    AppendFrameFromBytes<clsComment_Frame>(m_colFrames, header, body);
}

void clsID3v2::AddUnknownFrameFromBytes(const ID3v2Enums::FrameHeader& header, std::span<const uint8_t> body)
{
    AppendFrameFromBytes<clsUnknown_Frame>(m_colFrames, header, body);
}

// ---- frame values -----------------------------------------------------------------------------------

std::u16string clsID3v2::LookupFrameID(int32_t selector)
{
    if (selector < eTrack || selector > eEncodedBy) {
        std::u16string number = com::Utf8ToUtf16(std::to_string(selector));
        ErrConsts::RaiseError(ErrConsts::ErrUnknownFrameID, u"ID3v2::LookupFrameID", {u"%FRAMEID%"}, {number});
    }
    return kFrameIDs[selector - 1];
}

FrameBase* clsID3v2::ValueFrame(std::u16string_view id) const
{
    FrameBase* first = nullptr;
    for (const auto& frame : m_colFrames) {
        if (!frame->HoldsValue() || frame->FrameID() != id)
            continue;
        // Of several comments the one without a description is the comment (others are notes
        // of other programs, such as a volume adjustment); the first stands in when all have one.
        const auto* comment = dynamic_cast<const clsComment_Frame*>(frame.Get());
        if (!comment || ValueOf(comment->Description()).empty())
            return frame.Get();
        if (!first)
            first = frame.Get();
    }
    return first;
}

std::u16string clsID3v2::FrameValue(int32_t a_eFrameID) const
{
    const FrameBase* frame = ValueFrame(LookupFrameID(a_eFrameID));
    return frame ? ValueOf(frame->Data()) : std::u16string();
}

std::u16string clsID3v2::ValueOf(std::u16string_view text)
{
    std::u16string value;
    for (char16_t c : text)
        if (c != u'\0')
            value += c;
    return value;
}

void clsID3v2::SetValue(int32_t a_eFrameID, std::u16string_view a_sData)
{
    const std::u16string id = LookupFrameID(a_eFrameID);
    if (FrameBase* frame = ValueFrame(id)) {
        // Given the value it already has, a frame stays as it was read, to the byte.
        if (ValueOf(frame->Data()) == a_sData)
            return;
        // A new value of a frame whose encoding byte the standard does not have is written in
        // encoding 0 or 1.
        const uint8_t encoding = frame->TextEncoding();
        if (encoding != TextCoding::kSingleByte && encoding != TextCoding::kUtf16)
            frame->SetTextEncoding(TextCoding::kSingleByte);
        frame->SetData(a_sData);
        return;
    }
    // Position (from 1) of the first frame of the identifier kept as read (compressed,
    // encrypted or grouped), whose value cannot be changed.
    int32_t opaque = 0;
    int32_t position = 0;
    for (const auto& frame : m_colFrames) {
        ++position;
        if (frame->FrameID() == id) {
            opaque = position;
            break;
        }
    }
    if (opaque != 0) {
        // The new value takes the place of the frame it stands for, so the tag does not
        // end up with two frames of the identifier.
        m_colFrames.Replace(opaque, NewValueFrame(id, a_sData));
        return;
    }
    switch (GetFrameKind(id)) {
    case KindText:
        AddTextFrame(id, a_sData);
        break;
    case KindWeb:
        AddWebFrame(id, a_sData);
        break;
    case KindComment:
        AddCommentFrame(id, a_sData);
        break;
    case KindOther:
        break;
    }
}

com::ComPtr<FrameBase> clsID3v2::NewValueFrame(std::u16string_view id, std::u16string_view text)
{
    switch (GetFrameKind(id)) {
    case KindText:
        return FrameWithText<clsText_Frame>(id, text);
    case KindWeb:
        return FrameWithText<clsWeb_Frame>(id, text);
    case KindComment:
        return FrameWithText<clsComment_Frame>(id, text);
    case KindOther:
        break;
    }
    return nullptr;
}

void clsID3v2::AddTextFrame(std::u16string_view id, std::u16string_view text)
{
    m_colFrames.Add(FrameWithText<clsText_Frame>(id, text));
}

void clsID3v2::AddWebFrame(std::u16string_view id, std::u16string_view text)
{
    m_colFrames.Add(FrameWithText<clsWeb_Frame>(id, text));
}

void clsID3v2::AddCommentFrame(std::u16string_view id, std::u16string_view text)
{
    m_colFrames.Add(FrameWithText<clsComment_Frame>(id, text));
}

void clsID3v2::CopyArray(std::span<const uint8_t> source, std::span<uint8_t> destination)
{
    if (source.size() != destination.size())
        ErrConsts::RaiseError(ErrConsts::ErrArraySizeMismatch, u"clsID3v2::CopyArray");
    std::copy(source.begin(), source.end(), destination.begin());
}

// ---- writing and removing ----------------------------------------------------------------------------

std::vector<uint8_t> clsID3v2::BuildTag() const
{
    std::vector<uint8_t> tag(ID3v2Enums::kHeaderSize, 0);
    std::vector<std::size_t> frameStarts; // in the body
    std::vector<uint8_t> body;
    for (const auto& frame : m_colFrames) {
        body.clear();
        frame->AppendTagBody(body);
        ID3v2Enums::FrameHeader header;
        std::vector<uint8_t> id;
        TextCoding::Encode(frame->FrameID(), TextCoding::kSingleByte, id);
        CopyArray(id, header.FrameID);
        std::array<uint8_t, 4> size;
        ID3v2Enums::LongToPlainBytes(static_cast<uint32_t>(body.size()), size);
        CopyArray(size, header.Size);
        CopyArray(frame->Flags(), header.Flags);
        frameStarts.push_back(tag.size() - ID3v2Enums::kHeaderSize);
        tag.insert(tag.end(), header.FrameID.begin(), header.FrameID.end());
        tag.insert(tag.end(), header.Size.begin(), header.Size.end());
        tag.insert(tag.end(), header.Flags.begin(), header.Flags.end());
        tag.insert(tag.end(), body.begin(), body.end());
        if (tag.size() - ID3v2Enums::kHeaderSize > static_cast<std::size_t>(kTagSizeLimit))
            ErrConsts::RaiseRuntime(ErrConsts::ErrOverflow, kRuntimeSource);
    }
    const int64_t frames = static_cast<int64_t>(tag.size()) - ID3v2Enums::kHeaderSize;
    int64_t padding = frames % kPaddingUnit == 0 ? 0 : kPaddingUnit - frames % kPaddingUnit;
    if (frames + padding > kTagSizeLimit)
        ErrConsts::RaiseRuntime(ErrConsts::ErrOverflow, kRuntimeSource);
    tag.resize(tag.size() + static_cast<std::size_t>(padding), 0);

    // A last frame of 256 bytes or more whose body holds what looks like frames read with the
    // older 7-bit size would be read back cut short when padding follows it; without padding its
    // size ends the tag, which settles the reading.
    const std::span<const uint8_t> written = std::span<const uint8_t>(tag).subspan(ID3v2Enums::kHeaderSize);
    if (padding > 0 && !ReadBackAsWritten(written, frameStarts, static_cast<std::size_t>(frames))) {
        tag.resize(tag.size() - static_cast<std::size_t>(padding));
        padding = 0;
    }

    ID3v2Enums::TagHeader header;
    header.ID = {'I', 'D', '3'};
    header.Version = 3;
    std::array<uint8_t, 4> size;
    ID3v2Enums::LongToByte(static_cast<int32_t>(frames + padding), size);
    CopyArray(size, header.Size);
    ID3v2Enums::WriteTagHeader(header, tag.data());
    return tag;
}

void clsID3v2::Write(std::u16string_view a_sfile, bool a_bIgnoreReadOnly)
{
    const std::string path = FilePath(a_sfile);
    const bool readOnly = CheckReplaceable(path, u"clsID3v2::WriteTag", a_sfile, a_bIgnoreReadOnly);

    OpenFile file(path);
    const ID3v2Enums::TagHeader header = file.ReadHeader();
    constexpr std::u16string_view sizeSource = u"ID3v2::WriteTag";
    const bool hasOldTag = ID3v2Enums::IsTagID(header.ID);
    const int64_t oldTag = hasOldTag ? OldTagLength(header) : 0;
    if (hasOldTag)
        CheckOldTag(file, header, oldTag, sizeSource, a_sfile);
    else
        CheckAudioAfter(file, oldTag, sizeSource, a_sfile);
    const std::vector<uint8_t> tag = BuildTag();

    // A read-only file given up for writing is replaced by a writable one.
    const mode_t mode = readOnly ? (file.Mode() | S_IWUSR) : file.Mode();
    ReplaceTag(file, path, mode, tag, oldTag);
    m_bHasTag = true;
}

void clsID3v2::Remove(std::u16string_view a_sfile, bool a_bIgnoreReadOnly)
{
    constexpr std::u16string_view source = u"clsID3v2::RemoveTag";
    const std::string path = FilePath(a_sfile);
    const bool readOnly = CheckReplaceable(path, source, a_sfile, a_bIgnoreReadOnly);

    OpenFile file(path);
    const ID3v2Enums::TagHeader header = file.ReadHeader();
    const mode_t mode = readOnly ? (file.Mode() | S_IWUSR) : file.Mode();
    if (!ID3v2Enums::IsTagID(header.ID)) {
        // Nothing to remove; a read-only file given up for writing still becomes writable.
        if (readOnly && chmod(path.c_str(), mode) != 0)
            ErrConsts::RaiseFromErrno(errno, kRuntimeSource);
        return;
    }
    const int64_t oldTag = OldTagLength(header);
    CheckOldTag(file, header, oldTag, source, a_sfile);
    ReplaceTag(file, path, mode, {}, oldTag);
    m_colFrames.Clear();
    m_bHasTag = false;
}
