#pragma once

#include "platform/audio/AudioOutput.h"

#include <QString>
#include <optional>

// The null output without its clock, driven by its owner (tests and
// benchmarks in the process): nothing plays until Pump asks for frames, and
// every frame pumped counts as heard at once.
//
// It lists ALSA's devices and answers the null output's capabilities for
// each, unless it is made with devices of its own: those are listed under
// the given descriptions, and every device, the default one included,
// answers the given capabilities.
class ManualOutput : public AudioOutput {
public:
    ManualOutput() = default;
    ManualOutput(const std::vector<QString> &descriptions, const DeviceCapabilities &capabilities);

    std::vector<alsa::OutputDeviceInfo> devices() override;
    DeviceCapabilities capabilities(const std::string &name) override;
    std::unique_ptr<AudioSink> open(const std::string &name, const MixFormat &wanted,
                                    double seconds) override;
    bool pulls() const override { return true; }
    void attach(FrameSource *source) override { m_source = source; }

    // Decodes ahead as the engine's decoding thread would (BufferLength),
    // then renders up to `frames` frames of the playing song (the output
    // format's bytes). Fewer at the end of the song, none when nothing plays
    // or no engine was set up on this output. A change of volume, panning or
    // frequency reaches the frames pumped after it: volume and panning reach
    // their new level within rate / 100 frames.
    QByteArray Pump(int32_t frames);

private:
    FrameSource *m_source = nullptr;
    std::optional<std::vector<alsa::OutputDeviceInfo>> m_devices;
    DeviceCapabilities m_capabilities = DeviceCapabilities::nullOutput();
};
