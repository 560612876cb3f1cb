/*
 * Plays interleaved 8-bit or 16-bit frames on an ALSA device opened without blocking. Opening
 * negotiates format, buffer and period with the device and hands out a sink only when all of that
 * succeeded. From then on writable() and write() feed the device, pending() reads its delay, and
 * finish() followed by drained() plays out the end. An error that ALSA can't recover from sets
 * m_failed, after which writes report failure and drained() reports true.
 */
#include "platform/audio/AlsaSink.h"

#include "platform/audio/AlsaDevices.h"

#include <algorithm>
#include <alsa/asoundlib.h>
#include <cerrno>
#include <cmath>

std::unique_ptr<AlsaSink> AlsaSink::open(const std::string &pcmName, const MixFormat &wanted,
                                         double bufferSeconds)
{
    alsa::silenceErrors();
    snd_pcm_t *pcm = nullptr;
    if (snd_pcm_open(&pcm, pcmName.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return nullptr;
    // The sink owns the handle from here on, so a failed configure closes it through the
    // destructor.
    std::unique_ptr<AlsaSink> sink(new AlsaSink(pcm, pcmName));
    if (!sink->configure(wanted, bufferSeconds))
        return nullptr;
    return sink;
}

AlsaSink::~AlsaSink()
{
    if (m_pcm) {
        // Drop stops at once and loses what is pending; a drain would play it out.
        snd_pcm_drop(m_pcm);
        snd_pcm_close(m_pcm);
    }
}

// Each accepted setting narrows what the device can still offer, so the order ranks them: sample
// width, channels, rate, buffer, period. The members are set only once the device is prepared.
bool AlsaSink::configure(const MixFormat &wanted, double bufferSeconds)
{
    snd_pcm_hw_params_t *hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    if (snd_pcm_hw_params_any(m_pcm, hw) < 0
        || snd_pcm_hw_params_set_access(m_pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0)
        return false;

    // The sample width asked for, else the other one the engine can mix.
    const snd_pcm_format_t first = wanted.bits == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16;
    const snd_pcm_format_t second = wanted.bits == 8 ? SND_PCM_FORMAT_S16 : SND_PCM_FORMAT_U8;
    snd_pcm_format_t chosen = first;
    if (snd_pcm_hw_params_set_format(m_pcm, hw, first) < 0) {
        if (snd_pcm_hw_params_set_format(m_pcm, hw, second) < 0)
            return false;
        chosen = second;
    }
    // The "near" calls write the device's choice back into their argument, so channels and rate
    // are checked again afterwards and later stored in m_format.
    unsigned int channels = static_cast<unsigned int>(wanted.channels);
    if (snd_pcm_hw_params_set_channels_near(m_pcm, hw, &channels) < 0 || channels < 1
        || channels > 2)
        return false;
    unsigned int rate = static_cast<unsigned int>(wanted.rate);
    if (snd_pcm_hw_params_set_rate_near(m_pcm, hw, &rate, nullptr) < 0 || rate == 0)
        return false;
    // In microseconds: 0.2 s gives 200000 and a period of 100000, which at 44100 Hz is 8820 and
    // 4410 frames if the device grants both exactly.
    unsigned int bufferTime =
        static_cast<unsigned int>(std::clamp(bufferSeconds, 0.01, 10.0) * 1e6);
    if (snd_pcm_hw_params_set_buffer_time_near(m_pcm, hw, &bufferTime, nullptr) < 0)
        return false;
    // Periods of half the buffer: the engine tops it up when half has played.
    unsigned int periodTime = std::max(bufferTime / 2, 5000u);
    // Only a preference: the period really granted is read back below.
    snd_pcm_hw_params_set_period_time_near(m_pcm, hw, &periodTime, nullptr);
    if (snd_pcm_hw_params(m_pcm, hw) < 0)
        return false;

    snd_pcm_uframes_t bufferSize = 0, periodSize = 0;
    snd_pcm_hw_params_get_buffer_size(hw, &bufferSize);
    snd_pcm_hw_params_get_period_size(hw, &periodSize, nullptr);
    if (bufferSize == 0)
        return false;

    snd_pcm_sw_params_t *sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    if (snd_pcm_sw_params_current(m_pcm, sw) == 0) {
        // Start as soon as one period is there; the engine fills the rest at once.
        snd_pcm_sw_params_set_start_threshold(m_pcm, sw, std::max<snd_pcm_uframes_t>(periodSize, 1));
        snd_pcm_sw_params_set_avail_min(m_pcm, sw, std::max<snd_pcm_uframes_t>(periodSize, 1));
        snd_pcm_sw_params(m_pcm, sw);
    }
    if (snd_pcm_prepare(m_pcm) < 0)
        return false;

    m_format.rate = static_cast<long>(rate);
    m_format.channels = static_cast<int>(channels);
    m_format.bits = chosen == SND_PCM_FORMAT_U8 ? 8 : 16;
    m_bufferFrames = bufferSize;
    m_failed = false;
    return true;
}

// Handles an interrupted call, an underrun and a suspend; other errors come back negative and fail
// the sink for good.
bool AlsaSink::recover(long err)
{
    if (snd_pcm_recover(m_pcm, static_cast<int>(err), 1) < 0) {
        m_failed = true;
        return false;
    }
    return true;
}

long AlsaSink::writable()
{
    if (m_failed)
        return -1;
    snd_pcm_sframes_t avail = snd_pcm_avail_update(m_pcm);
    if (avail < 0) {
        // An underrun or a suspend: start again where the device can.
        if (!recover(avail))
            return -1;
        avail = snd_pcm_avail_update(m_pcm);
        if (avail < 0) {
            m_failed = true;
            return -1;
        }
    }
    // The cap keeps the answer within bufferFrames().
    return static_cast<long>(std::min<snd_pcm_uframes_t>(static_cast<snd_pcm_uframes_t>(avail),
                                                         m_bufferFrames));
}

long AlsaSink::write(const uint8_t *data, size_t frames)
{
    if (m_failed)
        return -1;
    snd_pcm_sframes_t written = snd_pcm_writei(m_pcm, data, frames);
    // A full buffer is no failure: nothing was taken and the caller tries again later.
    if (written == -EAGAIN)
        return 0;
    if (written < 0) {
        if (!recover(written))
            return -1;
        // The failed call took no frames, so the same data is offered once more from its start.
        written = snd_pcm_writei(m_pcm, data, frames);
        if (written == -EAGAIN)
            return 0;
        if (written < 0) {
            m_failed = true;
            return -1;
        }
    }
    // May be fewer than asked for; the caller has to go on from there.
    return static_cast<long>(written);
}

long AlsaSink::pending()
{
    if (m_failed)
        return 0;
    const snd_pcm_state_t state = snd_pcm_state(m_pcm);
    if (state != SND_PCM_STATE_PREPARED && state != SND_PCM_STATE_RUNNING
        && state != SND_PCM_STATE_DRAINING)
        return 0;
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_delay(m_pcm, &delay) < 0)
        return 0;
    return static_cast<long>(std::max<snd_pcm_sframes_t>(delay, 0));
}

void AlsaSink::discard()
{
    if (m_failed)
        return;
    // Drop leaves the device stopped, and it takes no frames until it is prepared again.
    snd_pcm_drop(m_pcm);
    if (snd_pcm_prepare(m_pcm) < 0)
        m_failed = true;
}

// The drain's result is not tested, since a non-blocking device answers -EAGAIN while frames
// remain.
void AlsaSink::finish()
{
    if (m_failed)
        return;
    // A song shorter than the start threshold has not started the device yet.
    if (snd_pcm_state(m_pcm) == SND_PCM_STATE_PREPARED && pending() > 0)
        snd_pcm_start(m_pcm);
    // Without blocking, draining goes on in the device; drained() watches it.
    snd_pcm_drain(m_pcm);
}

bool AlsaSink::drained()
{
    // A failed device will play nothing more, so a caller waiting for the end is released.
    if (m_failed)
        return true;
    switch (snd_pcm_state(m_pcm)) {
    case SND_PCM_STATE_DRAINING:
        // Some plug-ins stay in this state after the last frame: the delay tells.
    case SND_PCM_STATE_RUNNING:
    case SND_PCM_STATE_PREPARED:
        return pending() == 0;
    default:
        // Drained (SETUP) or ran dry (XRUN): everything has been played.
        return true;
    }
}
