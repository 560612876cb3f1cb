#pragma once

#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSink.h"
#include "platform/audio/DecodeQueue.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/MpegDecoder.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// What the engine's calls and its two threads share: the song's decoder, the
// queue of decoded frames, the mixer, the sink and the playing state, with
// the steps that move them. The engine (DMC) makes the calls, PlaybackThreads
// runs the decoding and the output; a pulling output renders through pull().
//
// Lock order: decodeMutex, then mutex. decodeMutex is held by all that reads
// or moves the decoder, so the queue always ends where the decoder stands.
// mutex guards the rest; it is not held while the decoder reads, so a slow
// read holds up neither the output nor the window thread's queries and
// volume, panning and frequency changes.
class EngineCore : public FrameSource {
public:
    enum class State { Empty, Stopped, Playing, Paused, Ended };

    // Frames of the wave data and the levels: 500 frames, as the scope asks.
    static constexpr size_t WaveFrames = 500;
    // Largest block rendered while holding the lock, so that calls from the
    // window thread never wait long.
    static constexpr size_t MaxBlock = 4096;
    // Song frames decoded at a time. The queue holds at least two chunks.
    static constexpr size_t DecodeChunk = 2048;
    // Seconds within which a change of volume, panning or frequency is heard:
    // what a sink holds beyond that is taken back and rendered again.
    static constexpr double OutputLatency = 0.06;

    std::mutex decodeMutex;
    mutable std::mutex mutex;
    std::condition_variable wakeOutput;
    std::condition_variable wakeDecoder;
    bool quit = false;

    bool initialised = false;
    float bufferLength = 1.0f;
    int32_t pan = 0;
    int32_t volume = 100;

    MpegDecoder decoder;               // under decodeMutex
    std::vector<int16_t> decodeBuffer; // under decodeMutex
    DecodeQueue queue;
    Mixer mixer{queue};
    std::unique_ptr<AudioSink> sink;
    State state = State::Empty;
    bool loop = false;
    bool draining = false;
    // When a drain that the sink never reports finished counts as done.
    std::chrono::steady_clock::time_point drainDeadline;
    // Output frame numbers (those of the mixer's timeline): frames the sink has
    // taken, and that count when the sink was last emptied.
    int64_t written = 0;
    int64_t discarded = 0;
    std::vector<uint8_t> carry; // rendered, not yet taken by the sink
    size_t carryOffset = 0;
    // The output found the queue empty and waits for the decoding.
    bool outputStarved = false;
    mutable std::vector<int16_t> scratch;

    // Called, with no lock held, when a song has played to its end.
    std::function<void()> songEnded;

    // mutex held: the sink takes `sink`, the mixer its format, and nothing is loaded.
    void setUp(std::unique_ptr<AudioSink> newSink);
    // Both locks held: unloads the song and closes the sink.
    void tearDown();
    // mutex held: throws away what the output holds and has in hand; what was
    // heard stays heard.
    void discardOutput();
    // Both locks held: the decoder, the queue and the mixer go to song frame `frame`.
    void moveTo(int64_t frame);
    // Both locks held: the output is discarded and everything goes to song frame `frame`.
    void restartAt(int64_t frame);
    // Both threads look at the state again.
    void wakeThreads();
    // mutex held: the queue has room for a chunk, and the song has more.
    bool queueWantsMore() const;
    // mutex held: the queue holds less than half of what it keeps ahead, and
    // the song has more: time to decode (up to the whole again), so that the
    // decoding wakes seldom.
    bool queueRunningLow() const;
    // mutex held: after a change of volume, panning or frequency, takes back
    // what a sink that can rewind holds beyond OutputLatency, with what is
    // rendered in hand, so that it is rendered again with the change.
    void takeBackUnheard();
    // Both locks held (`lock` is on mutex): decodes one chunk into the queue
    // when it wants more, with mutex released while the decoder reads.
    // False when it did not.
    bool decodeChunk(std::unique_lock<std::mutex> &lock);
    // mutex held: the output frame now heard.
    int64_t heardFrame() const;
    // mutex held: the output frame heard `msAgo` milliseconds before now.
    int64_t heardBefore(int32_t msAgo) const;
    // mutex held: the song frame now heard; -1 with nothing loaded.
    int64_t position() const;
    // mutex held: LevelA (channel 0) or LevelB (channel 1); a mono song's two
    // channels are averaged.
    int32_t peakLevel(int channel, int32_t msAgo = 0) const;
    // mutex held: the `frames` stereo frames heard last (up to `msAgo`
    // milliseconds before now), into scratch.
    void recentHeard(size_t frames, int32_t msAgo = 0) const;
    // mutex held (`lock`): the song has ended; songEnded runs with the lock released.
    void endSong(std::unique_lock<std::mutex> &lock);
    // mutex held: the device has gone away; the song goes on without sound.
    void useNullOutput();

    // For a pulling output.
    QByteArray pull(int32_t frames) override;
    // Set at Init: the output pulls, and no threads run.
    bool pulled = false;

private:
    size_t historyFrames() const;
    size_t queueTarget() const;
};
