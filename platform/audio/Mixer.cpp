#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void Mixer::setFormat(const MixFormat &format, size_t historyFrames)
{
    m_format = format;
    m_timeline.reset(historyFrames);
    m_timeline.jump(m_decoder.position());
    if (isLoaded() && resampling()) {
        m_converter.configure(m_frequency, m_format.rate, fileChannels());
        m_converter.reset();
    }
    m_fifo.clear();
    m_fifoRead = 0;
    updateGains();
}

bool Mixer::open(const QString &path)
{
    close();
    if (!m_decoder.open(path))
        return false;
    m_frequency = m_decoder.rate();
    if (resampling() && !m_converter.configure(m_frequency, m_format.rate, fileChannels())) {
        m_decoder.close();
        return false;
    }
    m_converter.reset();
    m_timeline.jump(0);
    return true;
}

void Mixer::close()
{
    m_decoder.close();
    m_frequency = 0;
    m_fifo.clear();
    m_fifoRead = 0;
    m_timeline.jump(0);
}

bool Mixer::setFrequency(long hz)
{
    if (!isLoaded() || hz <= 0)
        return false;
    if (hz == m_frequency)
        return true;
    const bool wasResampling = resampling();
    if (hz != m_format.rate) {
        if (!m_converter.configure(hz, m_format.rate, fileChannels()))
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

void Mixer::updateGains()
{
    const double volume = m_volume / 100.0;
    const double left = volume * std::min(1.0, (100 - m_pan) / 100.0);
    const double right = volume * std::min(1.0, (100 + m_pan) / 100.0);
    m_gainLeft = static_cast<int32_t>(std::lround(left * 32768.0));
    m_gainRight = static_cast<int32_t>(std::lround(right * 32768.0));
    m_gainMono = static_cast<int32_t>(std::lround(volume * 32768.0));
}

void Mixer::seek(int64_t frame)
{
    if (!isLoaded())
        return;
    m_decoder.seek(frame);
    m_fifo.clear();
    m_fifoRead = 0;
    m_converter.reset();
    m_timeline.jump(m_decoder.position());
}

size_t Mixer::fifoFrames() const
{
    const size_t channels = static_cast<size_t>(std::max(fileChannels(), 1));
    return (m_fifo.size() - m_fifoRead) / channels;
}

int64_t Mixer::position() const
{
    if (!isLoaded())
        return 0;
    // Resampled frames not rendered yet stand for input the decoder has passed.
    const double waiting =
        static_cast<double>(fifoFrames()) * m_frequency / static_cast<double>(m_format.rate);
    const int64_t pos = m_decoder.position() - static_cast<int64_t>(std::llround(waiting));
    return std::clamp<int64_t>(pos, 0, length());
}

bool Mixer::exhausted() const
{
    return !isLoaded() || (m_decoder.atEnd() && fifoFrames() == 0);
}

size_t Mixer::pull(int16_t *dst, size_t frames)
{
    const size_t channels = static_cast<size_t>(fileChannels());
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

    while (filled < frames && !m_decoder.atEnd()) {
        if (!resampling()) {
            filled += m_decoder.read(dst + filled * channels, frames - filled);
            continue;
        }
        const size_t need = frames - filled;
        const size_t inFrames = std::max<size_t>(m_converter.inputFor(need), 1);
        m_input.resize(inFrames * channels);
        const size_t got = m_decoder.read(m_input.data(), inFrames);
        if (got == 0)
            continue; // the decoder has reached its end
        if (m_fifoRead > 0) {
            m_fifo.erase(m_fifo.begin(), m_fifo.begin() + static_cast<ptrdiff_t>(m_fifoRead));
            m_fifoRead = 0;
        }
        m_converter.process(m_input.data(), got, m_fifo);
        const size_t take = std::min(fifoFrames(), need);
        std::memcpy(dst + filled * channels, m_fifo.data(), take * channels * sizeof(int16_t));
        m_fifoRead = take * channels;
        filled += take;
    }
    return filled;
}

size_t Mixer::render(size_t frames, uint8_t *out)
{
    if (!isLoaded() || frames == 0)
        return 0;
    const int64_t fileStart = position();
    const bool stereoIn = fileChannels() == 2;
    const bool stereoOut = m_format.channels == 2;
    const bool eightBit = m_format.bits == 8;
    const size_t outChannels = static_cast<size_t>(m_format.channels);

    // At full volume with the song's own channels, the decoded samples are
    // the output as they are.
    const bool unity = stereoOut ? m_gainLeft == 32768 && m_gainRight == 32768
                                 : m_gainMono == 32768;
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
        return got;
    }

    m_work.resize(frames * static_cast<size_t>(fileChannels()));
    const size_t got = pull(m_work.data(), frames);
    const int64_t fileEnd = std::max(position(), fileStart);
    m_stereo.resize(got * 2);
    m_mixed.resize(got * outChannels);

    for (size_t i = 0; i < got; ++i) {
        const int32_t l = stereoIn ? m_work[i * 2] : m_work[i];
        const int32_t r = stereoIn ? m_work[i * 2 + 1] : l;
        int32_t left, right;
        if (stereoOut) {
            left = (l * m_gainLeft + 16384) >> 15;
            right = (r * m_gainRight + 16384) >> 15;
        } else {
            // Both channels into one: their mean, at the volume.
            left = right = stereoIn ? static_cast<int32_t>(
                                          ((static_cast<int64_t>(l + r) * m_gainMono) + 32768) >> 16)
                                    : (l * m_gainMono + 16384) >> 15;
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
        for (size_t i = 0; i < got * outChannels; ++i)
            out[i] = static_cast<uint8_t>((m_mixed[i] >> 8) + 128);
    } else {
        std::memcpy(out, m_mixed.data(), got * outChannels * sizeof(int16_t));
    }
    m_timeline.append(m_stereo.data(), got, fileStart, fileEnd);
    return got;
}
