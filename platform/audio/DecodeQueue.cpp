/*
 * Holds decoded samples in one vector with a read offset, so taking frames only advances the
 * offset. The frame number of the next frame rises with each take, while push leaves it alone, and
 * reset starts a new run.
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
    // Drop what was taken once it is at least half of the storage: each sample
    // moves at most once on average.
    if (m_read > 0 && m_read * 2 >= m_samples.size()) {
        // With 10 samples stored and 6 taken, this shifts the remaining 4 to the front.
        m_samples.erase(m_samples.begin(), m_samples.begin() + static_cast<ptrdiff_t>(m_read));
        m_read = 0;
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
    // Once everything is taken, starting over at index 0 spares the next push that shift.
    if (m_read == m_samples.size()) {
        m_samples.clear();
        m_read = 0;
    }
    return n;
}
