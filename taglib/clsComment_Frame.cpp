/*
 * Reads and writes the body of a comment frame and serves its language and description to COM
 * callers. The accessors run their work inside Call, passing this interface's IID. ParseBytes
 * splits a body into members, while FrameSize and GetBytes rebuild it from them, both choosing the
 * encoding from the same two strings so that size and bytes agree.
 */
#include "taglib/clsComment_Frame.h"

#include "taglib/TextCoding.h"

namespace {
const FrameBase::Sources kSources = {u"Comment_Frame::FrameID", u"Comment_Frame::setFlags",
                                     u"Comment_Frame::parseBytes", u"Tagloom.clsComment_Frame"};
constexpr std::size_t kLanguageLength = 3;
} // namespace

clsComment_Frame::clsComment_Frame() : FrameBase(kSources) {}

ULONG clsComment_Frame::Release()
{
    // The count is kept in a local because no member may be touched after the delete.
    ULONG left = DropReference();
    if (left == 0)
        delete this;
    return left;
}

void* clsComment_Frame::OtherInterface(REFIID riid)
{
    // The cast is needed before the conversion to void*, which would otherwise lose the offset of
    // the interface's base within the object.
    return riid == IID__clsComment_Frame ? static_cast<_clsComment_Frame*>(this) : nullptr;
}

HRESULT clsComment_Frame::get_Language(BSTR* result)
{
    if (!result)
        return E_POINTER;
    return Call(IID__clsComment_Frame, [&] { *result = FrameText::Allocate(m_language); });
}

HRESULT clsComment_Frame::put_Language(BSTR* a_sLang)
{
    return Call(IID__clsComment_Frame, [&] { SetLanguage(FrameText::View(a_sLang)); });
}

HRESULT clsComment_Frame::get_Description(BSTR* result)
{
    if (!result)
        return E_POINTER;
    return Call(IID__clsComment_Frame, [&] { *result = FrameText::Allocate(m_description); });
}

HRESULT clsComment_Frame::put_Description(BSTR* a_sDesc)
{
    return Call(IID__clsComment_Frame, [&] { SetDescription(FrameText::View(a_sDesc)); });
}

void clsComment_Frame::SetLanguage(std::u16string_view text)
{
    std::u16string language(text.substr(0, kLanguageLength));
    // Cuts or fills to exactly three: "english" gives "eng", "en" gives "en" and one blank, and an
    // empty text gives three blanks.
    language.resize(kLanguageLength, u' ');
    m_language = language;
    Changed();
}

int32_t clsComment_Frame::FrameSize() const
{
    const std::u16string description = WithTerminator(m_description);
    uint8_t encoding = WriteEncoding({description, m_data});
    // With single-byte encoding, an empty description and text give 1 + 3 + 1 + 0 = 5, the least
    // that ParseBytes accepts.
    return static_cast<int32_t>(1 + kLanguageLength + TextCoding::EncodedSize(description, encoding) +
                                TextCoding::EncodedSize(m_data, encoding));
}

void clsComment_Frame::ParseBytes(std::span<const uint8_t> body)
{
    if (body.size() < 1 + kLanguageLength + 1)
        ErrConsts::RaiseError(ErrConsts::ErrInvalidCommentFrame, m_sources.parseBytes);
    m_encoding = body[0];
    m_language = TextCoding::Decode(body.subspan(1, kLanguageLength), TextCoding::kSingleByte);
    const std::size_t start = 1 + kLanguageLength;
    // The search begins at the description, so UTF-16 units are counted from offset 4.
    std::size_t z = TextCoding::FindTerminator(body, start, m_encoding);
    // Without a terminator the whole rest is the description, stored without a NUL, and the text
    // is empty.
    if (z == std::u16string::npos) {
        m_description = TextCoding::Decode(body.subspan(start), m_encoding);
        m_data.clear();
        return;
    }
    m_description = TextCoding::Decode(body.subspan(start, z - start), m_encoding) + u'\0';
    // For encoding 0 with "a" as description, z is 5 and the text starts at 6; a UTF-16 terminator
    // at 10 puts it at 12.
    m_data = TextCoding::Decode(body.subspan(z + TextCoding::TerminatorSize(m_encoding)), m_encoding);
}

void clsComment_Frame::GetBytes(std::vector<uint8_t>& out) const
{
    CheckBodySize(static_cast<std::size_t>(FrameSize()));
    // The description always ends with its terminator: without it (none in the body read) a
    // comment of an empty description and text would come out shorter than a comment can be.
    const std::u16string description = WithTerminator(m_description);
    uint8_t encoding = WriteEncoding({description, m_data});
    out.push_back(encoding);
    // The language stays one byte a character even when the other strings are UTF-16, matching the
    // fixed offset used in reading.
    TextCoding::Encode(m_language, TextCoding::kSingleByte, out);
    TextCoding::Encode(description, encoding, out);
    TextCoding::Encode(m_data, encoding, out);
}
