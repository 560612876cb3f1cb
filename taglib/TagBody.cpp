#include "taglib/TagBody.h"

#include "taglib/ID3v2Enums.h"

#include <array>

namespace TagBody {

namespace {

constexpr std::size_t kWideHeader = ID3v2Enums::kHeaderSize;

bool IsFrameIDChar(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::array<uint8_t, 4> SizeBytes(std::span<const uint8_t> body, std::size_t header)
{
    return {body[header + 4], body[header + 5], body[header + 6], body[header + 7]};
}

// Where a frame size makes the next frame begin, as evidence for one reading of the size.
enum class Landing { None, Padding, End, Frame };

bool IsFrameStart(std::span<const uint8_t> body, std::size_t pos)
{
    return pos + kWideHeader <= body.size() && IsFrameID(body.subspan(pos, 4));
}

// True when frames of 10-byte headers, each read with either size coding, follow one another
// from pos for depth more frames, or reach the end or the padding.
bool FramesFollow(std::span<const uint8_t> body, std::size_t paddingStart, std::size_t pos, int depth)
{
    const std::size_t total = body.size();
    if (pos == total || (pos < total && total - pos < kWideHeader))
        return true;
    if (pos > total)
        return false;
    if (body[pos] == 0)
        return pos >= paddingStart;
    if (!IsFrameStart(body, pos))
        return false;
    if (depth == 0)
        return true;
    const std::array<uint8_t, 4> size = SizeBytes(body, pos);
    const uint64_t plain = ID3v2Enums::PlainBytesToLong(size);
    const uint64_t sevenBit = static_cast<uint64_t>(ID3v2Enums::ByteToLong(size));
    const std::size_t next = pos + kWideHeader;
    for (uint64_t length : {plain, sevenBit})
        if (length > 0 && length <= total - next && FramesFollow(body, paddingStart, next + length, depth - 1))
            return true;
    return false;
}

Landing LandingAt(std::span<const uint8_t> body, std::size_t paddingStart, uint64_t next)
{
    const std::size_t total = body.size();
    if (next > total)
        return Landing::None;
    if (next == total)
        return Landing::End;
    if (body[next] == 0)
        return next >= paddingStart ? Landing::Padding : Landing::None;
    if (total - next < kWideHeader)
        return Landing::End; // too short for a frame: ignored, as at the end of every tag
    constexpr int kFramesChecked = 2;
    return FramesFollow(body, paddingStart, static_cast<std::size_t>(next), kFramesChecked) ? Landing::Frame
                                                                                          : Landing::None;
}

// The body length of the frame whose body begins at bodyStart: the version's own reading
// (preferred), unless only the other one ends on a frame or the end. A preferred reading that
// ends in the padding only counts when the other does not end on a frame, since it may have
// run over frames written in the other coding by taggers that used it.
uint64_t ChooseFrameLength(std::span<const uint8_t> body, std::size_t paddingStart, std::size_t bodyStart,
                           uint64_t preferred, uint64_t other)
{
    if (preferred == other)
        return preferred;
    const Landing p = LandingAt(body, paddingStart, bodyStart + preferred);
    const Landing o = LandingAt(body, paddingStart, bodyStart + other);
    auto onFrameOrEnd = [](Landing l) { return l == Landing::Frame || l == Landing::End; };
    if (onFrameOrEnd(p))
        return preferred;
    if (onFrameOrEnd(o))
        return other;
    if (p == Landing::Padding || o != Landing::Padding)
        return preferred;
    return other;
}

} // namespace

std::vector<uint8_t> Resynchronise(const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> out;
    out.reserve(body.size());
    for (std::size_t i = 0; i < body.size(); ++i) {
        out.push_back(body[i]);
        if (body[i] == 0xFF && i + 1 < body.size() && body[i + 1] == 0x00)
            ++i;
    }
    return out;
}

std::optional<std::size_t> FramesStart(std::span<const uint8_t> body, uint8_t version, uint8_t tagFlags)
{
    if (version == 2 || !(tagFlags & ID3v2Enums::kFlagExtendedHeader))
        return std::size_t{0};
    const std::size_t total = body.size();
    if (total < 4)
        return std::nullopt;
    const std::array<uint8_t, 4> size = {body[0], body[1], body[2], body[3]};
    if (version == 3) {
        // The size that follows the four size bytes.
        const uint32_t extendedSize = ID3v2Enums::PlainBytesToLong(size);
        if (extendedSize > total - 4)
            return std::nullopt;
        return 4 + std::size_t{extendedSize};
    }
    // From version 4 on, a 7-bit size of the whole extended header, at least 6 bytes.
    const auto extendedSize = static_cast<std::size_t>(ID3v2Enums::ByteToLong(size));
    if (extendedSize < 6 || extendedSize > total)
        return std::nullopt;
    return extendedSize;
}

std::size_t HeaderSize(uint8_t version) { return version == 2 ? 6 : kWideHeader; }

std::size_t IDSize(uint8_t version) { return version == 2 ? 3 : 4; }

bool IsFrameID(std::span<const uint8_t> id)
{
    for (uint8_t c : id)
        if (!IsFrameIDChar(c))
            return false;
    return true;
}

WalkEnd Walk(std::span<const uint8_t> body, std::size_t start, uint8_t version,
             const std::function<bool(const Frame&)>& visit)
{
    const std::size_t total = body.size();
    const std::size_t headerSize = HeaderSize(version);
    const std::size_t idSize = IDSize(version);
    // Everything from here on is zero: the padding.
    std::size_t paddingStart = total;
    while (paddingStart > start && body[paddingStart - 1] == 0)
        --paddingStart;

    std::size_t p = start;
    while (p < total && total - p >= headerSize) {
        bool padding = false;
        for (std::size_t i = 0; i < idSize; ++i)
            padding = padding || body[p + i] == 0;
        if (padding)
            break;

        const std::size_t bodyStart = p + headerSize;
        uint64_t length = 0;
        if (version == 2) {
            length = (uint64_t{body[p + 3]} << 16) | (uint64_t{body[p + 4]} << 8) | body[p + 5];
        } else {
            const std::array<uint8_t, 4> size = SizeBytes(body, p);
            const uint64_t plain = ID3v2Enums::PlainBytesToLong(size);
            const uint64_t sevenBit = static_cast<uint64_t>(ID3v2Enums::ByteToLong(size));
            length = version == 3 ? ChooseFrameLength(body, paddingStart, bodyStart, plain, sevenBit)
                                  : ChooseFrameLength(body, paddingStart, bodyStart, sevenBit, plain);
        }
        if (length > total - bodyStart)
            return {p, true};
        if (!visit(Frame{p, bodyStart, static_cast<std::size_t>(length)}))
            return {p, false};
        p = bodyStart + static_cast<std::size_t>(length);
    }
    return {p, false};
}

} // namespace TagBody
