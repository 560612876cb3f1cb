#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// The record of what went to the output, indexed by output frame number
// (frames rendered since the output was set up): the samples as the listener
// gets them, kept as stereo for the scope, and the file frame each output frame
// came from. Queried at the frame now being heard, which lags the rendered end
// by what the device still holds.
class OutputTimeline {
public:
    // Forgets everything and keeps the last `capacity` frames from now on.
    void reset(size_t capacity);

    // Output frames rendered so far.
    int64_t end() const { return m_end; }

    // Appends `frames` stereo frames that came from file frames fileStart up to
    // fileEnd (linearly, whatever the playback rate).
    // `stereo` points to interleaved 16-bit pairs in native order.
    void append(const void *stereo, size_t frames, int64_t fileStart, int64_t fileEnd);
    // The frames rendered from now on start at file frame `file` (a seek).
    void jump(int64_t file);
    // Output frames from `heard` on were thrown away unheard: they count as
    // silence for the scope.
    void discardFrom(int64_t heard);
    // The frames rendered from output frame `end` on are taken back unheard:
    // the next frame appended is output frame `end` (a rewind; `end` is not
    // before the oldest frame kept).
    void truncate(int64_t end);
    // Every kept frame counts as silence (a new song starts).
    void silence();

    // The file frame that output frame `outFrame` came from; the file frame of
    // the next frame to render for frames not rendered yet.
    int64_t fileFrameAt(int64_t outFrame) const;

    // The `frames` stereo frames that end just before output frame `upTo`;
    // frames never rendered or no longer kept are silence.
    void recent(int64_t upTo, size_t frames, int16_t *stereo) const;
    // The largest magnitude among those frames, of channel 0 or 1, or of the two channels'
    // mean (truncated) for `MixedChannels`: read in place, without the copy recent() makes.
    static constexpr int MixedChannels = -1;
    int32_t peak(int64_t upTo, size_t frames, int channel) const;

private:
    // The kept output frames [from, to) of the `frames` that end before `upTo`, and where each
    // piece of the ring starts: what recent() and peak() read.
    template <class Piece>
    void eachKeptPiece(int64_t upTo, size_t frames, Piece piece) const;

    struct Segment {
        int64_t outStart, outEnd, fileStart, fileEnd;
    };

    std::vector<int16_t> m_ring; // stereo frames, m_capacity of them
    size_t m_capacity = 0;
    int64_t m_end = 0;
    int64_t m_headFile = 0;
    std::deque<Segment> m_segments;
};
