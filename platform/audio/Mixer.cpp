/*
 * Pulls decoded frames from the queue, either directly or through the rate converter, then applies
 * the gains and writes the output's sample format. Converted frames that a render has no room for
 * wait in m_fifo, and position() subtracts them from the queue's head. Volume and pan set target
 * gains, which render approaches frame by frame once frames have flowed. A move of the queue must
 * be followed by restart() or rewound(), so that leftovers from the old place are not played and
 * the timeline jumps along.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void Mixer::setFormat(const MixFormat &format, size_t historyFrames)
{
    m_format = format;
    m_timeline.reset(historyFrames);
    if (isLoaded() && resampling())
        m_converter.configure(m_frequency, m_format.rate, m_channels);
    // The restart comes before the gains: it clears m_flowing, so updateGains applies the target
    // at once and no glide keeps a length counted at the old rate.
    restart();
    updateGains();
}

bool Mixer::load(long rate, int channels, int64_t length)
{
    unload();
    if (rate <= 0 || channels < 1 || channels > 2)
        return false;
    // Set before the resampler is tried, because resampling() compares m_frequency with the output
    // rate; on failure unload() takes both back.
    m_frequency = rate;
    m_channels = channels;
    if (resampling() && !m_converter.configure(m_frequency, m_format.rate, m_channels)) {
        unload();
        return false;
    }
    m_rate = rate;
    m_length = length;
    restart();
    return true;
}

void Mixer::unload()
{
    // Volume, pan and their target gains are left alone, so they carry over to the next song. Zero
    // channels is what isLoaded() tests.
    m_rate = 0;
    m_channels = 0;
    m_length = 0;
    m_frequency = 0;
    m_fifo.clear();
    m_fifoRead = 0;
    m_flowing = false;
    m_timeline.jump(0);
}

bool Mixer::setFrequency(long hz)
{
    if (!isLoaded() || hz <= 0)
        return false;
    if (hz == m_frequency)
        return true;
    const bool wasResampling = resampling();
    // At the output's own rate the converter is bypassed and left as it is. Otherwise it must
    // accept the new rate before m_frequency changes, so a refusal leaves playback as it was.
    // Frames already in m_fifo stay and are played first.
    if (hz != m_format.rate) {
        if (!m_converter.configure(hz, m_format.rate, m_channels))
            return false;
        // Coming from the direct path the filter holds old input: start clean.
        if (!wasResampling)
            m_converter.reset();
    }
    m_frequency = hz;
    return true;
}

void Mixer::setVolume(int volume)
{
    m_volume = std::clamp(volume, 0, 100);
    updateGains();
}

void Mixer::setPan(int pan)
{
    m_pan = std::clamp(pan, -100, 100);
    updateGains();
}

size_t Mixer::rampFrames() const
{
    // At 44100 Hz this is 441 frames. The minimum of 1 matters below 100 Hz, since a length of 0
    // means that no glide runs.
    return static_cast<size_t>(std::max<long>(m_format.rate / 100, 1));
}

void Mixer::updateGains()
{
    // Pan lowers only the far side, as min caps the near one at 1. Volume 80 with pan 50 gives
    // left 0.8 * 0.5 = 0.4, or 13107, and right 0.8, or 26214; mono stays at 26214 because pan
    // plays no part in it.
    const double volume = m_volume / 100.0;
    const double left = volume * std::min(1.0, (100 - m_pan) / 100.0);
    const double right = volume * std::min(1.0, (100 + m_pan) / 100.0);
    m_target.left = static_cast<int32_t>(std::lround(left * 32768.0));
    m_target.right = static_cast<int32_t>(std::lround(right * 32768.0));
    m_target.mono = static_cast<int32_t>(std::lround(volume * 32768.0));
    if (!m_flowing) {
        m_gains = m_target;
        m_rampDone = m_rampLength = 0;
        return;
    }
    // From wherever the gains stand now, also in the middle of a glide.
    m_rampFrom = m_gains;
    m_rampDone = 0;
    m_rampLength = m_gains == m_target ? 0 : rampFrames();
}

const Mixer::Gains &Mixer::nextGains()
{
    // Each step is computed from the glide's start rather than from the previous gain, so rounding
    // does not add up and the last step lands exactly on the target. From 32768 to 0 over 441
    // frames, the first step gives 32768 - 74 = 32694.
    if (m_rampDone < m_rampLength) {
        ++m_rampDone;
        const auto step = [this](int32_t from, int32_t to) {
            return static_cast<int32_t>(from
                                        + (static_cast<int64_t>(to - from) * static_cast<int64_t>(m_rampDone))
                                              / static_cast<int64_t>(m_rampLength));
        };
        m_gains.left = step(m_rampFrom.left, m_target.left);
        m_gains.right = step(m_rampFrom.right, m_target.right);
        m_gains.mono = step(m_rampFrom.mono, m_target.mono);
    }
    return m_gains;
}

void Mixer::restart()
{
    m_fifo.clear();
    m_fifoRead = 0;
    if (isLoaded() && resampling())
        m_converter.reset();
    // Nothing flows: a glide in progress ends at its goal.
    m_flowing = false;
    m_gains = m_target;
    m_rampDone = m_rampLength = 0;
    m_timeline.jump(m_source.headFrame());
}

void Mixer::rewound()
{
    // Unlike restart(), this leaves m_flowing and the ramp counters alone, so the sound continues
    // without a jump in level.
    m_fifo.clear();
    m_fifoRead = 0;
    if (isLoaded() && resampling())
        m_converter.reset();
    m_timeline.jump(m_source.headFrame());
}

size_t Mixer::fifoFrames() const
{
    const size_t channels = static_cast<size_t>(std::max(m_channels, 1));
    return (m_fifo.size() - m_fifoRead) / channels;
}

int64_t Mixer::position() const
{
    if (!isLoaded())
        return 0;
    // Resampled frames not rendered yet stand for input the queue has passed.
    const double waiting =
        static_cast<double>(fifoFrames()) * m_frequency / static_cast<double>(m_format.rate);
    // The queue's head is ahead of what was rendered by the frames in m_fifo, converted back to
    // file frames. With 440 waiting at a frequency of 22050 and an output of 44100 they stand for
    // 220, so a head at 1000 gives position 780.
    const int64_t pos = m_source.headFrame() - static_cast<int64_t>(std::llround(waiting));
    return std::clamp<int64_t>(pos, 0, m_length);
}

bool Mixer::exhausted() const
{
    // An empty queue alone is not the end, as it may just have run short; the source must be
    // finished and the resampled leftovers used up as well.
    return !isLoaded() || (m_source.finished() && fifoFrames() == 0);
}

size_t Mixer::pull(int16_t *dst, size_t frames)
{
    const size_t channels = static_cast<size_t>(m_channels);
    size_t filled = 0;

    // Frames the resampler made earlier come first.
    const size_t waiting = std::min(fifoFrames(), frames);
    if (waiting) {
        std::memcpy(dst, m_fifo.data() + m_fifoRead, waiting * channels * sizeof(int16_t));
        m_fifoRead += waiting * channels;
        filled = waiting;
    }
    if (m_fifoRead == m_fifo.size()) {
        m_fifo.clear();
        m_fifoRead = 0;
    }

    // Getting here with frames still wanted means that m_fifo has been emptied above, so new input
    // cannot overtake older output.
    while (filled < frames && m_source.frames() > 0) {
        if (!resampling()) {
            filled += m_source.take(dst + filled * channels, frames - filled);
            continue;
        }
        const size_t need = frames - filled;
        // At least one input frame is taken, so every pass moves the queue forward even if the
        // converter asks for none.
        const size_t inFrames = std::max<size_t>(m_converter.inputFor(need), 1);
        m_input.resize(inFrames * channels);
        const size_t got = m_source.take(m_input.data(), inFrames);
        // Samples taken in the previous pass are dropped first, so that the copy below can start
        // at the beginning of m_fifo.
        if (m_fifoRead > 0) {
            m_fifo.erase(m_fifo.begin(), m_fifo.begin() + static_cast<ptrdiff_t>(m_fifoRead));
            m_fifoRead = 0;
        }
        m_converter.process(m_input.data(), got, m_fifo);
        const size_t take = std::min(fifoFrames(), need);
        std::memcpy(dst + filled * channels, m_fifo.data(), take * channels * sizeof(int16_t));
        // What exceeds the request stays behind this index for the next call.
        m_fifoRead = take * channels;
        filled += take;
    }
    return filled;
}

size_t Mixer::render(size_t frames, uint8_t *out)
{
    if (!isLoaded() || frames == 0)
        return 0;
    // Read before pulling, since pull() moves the queue and m_fifo; together with fileEnd it tells
    // the timeline which file frames this block covers.
    const int64_t fileStart = position();
    const bool stereoIn = m_channels == 2;
    const bool stereoOut = m_format.channels == 2;
    const bool eightBit = m_format.bits == 8;
    const size_t outChannels = static_cast<size_t>(m_format.channels);

    // At full volume with the song's own channels, the decoded samples are
    // the output as they are.
    const bool gliding = m_rampDone < m_rampLength;
    const bool unity = !gliding
                       && (stereoOut ? m_gains.left == 32768 && m_gains.right == 32768
                                     : m_gains.mono == 32768);
    // A finished glide qualifies again, because its last step left the gains exactly at the
    // target.
    if (unity && !eightBit && stereoIn == stereoOut) {
        m_mixed.resize(frames * outChannels);
        const size_t got = pull(m_mixed.data(), frames);
        std::memcpy(out, m_mixed.data(), got * outChannels * sizeof(int16_t));
        const int64_t fileEnd = std::max(position(), fileStart);
        if (stereoOut) {
            m_timeline.append(m_mixed.data(), got, fileStart, fileEnd);
        } else {
            m_stereo.resize(got * 2);
            for (size_t i = 0; i < got; ++i)
                m_stereo[i * 2] = m_stereo[i * 2 + 1] = m_mixed[i];
            m_timeline.append(m_stereo.data(), got, fileStart, fileEnd);
        }
        m_flowing = m_flowing || got > 0;
        return got;
    }

    m_work.resize(frames * static_cast<size_t>(m_channels));
    const size_t got = pull(m_work.data(), frames);
    // Kept from falling below the start, so the recorded span never runs backwards.
    const int64_t fileEnd = std::max(position(), fileStart);
    m_stereo.resize(got * 2);
    m_mixed.resize(got * outChannels);

    for (size_t i = 0; i < got; ++i) {
        // Called once per output frame, not per sample, so both sides glide in step.
        const Gains &g = nextGains();
        const int32_t l = stereoIn ? m_work[i * 2] : m_work[i];
        const int32_t r = stereoIn ? m_work[i * 2 + 1] : l;
        int32_t left, right;
        if (stereoOut) {
            // Q15 product rounded to nearest: adding 16384, half a unit, before the shift. The
            // stereo mean below shifts by 16 instead, which also halves the sum: 1000 and 3000 at
            // gain 16384 give 1000, half of their mean.
            left = (l * g.left + 16384) >> 15;
            right = (r * g.right + 16384) >> 15;
        } else {
            // Both channels into one: their mean, at the volume.
            left = right = stereoIn ? static_cast<int32_t>(
                                          ((static_cast<int64_t>(l + r) * g.mono) + 32768) >> 16)
                                    : (l * g.mono + 16384) >> 15;
        }
        left = std::clamp(left, -32768, 32767);
        right = std::clamp(right, -32768, 32767);
        if (eightBit) {
            // Unsigned 8-bit keeps the top byte; the scope sees what is heard.
            left = (left >> 8) * 256;
            right = (right >> 8) * 256;
        }
        m_mixed[i * outChannels] = static_cast<int16_t>(left);
        if (stereoOut)
            m_mixed[i * 2 + 1] = static_cast<int16_t>(right);
        m_stereo[i * 2] = static_cast<int16_t>(left);
        m_stereo[i * 2 + 1] = static_cast<int16_t>(right);
    }
    if (eightBit) {
        // The shift undoes the scaling by 256, and 128 moves the signed range to 0..255: a sample
        // of 1000 became 768 and is written as 131, silence as 128.
        for (size_t i = 0; i < got * outChannels; ++i)
            out[i] = static_cast<uint8_t>((m_mixed[i] >> 8) + 128);
    } else if (got > 0) {
        std::memcpy(out, m_mixed.data(), got * outChannels * sizeof(int16_t));
    }
    m_timeline.append(m_stereo.data(), got, fileStart, fileEnd);
    m_flowing = m_flowing || got > 0;
    return got;
}
