/*
 * Keeps the last m_capacity stereo frames in a ring, where output frame f sits at slot f modulo
 * the capacity, beside a list of segments that map output frames to file frames by linear
 * interpolation. append() advances both together, and truncate() moves the end back. reset() must
 * come before the first append(). There is no locking here, so callers on several threads must
 * serialise their calls.
 */
#include "platform/audio/OutputTimeline.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

void OutputTimeline::reset(size_t capacity)
{
    // At least one frame, since the capacity is the divisor of every slot calculation.
    m_capacity = std::max<size_t>(capacity, 1);
    m_ring.assign(m_capacity * 2, 0);
    m_end = 0;
    m_headFile = 0;
    m_segments.clear();
}

void OutputTimeline::append(const void *stereo, size_t frames, int64_t fileStart,
                            int64_t fileEnd)
{
    if (frames == 0) {
        // File frames that gave no output still move the position reported for the next frame.
        m_headFile = fileEnd;
        return;
    }
    // Samples into the ring, in at most two pieces.
    size_t src = 0;
    // Only the newest m_capacity frames can survive, so the earlier ones are skipped but still
    // counted in the numbering.
    if (frames > m_capacity) {
        src = frames - m_capacity;
    }
    for (size_t done = src; done < frames;) {
        // With capacity 8, m_end 6 and 5 frames, 2 go to slots 6 and 7, then 3 to slots 0 to 2.
        const size_t at = static_cast<size_t>((m_end + static_cast<int64_t>(done)) % m_capacity);
        const size_t n = std::min(frames - done, m_capacity - at);
        std::memcpy(&m_ring[at * 2], static_cast<const uint8_t *>(stereo) + done * 4, n * 4);
        done += n;
    }

    const int64_t outStart = m_end;
    const int64_t outEnd = m_end + static_cast<int64_t>(frames);
    // Frames at the file's own pace continue the previous segment when it was
    // at that pace too; this keeps the list short in the common case.
    if (!m_segments.empty()) {
        Segment &last = m_segments.back();
        const bool unity = fileEnd - fileStart == outEnd - outStart;
        const bool lastUnity = last.fileEnd - last.fileStart == last.outEnd - last.outStart;
        // Output 0-100 from file 500-600, followed by 100-150 from 600-650, becomes one segment,
        // 0-150 from 500-650. A seek breaks the file match and starts a new one.
        if (unity && lastUnity && last.outEnd == outStart && last.fileEnd == fileStart) {
            last.outEnd = outEnd;
            last.fileEnd = fileEnd;
        } else {
            m_segments.push_back({outStart, outEnd, fileStart, fileEnd});
        }
    } else {
        m_segments.push_back({outStart, outEnd, fileStart, fileEnd});
    }
    m_end = outEnd;
    m_headFile = fileEnd;
    // Nothing older than the ring is ever asked for.
    const int64_t oldest = m_end - static_cast<int64_t>(m_capacity);
    while (m_segments.size() > 1 && m_segments.front().outEnd <= oldest)
        m_segments.pop_front();
}

void OutputTimeline::jump(int64_t file)
{
    // Segments stay as they are, so frames already rendered keep their file positions.
    m_headFile = file;
}

void OutputTimeline::discardFrom(int64_t heard)
{
    heard = std::max(heard, m_end - static_cast<int64_t>(m_capacity));
    // Starting at 0 or later keeps the slot index from going negative while the ring is not yet
    // full.
    for (int64_t f = std::max<int64_t>(heard, 0); f < m_end; ++f) {
        const size_t at = static_cast<size_t>(f % static_cast<int64_t>(m_capacity));
        m_ring[at * 2] = 0;
        m_ring[at * 2 + 1] = 0;
    }
}

