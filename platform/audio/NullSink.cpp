/*
 * Simulates playback by arithmetic alone: no samples are stored, and the fill level follows from
 * the frames written and the time since the clock started. Writing, rewinding and discarding
 * adjust those two values.
 */
#include "platform/audio/NullSink.h"

#include <algorithm>
#include <cmath>
#include <limits>

NullSink::NullSink(const MixFormat &format, double bufferSeconds, bool paced)
    : m_format(format), m_paced(paced),
      m_bufferFrames(static_cast<size_t>(
          std::max<long>(1, std::lround(bufferSeconds * static_cast<double>(format.rate)))))
{
    discard();
}

int64_t NullSink::played() const
{
    const double seconds = std::chrono::duration<double>(Clock::now() - m_started).count();
    // Capped at what was written, as the clock runs on after the buffer is empty.
    return std::min<int64_t>(m_written,
                             static_cast<int64_t>(seconds * static_cast<double>(m_format.rate)));
}

long NullSink::pending()
{
    if (!m_paced)
        return 0;
    return static_cast<long>(m_written - played());
}

long NullSink::writable()
{
    if (!m_paced)
        return std::numeric_limits<int>::max();
    // With a 22050-frame buffer full at 44100 Hz, 0.1 s later about 4410 frames are free.
    return static_cast<long>(m_bufferFrames) - pending();
}

long NullSink::write(const uint8_t *, size_t frames)
{
    if (!m_paced)
        return static_cast<long>(frames);
    const long room = writable();
    if (room <= 0)
        return 0;
    // An empty buffer has run dry: the clock restarts with these frames.
    if (pending() == 0) {
        // Without this, idle time would count as playing time and the new frames would seem heard
        // immediately.
        m_written = 0;
        m_started = Clock::now();
    }
    const long taken = std::min<long>(room, static_cast<long>(frames));
    m_written += taken;
    return taken;
}

long NullSink::rewind(size_t frames)
{
    const long taken = std::min<long>(pending(), static_cast<long>(frames));
    if (taken <= 0)
        return 0;
    m_written -= taken;
    return taken;
}

void NullSink::discard()
{
    m_written = 0;
    m_started = Clock::now();
}
