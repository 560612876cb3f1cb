#pragma once

#include "platform/audio/AudioSink.h"

#include <chrono>

// The output without a device. Paced, it takes frames at the real-time rate
// of its format through a buffer of the given length, as a sound card would,
// so songs last as long as they should, and gives back unheard frames on
// rewind. Unpaced (driven by hand from tests), every frame written counts as
// heard at once.
class NullSink : public AudioSink {
public:
    NullSink(const MixFormat &format, double bufferSeconds, bool paced);

    MixFormat format() const override { return m_format; }
    QString name() const override { return QStringLiteral("null"); }
    size_t bufferFrames() const override { return m_bufferFrames; }

    long writable() override;
    long write(const uint8_t *data, size_t frames) override;
    long pending() override;
    void discard() override;
    void finish() override {}
    bool drained() override { return pending() == 0; }
    bool rewinds() const override { return m_paced; }
    long rewind(size_t frames) override;

private:
    using Clock = std::chrono::steady_clock;
    int64_t played() const;

    MixFormat m_format;
    bool m_paced;
    size_t m_bufferFrames = 0;
    // Paced: frames written since the clock last started, and when it did.
    int64_t m_written = 0;
    Clock::time_point m_started;
};
