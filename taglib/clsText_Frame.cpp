/*
 * Converts a text frame between its body bytes and the pair of encoding and data. Sizing and
 * writing both ask WriteEncoding about the same data, so the reported size matches the bytes
 * appended.
 */
#include "taglib/clsText_Frame.h"

#include "taglib/TextCoding.h"

namespace {
const FrameBase::Sources kSources = {u"Text_Frame::FrameID", u"Text_Frame::setFlags", u"TextFrame::parseBytes",
                                     u"Tagloom.clsText_Frame"};
} // namespace

clsText_Frame::clsText_Frame() : FrameBase(kSources) {}

ULONG clsText_Frame::Release()
{
    ULONG left = DropReference();
    if (left == 0)
        delete this;
    // The count comes from the local, since the object may already be deleted here.
    return left;
}

void* clsText_Frame::OtherInterface(REFIID riid)
{
    return riid == IID__clsText_Frame ? static_cast<_clsText_Frame*>(this) : nullptr;
}

int32_t clsText_Frame::FrameSize() const
{
    uint8_t encoding = WriteEncoding({m_data});
    return static_cast<int32_t>(1 + TextCoding::EncodedSize(m_data, encoding));
}

void clsText_Frame::ParseBytes(std::span<const uint8_t> body)
{
    // Even an empty text needs its encoding byte; without this check body[0] would read past the
    // end.
    if (body.empty())
        ErrConsts::RaiseError(ErrConsts::ErrInvalidTextFrame, m_sources.parseBytes);
    m_encoding = body[0];
    m_data = TextCoding::Decode(body.subspan(1), m_encoding);
}

void clsText_Frame::GetBytes(std::vector<uint8_t>& out) const
{
    CheckBodySize(static_cast<std::size_t>(FrameSize()));
    uint8_t encoding = WriteEncoding({m_data});
    out.push_back(encoding);
    TextCoding::Encode(m_data, encoding, out);
}