void OutputTimeline::truncate(int64_t end)
{
    end = std::max(end, m_end - static_cast<int64_t>(m_capacity));
    if (end >= m_end)
        return;
    // Read before the segments are cut, because the lookup needs them and the old m_end.
    m_headFile = fileFrameAt(end);
    while (!m_segments.empty() && m_segments.back().outStart >= end)
        m_segments.pop_back();
    if (!m_segments.empty() && m_segments.back().outEnd > end) {
        Segment &s = m_segments.back();
        // Cutting output 100-200 from file 0-50 at 150 gives a file end of 0 + 50 * 50 / 100 = 25.
        s.fileEnd = s.fileStart + (end - s.outStart) * (s.fileEnd - s.fileStart) / (s.outEnd - s.outStart);
        s.outEnd = end;
    }
    m_end = end;
}

void OutputTimeline::silence()
{
    std::fill(m_ring.begin(), m_ring.end(), int16_t(0));
}

int64_t OutputTimeline::fileFrameAt(int64_t outFrame) const
{
    if (m_segments.empty() || outFrame >= m_end)
        return m_headFile;
    // The last segment that starts at or before outFrame.
    auto it = std::upper_bound(m_segments.begin(), m_segments.end(), outFrame,
                               [](int64_t f, const Segment &s) { return f < s.outStart; });
    if (it == m_segments.begin())
        return m_segments.front().fileStart;
    const Segment &s = *(it - 1);
    if (outFrame >= s.outEnd)
        return s.fileEnd;
    const int64_t span = s.outEnd - s.outStart;
    // Multiplying first keeps the precision: frame 130 of output 100-200 from file 0-50 gives 30 *
    // 50 / 100 = 15.
    return s.fileStart + (outFrame - s.outStart) * (s.fileEnd - s.fileStart) / span;
}

template <class Piece>
void OutputTimeline::eachKeptPiece(int64_t upTo, size_t frames, Piece piece) const
{
    // Before reset() there is no ring to index.
    if (m_capacity == 0)
        return;
    // With capacity 8, m_end 10, upTo 12 and 6 frames, first is 6: frames 6-7 arrive at offset 0,
    // 8-9 at offset 2, and the last two are never passed to `piece`.
    const int64_t first = upTo - static_cast<int64_t>(frames);
    // Frames never rendered or no longer kept are silence; the rest come from the ring in at
    // most two pieces.
    const int64_t from = std::clamp<int64_t>(std::max<int64_t>(m_end - static_cast<int64_t>(m_capacity), 0),
                                             first, upTo);
    const int64_t to = std::clamp<int64_t>(m_end, from, upTo);
    for (int64_t f = from; f < to;) {
        const size_t at = static_cast<size_t>(f % static_cast<int64_t>(m_capacity));
        const size_t n = std::min(static_cast<size_t>(to - f), m_capacity - at);
        piece(static_cast<size_t>(f - first), &m_ring[at * 2], n);
        f += static_cast<int64_t>(n);
    }
}

void OutputTimeline::recent(int64_t upTo, size_t frames, int16_t *stereo) const
{
    // Cleared first, because the pieces cover only the kept frames.
    std::fill(stereo, stereo + frames * 2, int16_t(0));
    eachKeptPiece(upTo, frames, [&](size_t offset, const int16_t *ring, size_t n) {
        std::memcpy(stereo + offset * 2, ring, n * 2 * sizeof(int16_t));
    });
}

int32_t OutputTimeline::peak(int64_t upTo, size_t frames, int channel) const
{
    // Silence counts as 0, below any magnitude.
    int32_t peak = 0;
    eachKeptPiece(upTo, frames, [&](size_t, const int16_t *ring, size_t n) {
        if (channel == MixedChannels) {
            for (size_t i = 0; i < n; ++i)
                peak = std::max(peak, std::abs((ring[i * 2] + ring[i * 2 + 1]) / 2));
        } else {
            // Widened to 32 bits, so a sample of -32768 gives 32768, which int16_t cannot hold.
            for (size_t i = 0; i < n; ++i)
                peak = std::max(peak, std::abs(int32_t(ring[i * 2 + size_t(channel)])));
        }
    });
    return peak;
}
