#pragma once
// The frames of a tag body: where the first begins, where each ends, and where the padding
// starts, for the layouts of the tag versions 2 (6-byte frame headers with 24-bit sizes), 3
// (10-byte headers, the standard's plain 32-bit sizes) and 4 (10-byte headers, 7-bit sizes).
// A frame size that the other taggers' coding of the same version reads differently is read
// by where each reading lets the next frames follow.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace TagBody {

// Undoes tag-level unsynchronisation: every 0xFF 0x00 pair loses its 0x00.
std::vector<uint8_t> Resynchronise(const std::vector<uint8_t>& body);

// Where the first frame begins: after the extended header that the tag flags announce (none in
// version 2). Nothing when that header does not fit in the body.
std::optional<std::size_t> FramesStart(std::span<const uint8_t> body, uint8_t version, uint8_t tagFlags);

// Frame headers of the version: their length and the length of their identifier.
std::size_t HeaderSize(uint8_t version);
std::size_t IDSize(uint8_t version);
// Capital letters and digits only, as every frame identifier is.
bool IsFrameID(std::span<const uint8_t> id);

struct Frame {
    std::size_t header; // where its header begins
    std::size_t body;   // where its body begins
    std::size_t length; // of its body
};

struct WalkEnd {
    std::size_t position; // just after the last frame visited: where the padding should begin
    bool overrun;         // a frame there claims more bytes than the body holds
};

// Visits the frames from start in order, until an identifier with a zero byte (the padding),
// fewer bytes than a frame header, a frame that does not fit, or a visit that answers false.
WalkEnd Walk(std::span<const uint8_t> body, std::size_t start, uint8_t version,
             const std::function<bool(const Frame&)>& visit);

} // namespace TagBody
