#pragma once

#include "platform/audio/MixFormat.h"

#include <QString>
#include <cstddef>
#include <cstdint>

// Where rendered frames go: a sound device, or the null output. The engine
// writes without blocking and asks how much is still to be heard; it calls a
// sink from one thread at a time.
class AudioSink {
public:
    virtual ~AudioSink() = default;

    // The format actually played (the device may have chosen a near one).
    virtual MixFormat format() const = 0;
    // "null", or the name of the ALSA device.
    virtual QString name() const = 0;
    // Frames the sink holds at most: the output latency.
    virtual size_t bufferFrames() const = 0;

    // Frames that can be written now; negative when the output has failed.
    virtual long writable() = 0;
    // Writes up to `frames` frames; returns those taken, negative on failure.
    virtual long write(const uint8_t *data, size_t frames) = 0;
    // Frames written and not heard yet.
    virtual long pending() = 0;
    // Throws pending frames away at once; the next write starts afresh.
    virtual void discard() = 0;
    // No more frames follow: play out what is pending.
    virtual void finish() = 0;
    // After finish: true once everything written has been heard.
    virtual bool drained() = 0;
    // Whether rewind can take back written frames that are not heard yet.
    virtual bool rewinds() const { return false; }
    // Takes back up to `frames` of the frames written last, unheard; returns
    // those taken back (0 for a sink that cannot).
    virtual long rewind(size_t frames)
    {
        (void)frames;
        return 0;
    }
};
