#pragma once

#include "platform/audio/DecodeQueue.h"
#include "platform/audio/MixFormat.h"
#include "platform/audio/OutputTimeline.h"
#include "platform/audio/RateConverter.h"

#include <cstdint>
#include <vector>

// Turns decoded song frames, taken from the queue, into output frames as they
// go to the output: plays them at the playback frequency (file frames per
// second of output; higher is faster and higher, as a tape), applies volume
// and panning, maps the song's channels to the output's and writes the
// output's sample format. Since this is the last step before the sound
// device, a change of frequency, volume or panning reaches the output with
// the next frame rendered, however much decoded audio waits in the queue.
// Every rendered frame is recorded in the timeline. Not thread-safe: the
// engine serialises the calls.
class Mixer {
public:
    explicit Mixer(DecodeQueue &source) : m_source(source) {}

    // Output format and how many frames of history the timeline keeps. Resets
    // the timeline.
    void setFormat(const MixFormat &format, size_t historyFrames);
    const MixFormat &format() const { return m_format; }

    // A song of `rate` Hz, `channels` channels and `length` frames comes from
    // the queue; the frequency becomes its own rate. False, with nothing
    // loaded, when the resampler cannot take the rate.
    bool load(long rate, int channels, int64_t length);
    void unload();
    bool isLoaded() const { return m_channels > 0; }

    int64_t length() const { return m_length; }
    long fileRate() const { return m_rate; }
    int fileChannels() const { return m_channels; }

    long frequency() const { return m_frequency; }
    // False when `hz` is not a rate the resampler takes; the frequency stays.
    bool setFrequency(long hz);

    // 0 (silent) to 100 (as decoded); a linear gain.
    void setVolume(int volume);
    // -100 (left only) to 100 (right only); the far channel fades, the near
    // one keeps its level. A mono output has no sides and ignores it.
    void setPan(int pan);
    // While frames flow, a change of volume or panning glides to its new
    // level over this many output frames (10 ms), so that a dragged slider
    // does not click; at a standstill (nothing rendered since the song was
    // loaded or moved) it applies at once.
    size_t rampFrames() const;

    // The queue was emptied and moved (a seek): the next frame rendered is
    // its head frame. Resampled frames in hand and the resampler's history
    // are dropped.
    void restart();
    // The queue went back over frames already rendered (a rewind): the next
    // frame rendered is its head frame again. Resampled frames in hand are
    // dropped; volume and panning go on from where they stand, a glide too.
    void rewound();
    // The file frame the next rendered frame comes from.
    int64_t position() const;
    // True once every frame of the song has been rendered.
    bool exhausted() const;

    // Renders up to `frames` output frames into `out`, which has room for
    // frames * format().bytesPerFrame() bytes. Returns the frames rendered;
    // fewer when the queue runs short or at the end of the song.
    size_t render(size_t frames, uint8_t *out);

    OutputTimeline &timeline() { return m_timeline; }
    const OutputTimeline &timeline() const { return m_timeline; }

private:
    // Q15 gains: left, right, and the volume alone for a mono output.
    struct Gains {
        int32_t left = 32768, right = 32768, mono = 32768;
        bool operator==(const Gains &) const = default;
    };

    bool resampling() const { return m_frequency != m_format.rate; }
    size_t fifoFrames() const;
    // Fills `dst` with up to `frames` frames of the song's channels at the
    // output rate.
    size_t pull(int16_t *dst, size_t frames);
    void updateGains();
    // The gains of the next frame: one step further on a glide.
    const Gains &nextGains();

    DecodeQueue &m_source;
    MixFormat m_format;
    RateConverter m_converter;
    OutputTimeline m_timeline;
    long m_rate = 0;
    int m_channels = 0;
    int64_t m_length = 0;
    long m_frequency = 0;
    int m_volume = 100;
    int m_pan = 0;

    Gains m_gains;    // of the last frame rendered
    Gains m_target;   // what volume and panning ask for
    Gains m_rampFrom; // where the glide started
    size_t m_rampDone = 0, m_rampLength = 0;
    bool m_flowing = false; // frames rendered since the song was loaded or moved

    std::vector<int16_t> m_work;   // song-channel frames at the output rate
    std::vector<int16_t> m_mixed;  // 16-bit output frames before they are copied out
    std::vector<int16_t> m_input;  // queued frames on their way to the resampler
    std::vector<int16_t> m_fifo;   // resampled frames not rendered yet
    size_t m_fifoRead = 0;         // samples of m_fifo already taken
    std::vector<int16_t> m_stereo; // rendered frames as heard, for the timeline
};
