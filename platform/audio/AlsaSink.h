#pragma once

#include "platform/audio/AudioSink.h"

#include <memory>
#include <string>

typedef struct _snd_pcm snd_pcm_t;

// An ALSA playback device opened without blocking. Its buffer, of the length
// asked for at opening, is the output latency; the device may pick a format
// near the one asked for (rate, channel count), which the engine then mixes in.
class AlsaSink : public AudioSink {
public:
    // Null when the device cannot be opened or takes neither 8-bit nor 16-bit
    // samples in one or two channels.
    static std::unique_ptr<AlsaSink> open(const std::string &pcmName, const MixFormat &wanted,
                                          double bufferSeconds);
    ~AlsaSink() override;

    MixFormat format() const override { return m_format; }
    QString name() const override { return QString::fromStdString(m_name); }
    size_t bufferFrames() const override { return m_bufferFrames; }

    long writable() override;
    long write(const uint8_t *data, size_t frames) override;
    long pending() override;
    void discard() override;
    void finish() override;
    bool drained() override;

private:
    AlsaSink(snd_pcm_t *pcm, std::string name) : m_pcm(pcm), m_name(std::move(name)) {}
    bool configure(const MixFormat &wanted, double bufferSeconds);
    bool recover(long err);

    snd_pcm_t *m_pcm = nullptr;
    std::string m_name;
    MixFormat m_format;
    size_t m_bufferFrames = 0;
    bool m_failed = false;
};
