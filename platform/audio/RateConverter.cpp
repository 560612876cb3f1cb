/*
 * Wraps one resampler handle that works in floating point, converting 16-bit samples on the way in
 * and out. configure() creates the handle and records the set-up, and the other methods do no work
 * until it has succeeded once. A caller can ask inputFor() how much to feed; process() then feeds
 * it in chunks and appends whatever comes out.
 */
#include "platform/audio/RateConverter.h"

#include <algorithm>
#include <cmath>
#include <syn123.h>

RateConverter::~RateConverter()
{
    if (m_handle)
        syn123_del(m_handle);
}

bool RateConverter::configure(long inRate, long outRate, int channels)
{
    if (inRate <= 0 || outRate <= 0 || channels <= 0 || inRate > syn123_resample_maxrate()
        || outRate > syn123_resample_maxrate())
        return false;
    // A handle alone does not count as configured: if the first set-up fails, m_channels stays 0.
    if (!m_handle) {
        int err = SYN123_OK;
        m_handle = syn123_new(outRate, channels, MPG123_ENC_FLOAT_32, 0, &err);
        if (!m_handle)
            return false;
    }
    // Normal quality, smoothed response to ratio changes while playing.
    if (syn123_setup_resample(m_handle, inRate, outRate, channels, 0, 1) != SYN123_OK) {
        // A failed set-up clears the resampler: restore the previous one.
        if (m_channels > 0)
            syn123_setup_resample(m_handle, m_inRate, m_outRate, m_channels, 0, 1);
        return false;
    }
    // Recorded only on success, as the restoring call above and reset() rely on these being the
    // last set-up that worked.
    m_inRate = inRate;
    m_outRate = outRate;
    m_channels = channels;
    return true;
}

void RateConverter::reset()
{
    if (!m_handle || m_channels <= 0)
        return;
    // Clearing and setting up again is the resampler's way to drop its history.
    syn123_setup_resample(m_handle, 0, 0, 0, 0, 0);
    syn123_setup_resample(m_handle, m_inRate, m_outRate, m_channels, 0, 1);
}

size_t RateConverter::inputFor(size_t outFrames) const
{
    if (!isConfigured() || outFrames == 0)
        return 0;
    const ssize_t need = syn123_resample_inexpect(m_handle, outFrames);
    // Zero or an error still becomes one frame, so a request for output never asks for no input.
    if (need <= 0)
        return 1;
    return std::min(static_cast<size_t>(need), MaxChunk);
}

size_t RateConverter::process(const int16_t *in, size_t frames, std::vector<int16_t> &out)
{
    if (!isConfigured())
        return 0;
    const size_t channels = static_cast<size_t>(m_channels);
    const size_t chunk =
        std::max<size_t>(1, std::min(MaxChunk, syn123_resample_maxincount(m_inRate, m_outRate)));
    size_t madeTotal = 0;
    for (size_t done = 0; done < frames;) {
        const size_t n = std::min(chunk, frames - done);
        m_in.resize(n * channels);
        const int16_t *src = in + done * channels;
        for (size_t i = 0; i < n * channels; ++i)
            m_in[i] = static_cast<float>(src[i]) * (1.0f / 32768.0f);
        m_out.resize(syn123_resample_count(m_inRate, m_outRate, n) * channels);
        const size_t made = syn123_resample(m_handle, m_out.data(), m_in.data(), n);
        // The input must not point into out, because this growth may move the storage while later
        // chunks are still unread.
        const size_t base = out.size();
        out.resize(base + made * channels);
        for (size_t i = 0; i < made * channels; ++i) {
            const float v = std::nearbyint(m_out[i] * 32768.0f);
            // The filter can overshoot full scale: 1.2 becomes 39322, which would not fit and is
            // held at 32767.
            out[base + i] = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
        }
        madeTotal += made;
        done += n;
    }
    return madeTotal;
}
