/*
 * Keeps the history and the waiting frames in one vector divided at m_read, so that take and
 * rewindTo shift that mark and m_head together instead of moving samples back.
 */
#include "platform/audio/DecodeQueue.h"

#include <algorithm>
#include <cstring>

void DecodeQueue::reset(int channels, int64_t fileFrame)
{
    m_samples.clear();
    m_read = 0;
    m_channels = static_cast<size_t>(std::max(channels, 0));
    m_head = fileFrame;
    m_ended = m_channels == 0;
}

size_t DecodeQueue::frames() const
{
    return m_channels == 0 ? 0 : (m_samples.size() - m_read) / m_channels;
}

void DecodeQueue::push(const int16_t *samples, size_t frames)
{
    if (m_channels == 0 || frames == 0)
        return;
    // Drop what was taken before the history once it is at least half of the
    // storage: each sample moves at most once on average.
    const size_t kept = std::min(m_read, m_history * m_channels);
    const size_t old = m_read - kept;
    // With a stereo history of 100 frames and m_read at 1000, kept is 200 and old is 800, erased
    // if the vector holds at most 1600 samples.
    if (old > 0 && old * 2 >= m_samples.size()) {
        m_samples.erase(m_samples.begin(), m_samples.begin() + static_cast<ptrdiff_t>(old));
        m_read = kept;
    }
    m_samples.insert(m_samples.end(), samples, samples + frames * m_channels);
}

size_t DecodeQueue::take(int16_t *out, size_t frames)
{
    const size_t n = std::min(frames, this->frames());
    if (n == 0)
        return 0;
    std::memcpy(out, m_samples.data() + m_read, n * m_channels * sizeof(int16_t));
    m_read += n * m_channels;
    m_head += static_cast<int64_t>(n);
    // Without a history nothing can be rewound, so the used samples go at once.
    if (m_read == m_samples.size() && m_history == 0) {
        m_samples.clear();
        m_read = 0;
    }
    return n;
}

int64_t DecodeQueue::oldestFrame() const
{
    return m_channels == 0 ? m_head : m_head - static_cast<int64_t>(m_read / m_channels);
}

bool DecodeQueue::rewindTo(int64_t fileFrame)
{
    const int64_t back = m_head - fileFrame;
    // The sign is tested before the cast, which would turn a negative distance into a huge one.
    if (m_channels == 0 || back < 0 || static_cast<size_t>(back) * m_channels > m_read)
        return false;
    m_read -= static_cast<size_t>(back) * m_channels;
    m_head = fileFrame;
    return true;
}
