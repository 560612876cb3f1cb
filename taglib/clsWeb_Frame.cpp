/*
 * Converts a link frame between its body bytes and an encoding, a description and a link, and
 * exposes the description over COM. Parsing splits the body at the description's terminator.
 * Sizing and writing both add the terminator through WithTerminator and choose the encoding from
 * that same string, so the two agree.
 */
#include "taglib/clsWeb_Frame.h"

#include "taglib/TextCoding.h"

namespace {
const FrameBase::Sources kSources = {u"Web_Frame::FrameID", u"Web_Frame::setFlags", u"Web_Frame::parseBytes",
                                     u"Tagloom.clsWeb_Frame"};
} // namespace

clsWeb_Frame::clsWeb_Frame() : FrameBase(kSources) {}

ULONG clsWeb_Frame::Release()
{
    ULONG left = DropReference();
    if (left == 0)
        delete this;
    return left;
}

void* clsWeb_Frame::OtherInterface(REFIID riid)
{
    return riid == IID__clsWeb_Frame ? static_cast<_clsWeb_Frame*>(this) : nullptr;
}

HRESULT clsWeb_Frame::get_Description(BSTR* result)
{
    if (!result)
        return E_POINTER;
    return Call(IID__clsWeb_Frame, [&] { *result = FrameText::Allocate(m_description); });
}

HRESULT clsWeb_Frame::put_Description(BSTR* a_sDesc)
{
    return Call(IID__clsWeb_Frame, [&] { SetDescription(FrameText::View(a_sDesc)); });
}

int32_t clsWeb_Frame::FrameSize() const
{
    const std::u16string description = WithTerminator(m_description);
    uint8_t encoding = WriteEncoding({description});
    // The link adds one byte a character whatever the encoding, so its length is its size.
    return static_cast<int32_t>(1 + TextCoding::EncodedSize(description, encoding) + m_data.size());
}

void clsWeb_Frame::ParseBytes(std::span<const uint8_t> body)
{
    if (body.empty())
        ErrConsts::RaiseError(ErrConsts::ErrInvalidWebFrame, m_sources.parseBytes);
    m_encoding = body[0];
    // The search starts after the encoding byte, but z counts from the start of the body.
    std::size_t z = TextCoding::FindTerminator(body, 1, m_encoding);
    if (z == std::u16string::npos) {
        // No terminator: the description and the link are both the whole rest.
        m_description = TextCoding::Decode(body.subspan(1), m_encoding);
        m_data = TextCoding::Decode(body.subspan(1), TextCoding::kSingleByte);
        return;
    }
    // With one-byte characters and the body 00 'a' 'b' 00 'x', z is 3: the description takes 2
    // bytes from index 1 and the link starts at index 4.
    m_description = TextCoding::Decode(body.subspan(1, z - 1), m_encoding) + u'\0';
    m_data = TextCoding::Decode(body.subspan(z + TextCoding::TerminatorSize(m_encoding)), TextCoding::kSingleByte);
}

void clsWeb_Frame::GetBytes(std::vector<uint8_t>& out) const
{
    // The check runs before the first append, so a failure here leaves out unchanged.
    CheckBodySize(static_cast<std::size_t>(FrameSize()));
    // The description always ends with its terminator: one read without it (none in the body)
    // holds the link too, which would otherwise come back twice on every write.
    const std::u16string description = WithTerminator(m_description);
    uint8_t encoding = WriteEncoding({description});
    out.push_back(encoding);
    TextCoding::Encode(description, encoding, out);
    TextCoding::Encode(m_data, TextCoding::kSingleByte, out);
}
