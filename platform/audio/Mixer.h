#pragma once

#include "platform/audio/MixFormat.h"
#include "platform/audio/MpegDecoder.h"
#include "platform/audio/OutputTimeline.h"
#include "platform/audio/RateConverter.h"

#include <QString>
#include <cstdint>
#include <vector>

// Turns the loaded song into output frames: decodes it, plays it at the
// playback frequency (file frames per second of output; higher is faster and
// higher, as a tape), applies volume and panning, maps the song's channels to
// the output's and writes the output's sample format. Every rendered frame is
// recorded in the timeline. Not thread-safe: the engine serialises the calls.
class Mixer {
public:
    // Output format and how many frames of history the timeline keeps. Resets
    // the timeline.
    void setFormat(const MixFormat &format, size_t historyFrames);
    const MixFormat &format() const { return m_format; }

    // Loads a song; false, with nothing loaded, when it does not decode. The
    // frequency becomes the song's own rate.
    bool open(const QString &path);
    void close();
    bool isLoaded() const { return m_decoder.isOpen(); }

    int64_t length() const { return m_decoder.length(); }
    long fileRate() const { return m_decoder.rate(); }
    int fileChannels() const { return m_decoder.channels(); }

    long frequency() const { return m_frequency; }
    // False when `hz` is not a rate the resampler takes; the frequency stays.
    bool setFrequency(long hz);

    // 0 (silent) to 100 (as decoded); a linear gain.
    void setVolume(int volume);
    // -100 (left only) to 100 (right only); the far channel fades, the near
    // one keeps its level. A mono output has no sides and ignores it.
    void setPan(int pan);

    // The next frame rendered is file frame `frame` (clamped to the song).
    void seek(int64_t frame);
    // The file frame the next rendered frame comes from.
    int64_t position() const;
    // True once every frame of the song has been rendered.
    bool exhausted() const;

    // Renders up to `frames` output frames into `out`, which has room for
    // frames * format().bytesPerFrame() bytes. Returns the frames rendered;
    // fewer only at the end of the song.
    size_t render(size_t frames, uint8_t *out);

    OutputTimeline &timeline() { return m_timeline; }
    const OutputTimeline &timeline() const { return m_timeline; }

private:
    bool resampling() const { return m_frequency != m_format.rate; }
    size_t fifoFrames() const;
    // Fills `dst` with up to `frames` frames of the song's channels at the
    // output rate.
    size_t pull(int16_t *dst, size_t frames);
    void updateGains();

    MixFormat m_format;
    MpegDecoder m_decoder;
    RateConverter m_converter;
    OutputTimeline m_timeline;
    long m_frequency = 0;
    int m_volume = 100;
    int m_pan = 0;
    // Q15 gains: left, right, and the volume alone for a mono output.
    int32_t m_gainLeft = 32768;
    int32_t m_gainRight = 32768;
    int32_t m_gainMono = 32768;

    std::vector<int16_t> m_work;   // song-channel frames at the output rate
    std::vector<int16_t> m_mixed;  // 16-bit output frames before they are copied out
    std::vector<int16_t> m_input;  // decoded frames waiting for the resampler
    std::vector<int16_t> m_fifo;   // resampled frames not rendered yet
    size_t m_fifoRead = 0;         // samples of m_fifo already taken
    std::vector<int16_t> m_stereo; // rendered frames as heard, for the timeline
};
