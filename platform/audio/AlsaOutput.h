#pragma once

#include "platform/audio/AudioOutput.h"

// The program's output: the ALSA devices. With TAV_AUDIO_OUTPUT=null in the
// environment, or when a device cannot be opened, the paced null output
// stands in, so songs still run their length.
class AlsaOutput : public AudioOutput {
public:
    std::vector<alsa::OutputDeviceInfo> devices() override;
    DeviceCapabilities capabilities(const std::string &name) override;
    std::unique_ptr<AudioSink> open(const std::string &name, const MixFormat &wanted,
                                    double seconds) override;
};
