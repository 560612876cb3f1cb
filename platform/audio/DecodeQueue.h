#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Decoded song frames waiting to be mixed: the audio the engine holds ahead of
// the output. Interleaved 16-bit frames of the song's own channels and rate,
// in file order; the frame taken next is file frame headFrame(). The decoding
// side pushes, the mixing side takes. It keeps the frames taken last (its
// history), so that the mixing side can go back over them. Not thread-safe:
// the engine's lock guards it.
class DecodeQueue {
public:
    // Empties the queue for a song of `channels` channels whose next frame is
    // file frame `fileFrame`. With 0 channels (nothing loaded) it has ended.
    void reset(int channels, int64_t fileFrame);

    // Frames taken that stay at hand for rewindTo (default 0).
    void setHistory(size_t frames) { m_history = frames; }
    // Goes back to file frame `fileFrame`, between the oldest frame of the
    // history and headFrame(); false, with nothing changed, outside that.
    bool rewindTo(int64_t fileFrame);

    // Appends `frames` frames.
    void push(const int16_t *samples, size_t frames);
    // The song has no more frames after those pushed.
    void markEnd() { m_ended = true; }

    // Takes up to `frames` frames into `out` (room for frames * channels
    // samples); returns the frames taken.
    size_t take(int16_t *out, size_t frames);

    size_t frames() const;
    int64_t headFrame() const { return m_head; }
    // The file frame that the history begins with.
    int64_t oldestFrame() const;
    // Nothing more will be pushed.
    bool ended() const { return m_ended; }
    // Ended, and every frame has been taken.
    bool finished() const { return m_ended && frames() == 0; }

private:
    std::vector<int16_t> m_samples;
    size_t m_read = 0; // samples of m_samples already taken
    size_t m_history = 0;
    size_t m_channels = 0;
    int64_t m_head = 0;
    bool m_ended = true;
};
