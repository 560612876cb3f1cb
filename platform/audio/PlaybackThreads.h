#pragma once

#include "platform/audio/EngineCore.h"

#include <thread>

// The engine's two threads over its core: one decodes ahead into the queue
// (BufferLength seconds of the song), which carries the sound over slow reads
// of the file, waking when half of it has been played; the other renders from
// the queue into the sink as it takes frames (a sink that can take frames back
// when half of it has been played), and ends the song when the sink has played
// it out.
class PlaybackThreads {
public:
    explicit PlaybackThreads(EngineCore &core) : m_core(core) {}
    ~PlaybackThreads() { stop(); }
    PlaybackThreads(const PlaybackThreads &) = delete;
    PlaybackThreads &operator=(const PlaybackThreads &) = delete;

    void start();
    // Ends both threads and waits for them; harmless when none run.
    void stop();

private:
    void decodeLoop();
    void outputLoop();

    EngineCore &m_core;
    std::thread m_output;
    std::thread m_decode;
};
